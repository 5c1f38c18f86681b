/*
 * Finds font faces through fontconfig, rasterises glyphs with FreeType and packs them into atlas
 * pages. A glyph request picks a face, looks in the glyph cache, and on a miss renders the bitmap,
 * reserves a spot and copies the pixels into the page's image in memory. Textures change only in
 * flush(), so it has to run after the glyph requests and before drawing. Faces are shared between
 * sizes, so the pixel size is set again before metrics or glyphs are read.
 */
#include "FontCache.h"

#include "engine/Log.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>

namespace engine {

namespace {

constexpr int kPageSize = 1024;
constexpr int kPadding = 1;

FT_Library ft(void* p) { return static_cast<FT_Library>(p); }

} // namespace

struct FontCache::Face {
    FT_Face face = nullptr;
    int pixelSize = 0;
    std::string path;

    bool setSize(int px) {
        if (pixelSize == px) {
            return true;
        }
        if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(px)) != 0) {
            return false;
        }
        // Recorded only after FreeType accepts the size, so a failed change is tried again next
        // time.
        pixelSize = px;
        return true;
    }
};

struct FontCache::Page {
    Image image;
    RefPtr<Texture> texture;
    // Shelf packing state: glyphs go left to right from the cursor, and shelfHeight is the tallest
    // one on the current row.
    int cursorX = kPadding, cursorY = kPadding, shelfHeight = 0;
    bool dirty = false;
};

FontCache& FontCache::instance() {
    static FontCache cache;
    return cache;
}

FontCache::FontCache() {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) {
        log("font: FreeType did not start");
    }
    m_library = lib;
    FcInit();
}

FontCache::~FontCache() {
    // Faces go before the library, because FT_Done_FreeType also destroys the faces still open and
    // closing them afterwards would touch freed memory. An entry whose file did not open has a
    // null handle.
    for (auto& [key, face] : m_faces) {
        if (face->face) {
            FT_Done_Face(face->face);
        }
    }
    m_faces.clear();
    if (m_library) {
        FT_Done_FreeType(ft(m_library));
    }
}

FontCache::Face* FontCache::openFace(const std::string& path, int index) {
    const std::string key = path + "#" + std::to_string(index);
    auto it = m_faces.find(key);
    if (it != m_faces.end()) {
        return it->second.get();
    }
    auto face = std::make_unique<Face>();
    face->path = path;
    if (!m_library || FT_New_Face(ft(m_library), path.c_str(), index, &face->face) != 0) {
        log("font: cannot open %s", path.c_str());
        face->face = nullptr;
    }
    Face* raw = face.get();
    m_faces[key] = std::move(face);
    return raw->face ? raw : nullptr;
}

namespace {

// The best installed face for the pattern, as (file, index); empty when there is none.
std::pair<std::string, int> matchFont(FcPattern* pattern) {
    // Both substitution steps have to come before the match: they apply the configured aliases and
    // fill in the properties the caller left unset.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::pair<std::string, int> out{"", 0};
    if (match) {
        FcChar8* file = nullptr;
        int index = 0;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
            // The string belongs to the match pattern, so it is copied before the pattern is
            // destroyed.
            out.first = reinterpret_cast<const char*>(file);
        }
        if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) {
            out.second = index;
        }
        FcPatternDestroy(match);
    }
    return out;
}

} // namespace

std::string FontCache::primaryFacePath(const std::string& family) {
    Face* f = primaryFace(family);
    return f ? f->path : std::string();
}

FontCache::Face* FontCache::primaryFace(const std::string& family) {
    auto it = m_primary.find(family);
    if (it != m_primary.end()) {
        return it->second;
    }
    FcPattern* p = FcPatternCreate();
    FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    // Labels are sans text; a family that is not installed should land on a sans face.
    FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
    auto [path, index] = matchFont(p);
    FcPatternDestroy(p);
    Face* face = path.empty() ? nullptr : openFace(path, index);
    if (!face) {
        log("font: no face for \"%s\"", family.c_str());
    }
    // A null result is stored too, so an unavailable family is searched for and logged once.
    m_primary[family] = face;
    return face;
}

