#include "engine/Texture.h"

#include "engine/Director.h"
#include "engine/GLContext.h"
#include "engine/Image.h"
#include "engine/Log.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string_view>

#ifndef GL_BGRA_EXT
#define GL_BGRA_EXT 0x80E1
#endif

namespace engine {

namespace {

bool hasExtension(const char* list, std::string_view name) {
    std::string_view all(list);
    for (size_t at = 0; at < all.size();) {
        size_t end = all.find(' ', at);
        if (end == std::string_view::npos) {
            end = all.size();
        }
        if (all.substr(at, end - at) == name) {
            return true;
        }
        at = end + 1;
    }
    return false;
}

// Whether a texture stored blue first can be drawn into under the current context.
bool blueFirstRenders() {
    GLint texture = 0, framebuffer = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    GLuint probe = 0, fbo = 0;
    glGenTextures(1, &probe);
    glBindTexture(GL_TEXTURE_2D, probe);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_BGRA_EXT, 1, 1, 0, GL_BGRA_EXT, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, probe, 0);
    // A format the texture call refused leaves the texture without storage, and the
    // framebuffer incomplete.
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(framebuffer));
    glDeleteFramebuffers(1, &fbo);
    glBindTexture(GL_TEXTURE_2D, GLuint(texture));
    glDeleteTextures(1, &probe);
    return complete;
}

// The order textures (render targets among them) are stored in on the GPU. Blue first
// where the context can sample and draw into such textures: that is the software
// rasterizer's own order for a frame, and only a frame in that order gets its fast paths
// (flat fills up to four times cheaper than in the other order, the game's frames mostly
// 5 to 35 % less). The pixels we hold stay red first either way.
GLenum storageOrder() {
    static uint64_t askedFor = 0;
    static GLenum order = GL_RGBA;
    if (askedFor != GLContext::generation()) {
        askedFor = GLContext::generation();
        const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
        order = extensions && hasExtension(extensions, "GL_EXT_texture_format_BGRA8888") && blueFirstRenders()
                    ? GL_BGRA_EXT
                    : GL_RGBA;
    }
    return order;
}

void swapRedAndBlue(std::vector<uint8_t>& pixels) {
    // Two pixels a step: red and blue trade places, green and alpha stay.
    constexpr uint64_t kKeep = 0xFF00FF00FF00FF00ull;
    constexpr uint64_t kLow = 0x000000FF000000FFull;
    const size_t pairs = pixels.size() / 8;
    uint8_t* p = pixels.data();
    for (size_t i = 0; i < pairs; ++i, p += 8) {
        uint64_t w;
        std::memcpy(&w, p, 8);
        w = (w & kKeep) | ((w >> 16) & kLow) | ((w & kLow) << 16);
        std::memcpy(p, &w, 8);
    }
    if (pixels.size() % 8 >= 4) {
        std::swap(p[0], p[2]);
    }
}

} // namespace

void Texture::changed() {
    static std::atomic<uint64_t> next{1};
    m_serial = next++;
}

RefPtr<Texture> Texture::createWithImage(const Image& image) {
    if (image.empty()) {
        return nullptr;
    }
    RefPtr<Texture> t = RefPtr<Texture>::adopt(new Texture());
    if (!t->updateWithImage(image)) {
        return nullptr;
    }
    return t;
}

RefPtr<Texture> Texture::createWithImage(Image&& image) {
    if (image.empty()) {
        return nullptr;
    }
    RefPtr<Texture> t = RefPtr<Texture>::adopt(new Texture());
    const bool premultiplied = image.isPremultiplied();
    t->takePixels(std::move(image.getData()), image.getWidth(), image.getHeight(), premultiplied);
    image = Image();
    return t;
}

RefPtr<Texture> Texture::createForRenderTarget(int widthPixels, int heightPixels) {
    if (widthPixels <= 0 || heightPixels <= 0) {
        return nullptr;
    }
    RefPtr<Texture> t = RefPtr<Texture>::adopt(new Texture());
    t->m_width = widthPixels;
    t->m_height = heightPixels;
    t->m_originBottomLeft = true;
    t->m_content = Rect(0, 0, float(widthPixels), float(heightPixels));
    t->m_pixelsDirty = true;
    t->changed();
    t->uploadIfCurrent();
    return t;
}

Texture::~Texture() {
    if (m_name != 0 && GLContext::generation() == m_contextGeneration) {
        glDeleteTextures(1, &m_name);
    }
}

Size Texture::getContentSize() const {
    float scale = Director::getInstance()->getContentScaleFactor();
    if (scale <= 0) {
        scale = 1;
    }
    return {m_width / scale, m_height / scale};
}

void Texture::setAntiAliasTexParameters() {
    m_antiAlias = true;
    m_filterDirty = true;
    changed();
}

void Texture::setAliasTexParameters() {
    m_antiAlias = false;
    m_filterDirty = true;
    changed();
}

