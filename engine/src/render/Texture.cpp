#include "engine/Texture.h"

#include "engine/Director.h"
#include "engine/GLContext.h"
#include "engine/Image.h"
#include "engine/Log.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <atomic>

namespace engine {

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
    bool opaque = true; // every alpha 255
    Rect content;       // around every pixel that is not all zero
};

// One pass over the rows: whether every pixel is opaque, and where the non-zero ones are.
PixelSurvey survey(const std::vector<uint8_t>& rgba, int width, int height) {
    PixelSurvey out;
    int top = height, bottom = -1, left = width, right = -1;
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = &rgba[size_t(y) * size_t(width) * 4];
        uint8_t alphas = 255;
        uint8_t any = 0;
        for (int x = 0; x < width * 4; x += 4) {
            alphas &= row[x + 3];
            any |= row[x] | row[x + 1] | row[x + 2] | row[x + 3];
        }
        out.opaque = out.opaque && alphas == 255;
        if (!any) {
            continue;
        }
        top = std::min(top, y);
        bottom = y;
        auto zero = [row](int x) { return (row[x * 4] | row[x * 4 + 1] | row[x * 4 + 2] | row[x * 4 + 3]) == 0; };
        int first = 0;
        while (first < left && zero(first)) {
            ++first;
        }
        left = std::min(left, first);
        int last = width - 1;
        while (last > right && zero(last)) {
            --last;
        }
        right = std::max(right, last);
    }
    if (bottom >= 0) {
        out.content = Rect(float(left), float(top), float(right - left + 1), float(bottom - top + 1));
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
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, m_width, m_height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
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
