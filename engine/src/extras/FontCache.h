#pragma once

#include "engine/Geometry.h"
#include "engine/Image.h"
#include "engine/Texture.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Which face wins for characters several scripts share (Han ideographs): the label's
// text decides, so a Japanese sentence gets Japanese glyph shapes.
enum class ScriptHint : uint8_t { None, Korean, Japanese };

// One rasterised glyph as it sits in an atlas page. Metrics are in pixels of the raster
// size; y is up from the baseline.
struct GlyphInfo {
    int page = -1; // atlas page, -1 for glyphs with no pixels (space)
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    int left = 0, top = 0; // bitmap offset from the pen position
    int width = 0, height = 0;
    float advance = 0;
    bool missing = false; // no installed face has this character
};

struct FontMetrics {
    float ascender = 0;  // pixels above the baseline
    float descender = 0; // pixels below it (positive)
    float lineHeight = 0;
};

// Every face and glyph the labels use. Faces are found by family name through fontconfig
// (the closest installed face when the family is not there), with a per-character fallback
// for characters the main face lacks. Glyphs are rasterised once per (face, pixel size) and
// kept in shared atlas textures: white, premultiplied, coverage in alpha. Main thread only.
class FontCache {
public:
    static FontCache& instance();

    const GlyphInfo& glyph(const std::string& family, int pixelSize, uint32_t codepoint, ScriptHint hint);
    FontMetrics metrics(const std::string& family, int pixelSize);
    // Uploads pages that gained glyphs since the last call.
    void flush();
    [[nodiscard]] Texture* pageTexture(int page) const;
    [[nodiscard]] size_t rasterisedGlyphCount() const { return m_glyphCount; }
    // Path of the face fontconfig picks for `family` (tests and logs).
    std::string primaryFacePath(const std::string& family);

    ~FontCache();

private:
    FontCache();
    struct Face;
    struct Page;
    Face* openFace(const std::string& path, int index);
    Face* primaryFace(const std::string& family);
    Face* faceFor(const std::string& family, uint32_t codepoint, ScriptHint hint);
    bool place(int w, int h, int& page, int& x, int& y);

    void* m_library = nullptr;                            // FT_Library
    std::map<std::string, std::unique_ptr<Face>> m_faces; // by "path#index"
    std::map<std::string, Face*> m_primary;               // by family
    std::map<std::tuple<std::string, uint32_t, ScriptHint>, Face*> m_fallback;
    std::map<std::tuple<Face*, int, uint32_t>, GlyphInfo> m_glyphs; // (face, px, codepoint)
    std::vector<std::unique_ptr<Page>> m_pages;
    size_t m_glyphCount = 0;
};

} // namespace engine