namespace {

struct PixelSurvey {
    bool opaque = true;            // every alpha 255
    Rect content;                  // around every pixel that is not all zero
    std::vector<Rect> opaqueParts; // large rectangles of opaque pixels, when not all are
    std::vector<Texture::Band> bands;
};

// Columns are looked at in groups this wide (and rows in steps as long), which keeps the
// search for opaque parts a small fraction of a load and loses at most a few texels at
// their sides.
constexpr int kOpaqueBlock = 4;
// One part per band of rows: a tall figure's head, body and legs each get their own. Bands
// are at least this many rows, and at most this many of them.
constexpr int kMinBandRows = 64;
constexpr int kMaxBands = 16;
// Smaller parts save less than the pieces around them cost.
constexpr long kMinOpaqueTexels = 32 * 32;

// Finds the largest rectangle of whole column groups whose pixels all have alpha 255, a row
// at a time: each group's count of opaque rows ending at the row, and the largest rectangle
// under that skyline (a stack of rising heights).
class OpaquePartFinder {
public:
    explicit OpaquePartFinder(int groups) : m_heights(size_t(groups) + 1, 0) { m_stack.reserve(m_heights.size()); }

    // A new band: rectangles from here on start in it.
    void startBand() {
        std::fill(m_heights.begin(), m_heights.end(), 0);
        m_bestArea = 0;
    }

    // Whether group `g` of the current row is opaque throughout.
    void setGroup(int g, bool opaque) { m_heights[size_t(g)] = opaque ? m_heights[size_t(g)] + 1 : 0; }

    // After the groups of row `y`: rectangles whose bottom row is `y`.
    void endRow(int y) {
        const int groups = int(m_heights.size()) - 1; // the last height stays 0 and empties the stack
        m_stack.clear();
        for (int g = 0; g <= groups; ++g) {
            while (!m_stack.empty() && m_heights[size_t(m_stack.back())] >= m_heights[size_t(g)]) {
                const int h = m_heights[size_t(m_stack.back())];
                m_stack.pop_back();
                const int left = m_stack.empty() ? 0 : m_stack.back() + 1;
                const long area = long(g - left) * kOpaqueBlock * h;
                if (area > m_bestArea) {
                    m_bestArea = area;
                    m_best =
                        Rect(float(left * kOpaqueBlock), float(y - h + 1), float((g - left) * kOpaqueBlock), float(h));
                }
            }
            m_stack.push_back(g);
        }
    }

    [[nodiscard]] Rect best() const { return m_bestArea >= kMinOpaqueTexels ? m_best : Rect(); }

private:
    std::vector<int> m_heights;
    std::vector<int> m_stack;
    long m_bestArea = 0;
    Rect m_best;
};

uint8_t alphaOf(uint32_t pixel) {
    // Bytes are r, g, b, a in memory, whatever the host's word order.
    uint8_t bytes[4];
    std::memcpy(bytes, &pixel, 4);
    return bytes[3];
}

// One pass over the rows, each read once while it is in the cache: whether every pixel is
// opaque, where the non-zero ones are, and where a large opaque part is.
PixelSurvey survey(const std::vector<uint8_t>& rgba, int width, int height) {
    PixelSurvey out;
    int top = height, bottom = -1, left = width, right = -1;
    const int groups = width / kOpaqueBlock;
    const bool findParts = groups > 0 && long(width) * height >= kMinOpaqueTexels;
    const int bands = std::clamp(height / kMinBandRows, 1, kMaxBands);
    OpaquePartFinder finder(findParts ? groups : 0);
    int band = 0;
    int bandEnd = height / bands;
    // Each row's first and last pixel that is not all zero (first > last: none).
    std::vector<std::pair<int, int>> rowContent(findParts ? size_t(height) : 0);
    std::vector<int> bandTops{0};
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = &rgba[size_t(y) * size_t(width) * 4];
        if (findParts && y == bandEnd) {
            // The band above is done.
            if (finder.best().size.width > 0) {
                out.opaqueParts.push_back(finder.best());
            }
            finder.startBand();
            bandTops.push_back(y);
            ++band;
            bandEnd = band + 1 == bands ? height : height * (band + 1) / bands;
        }
        uint32_t all = ~0u;
        uint32_t any = 0;
        int x = 0;
        for (int g = 0; g < groups; ++g, x += kOpaqueBlock) {
            uint32_t px[kOpaqueBlock];
            std::memcpy(px, row + size_t(x) * 4, sizeof px);
            uint32_t groupAll = ~0u;
            for (uint32_t p : px) {
                groupAll &= p;
                any |= p;
            }
            all &= groupAll;
            if (findParts) {
                finder.setGroup(g, alphaOf(groupAll) == 255);
            }
        }
        for (; x < width; ++x) {
            uint32_t p = 0;
            std::memcpy(&p, row + size_t(x) * 4, 4);
            all &= p;
            any |= p;
        }
        out.opaque = out.opaque && alphaOf(all) == 255;
        // Rectangles are looked for with their bottom on every few rows (and the last).
        if (findParts && (y % kOpaqueBlock == kOpaqueBlock - 1 || y == bandEnd - 1)) {
            finder.endRow(y);
        }
        if (!any) {
            if (findParts) {
                rowContent[size_t(y)] = {width, -1};
            }
            continue;
        }
        top = std::min(top, y);
        bottom = y;
        auto zero = [row](int x) { return (row[x * 4] | row[x * 4 + 1] | row[x * 4 + 2] | row[x * 4 + 3]) == 0; };
        // The row's own extent where bands want it, else only as far as the whole's grows.
        const int leftBound = findParts ? width : left;
        const int rightBound = findParts ? -1 : right;
        int first = 0;
        while (first < leftBound && zero(first)) {
            ++first;
        }
        left = std::min(left, first);
        int last = width - 1;
        while (last > rightBound && zero(last)) {
            --last;
        }
        right = std::max(right, last);
        if (findParts) {
            rowContent[size_t(y)] = {first, last};
        }
    }
    if (bottom >= 0) {
        out.content = Rect(float(left), float(top), float(right - left + 1), float(bottom - top + 1));
    }
    if (findParts && finder.best().size.width > 0) {
        out.opaqueParts.push_back(finder.best());
    }
    if (out.opaque) {
        out.opaqueParts.clear();
        return out;
    }
    // Parts of neighbouring bands that line up (a panel's body) become one.
    std::vector<Rect> merged;
    for (const Rect& r : out.opaqueParts) {
        if (!merged.empty() && merged.back().minX() == r.minX() && merged.back().maxX() == r.maxX() &&
            merged.back().maxY() == r.minY()) {
            merged.back().size.height += r.size.height;
        } else {
            merged.push_back(r);
        }
    }
    out.opaqueParts = std::move(merged);
    // Each band's columns with anything in them, over its rows and the row either side (a
    // filtered pixel near a band's edge reads its neighbour's row).
    for (size_t b = 0; findParts && b < bandTops.size(); ++b) {
        const int from = std::max(0, bandTops[b] - 1);
        const int end = b + 1 < bandTops.size() ? bandTops[b + 1] : height;
        const int to = std::min(height, end + 1);
        int first = width, last = -1;
        for (int y = from; y < to; ++y) {
            first = std::min(first, rowContent[size_t(y)].first);
            last = std::max(last, rowContent[size_t(y)].second);
        }
        Texture::Band band;
        band.top = bandTops[b];
        band.bottom = end;
        band.left = last >= first ? first : 0;
        band.right = last >= first ? last + 1 : 0;
        out.bands.push_back(band);
    }
    return out;
}

} // namespace