// The main face wins whenever it has the character, whatever the hint says; the hint only steers
// the fallback search. Index 0 from FT_Get_Char_Index means the face has no glyph for the
// character.
FontCache::Face* FontCache::faceFor(const std::string& family, uint32_t cp, ScriptHint hint) {
    Face* primary = primaryFace(family);
    if (primary && FT_Get_Char_Index(primary->face, cp) != 0) {
        return primary;
    }
    const auto key = std::make_tuple(family, cp, hint);
    auto it = m_fallback.find(key);
    if (it != m_fallback.end()) {
        return it->second;
    }
    FcPattern* p = FcPatternCreate();
    FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
    FcCharSet* cs = FcCharSetCreate();
    FcCharSetAddChar(cs, cp);
    FcPatternAddCharSet(p, FC_CHARSET, cs);
    if (hint == ScriptHint::Korean) {
        FcPatternAddString(p, FC_LANG, reinterpret_cast<const FcChar8*>("ko"));
    } else if (hint == ScriptHint::Japanese) {
        FcPatternAddString(p, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
    }
    auto [path, index] = matchFont(p);
    FcCharSetDestroy(cs);
    FcPatternDestroy(p);
    Face* face = path.empty() ? nullptr : openFace(path, index);
    // Fontconfig returns the closest face, not necessarily one that covers the character, so the
    // result is checked. The null is cached as well and spares later searches.
    if (face && FT_Get_Char_Index(face->face, cp) == 0) {
        face = nullptr;
    }
    m_fallback[key] = face;
    return face;
}

FontMetrics FontCache::metrics(const std::string& family, int pixelSize) {
    FontMetrics m;
    Face* f = primaryFace(family);
    if (!f || !f->setSize(pixelSize)) {
        // Without a usable face the line is as tall as the requested size, so text still takes up
        // room.
        m.ascender = float(pixelSize);
        m.lineHeight = float(pixelSize);
        return m;
    }
    const FT_Size_Metrics& sm = f->face->size->metrics;
    // FreeType gives these in 1/64 pixel: an ascender of 1216 becomes 19. Its descender is
    // negative below the baseline, so -320 turns into 5.
    m.ascender = float(sm.ascender) / 64.0f;
    m.descender = -float(sm.descender) / 64.0f;
    m.lineHeight = float(sm.height) / 64.0f;
    return m;
}

// Reserves a w by h spot on the last page, starting a new shelf or page when needed; earlier pages
// are not revisited. On a fresh page a 20 by 30 glyph lands at (1, 1) and moves the cursor to x =
// 22. If it stays the tallest on its shelf, the next shelf starts at y = 32. Glyphs over 1022
// pixels in either direction are refused.
bool FontCache::place(int w, int h, int& page, int& x, int& y) {
    if (w + 2 * kPadding > kPageSize || h + 2 * kPadding > kPageSize) {
        return false;
    }
    if (m_pages.empty()) {
        m_pages.push_back(std::make_unique<Page>());
    }
    Page* p = m_pages.back().get();
    if (p->cursorX + w + kPadding > kPageSize) {
        p->cursorX = kPadding;
        p->cursorY += p->shelfHeight + kPadding;
        p->shelfHeight = 0;
    }
    if (p->cursorY + h + kPadding > kPageSize) {
        m_pages.push_back(std::make_unique<Page>());
        p = m_pages.back().get();
    }
    if (p->image.empty()) {
        // Pages start fully transparent, so the padding between glyphs adds no colour when
        // sampled.
        p->image.initWithPixels(std::vector<uint8_t>(size_t(kPageSize) * kPageSize * 4, 0), kPageSize, kPageSize, true);
    }
    page = int(m_pages.size()) - 1;
    x = p->cursorX;
    y = p->cursorY;
    p->cursorX += w + kPadding;
    p->shelfHeight = std::max(p->shelfHeight, h);
    return true;
}

const GlyphInfo& FontCache::glyph(const std::string& family, int pixelSize, uint32_t cp, ScriptHint hint) {
    Face* face = faceFor(family, cp, hint);
    const bool missing = face == nullptr;
    if (!face) {
        face = primaryFace(family);
    }
    // All characters without a face share one entry per main face and size, since they show the
    // same box.
    const auto key = std::make_tuple(face, pixelSize, missing ? 0xFFFFFFFFu : cp);
    auto it = m_glyphs.find(key);
    if (it != m_glyphs.end()) {
        return it->second;
    }
    // The entry exists before rendering, so glyphs that fail or have no pixels are cached as well,
    // with page left at -1. Map nodes do not move, so the returned reference stays valid while
    // other glyphs are added.
    GlyphInfo& g = m_glyphs[key];
    g.missing = missing;
    if (!face || !face->setSize(pixelSize)) {
        g.advance = float(pixelSize) / 2;
        return g;
    }
    // The missing-character box of the main face stands in for characters nobody has.
    const FT_UInt index = missing ? 0 : FT_Get_Char_Index(face->face, cp);
    if (FT_Load_Glyph(face->face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) {
        g.advance = float(pixelSize) / 2;
        return g;
    }
    FT_GlyphSlot slot = face->face->glyph;
    // The advance is set before the early returns below, so a space still moves the pen.
    g.advance = float(slot->advance.x) / 64.0f;
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.width = int(slot->bitmap.width);
    g.height = int(slot->bitmap.rows);
    if (g.width == 0 || g.height == 0 || slot->bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) {
        return g;
    }
    int page = 0, x = 0, y = 0;
    if (!place(g.width, g.height, page, x, y)) {
        return g;
    }
    Page& p = *m_pages[size_t(page)];
    std::vector<uint8_t>& px = p.image.getData();
    for (int row = 0; row < g.height; ++row) {
        // Rows are stepped by pitch, not width, because FreeType may pad them.
        const uint8_t* src = slot->bitmap.buffer + ptrdiff_t(row) * slot->bitmap.pitch;
        uint8_t* dst = px.data() + (size_t(y + row) * kPageSize + size_t(x)) * 4;
        for (int col = 0; col < g.width; ++col) {
            const uint8_t a = src[col];
            // Coverage goes into all four channels, which is white premultiplied by its own alpha;
            // the label's colour can then tint it by multiplication.
            dst[col * 4 + 0] = a;
            dst[col * 4 + 1] = a;
            dst[col * 4 + 2] = a;
            dst[col * 4 + 3] = a;
        }
    }
    p.dirty = true;
    g.page = page;
    g.u0 = float(x) / kPageSize;
    g.v0 = float(y) / kPageSize;
    g.u1 = float(x + g.width) / kPageSize;
    g.v1 = float(y + g.height) / kPageSize;
    ++m_glyphCount;
    return g;
}

void FontCache::flush() {
    for (auto& p : m_pages) {
        if (!p->dirty || p->image.empty()) {
            continue;
        }
        if (!p->texture) {
            p->texture = Texture::createWithImage(p->image);
        } else {
            p->texture->updateWithImage(p->image);
        }
        p->dirty = false;
    }
}

// Null for an index out of range, and for a page that has not been through flush() yet.
Texture* FontCache::pageTexture(int page) const {
    if (page < 0 || size_t(page) >= m_pages.size()) {
        return nullptr;
    }
    return m_pages[size_t(page)]->texture.get();
}

} // namespace engine