bool Texture::updateWithImage(const Image& image) {
    if (image.empty()) {
        return false;
    }
    takePixels(std::vector<uint8_t>(image.getData()), image.getWidth(), image.getHeight(), image.isPremultiplied());
    return true;
}

void Texture::takePixels(std::vector<uint8_t> pixels, int width, int height, bool premultiplied) {
    m_width = width;
    m_height = height;
    m_originBottomLeft = false;
    m_pixels = std::move(pixels);
    if (!premultiplied) {
        Image copy;
        copy.initWithPixels(std::move(m_pixels), m_width, m_height, false);
        copy.premultiply();
        m_pixels = std::move(copy.getData());
    }
    const PixelSurvey found = survey(m_pixels, m_width, m_height);
    m_opaque = found.opaque;
    m_content = found.content;
    m_opaqueParts = found.opaqueParts;
    m_bands = found.bands;
    // Uploaded when first drawn: a texture made for a sprite that is not shown yet (the
    // next logo, a hidden panel) costs the frame nothing until it is.
    m_pixelsDirty = true;
    changed();
}

void Texture::uploadIfCurrent() {
    if (GLContext::current()) {
        getName();
    }
}

unsigned Texture::getName() const {
    if (m_name != 0 && m_contextGeneration != GLContext::generation()) {
        // Made under a context that is gone: the name means nothing now.
        m_name = 0;
        if (m_pixels.empty() && !m_originBottomLeft) {
            log("texture %dx%d lost its pixels with its GL context", m_width, m_height);
        }
        m_pixelsDirty = true;
    }
    if (m_name == 0) {
        glGenTextures(1, &m_name);
        m_contextGeneration = GLContext::generation();
        m_filterDirty = true;
    }
    glBindTexture(GL_TEXTURE_2D, m_name);
    if (m_pixelsDirty) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        const GLenum order = storageOrder();
        if (order == GL_BGRA_EXT) {
            // Given up right after, so reordered where they are.
            swapRedAndBlue(m_pixels);
        }
        glTexImage2D(GL_TEXTURE_2D, 0, GLint(order), m_width, m_height, 0, order, GL_UNSIGNED_BYTE,
                     m_pixels.empty() ? nullptr : m_pixels.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        m_pixels.clear();
        m_pixels.shrink_to_fit();
        m_pixelsDirty = false;
        m_filterDirty = true;
    }
    if (m_filterDirty) {
        applyFilter(!m_antiAlias);
    }
    return m_name;
}

void Texture::bindForDrawing(bool texelForPixel) const {
    getName();
    const bool nearest = !m_antiAlias || texelForPixel;
    if (nearest != m_glNearest) {
        applyFilter(nearest);
    }
}

void Texture::applyFilter(bool nearest) const {
    const GLint filter = nearest ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    m_glNearest = nearest;
    m_filterDirty = false;
}

} // namespace engine
