/*
 * Turns UTF-8 text into positioned glyph quads and submits them for drawing. The setters store
 * their value and rerun the layout, which measures in raster pixels, converts to node units by
 * dividing by the content scale, and uploads new glyphs at the end. Drawing then only transforms
 * and tints the stored quads.
 */
#include "engine/Label.h"

#include "FontCache.h"
#include "Utf8.h"
#include "engine/Director.h"
#include "engine/RenderQueue.h"

#include <cmath>

namespace engine {

namespace {

// The first Hangul or kana character decides for the whole text. Han ideographs are skipped, so a
// sentence that opens with them and has kana later still counts as Japanese, while ideographs
// alone give None.
ScriptHint scriptOf(const std::vector<uint32_t>& text) {
    for (uint32_t cp : text) {
        if ((cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0x1100 && cp <= 0x11FF) || (cp >= 0x3130 && cp <= 0x318F)) {
            return ScriptHint::Korean;
        }
        if (cp >= 0x3040 && cp <= 0x30FF) {
            return ScriptHint::Japanese;
        }
    }
    return ScriptHint::None;
}

} // namespace

RefPtr<Label> Label::create(const std::string& text, const std::string& fontName, float fontSize,
                            const Size& dimensions, TextAlignment alignment) {
    return createAndInit<Label>(text, fontName, fontSize, dimensions, alignment);
}

Label::Label() { setAnchorPoint({0.5f, 0.5f}); }

bool Label::init(const std::string& text, const std::string& fontName, float fontSize, const Size& dimensions,
                 TextAlignment alignment) {
    // A size of zero or less is refused here, before any layout runs.
    if (!Node::init() || fontSize <= 0) {
        return false;
    }
    m_text = text;
    m_fontName = fontName;
    m_fontSize = fontSize;
    m_dimensions = dimensions;
    m_alignment = alignment;
    layout();
    return true;
}

void Label::setString(const std::string& text) {
    if (text == m_text) {
        return;
    }
    m_text = text;
    layout();
}

void Label::setHorizontalAlignment(TextAlignment alignment) {
    m_alignment = alignment;
    layout();
}

void Label::setDimensions(const Size& dimensions) {
    m_dimensions = dimensions;
    layout();
}

void Label::layout() {
    FontCache& fonts = FontCache::instance();
    // The floor keeps the divisions by scale below away from zero.
    const float scale = std::max(0.01f, Director::getInstance()->getContentScaleFactor());
    // Glyphs are rasterised at device size: font size 24 at scale 1.5 gives 36 pixels.
    const int px = std::max(1, int(std::lround(m_fontSize * scale)));
    const FontMetrics fm = fonts.metrics(m_fontName, px);
    const std::vector<uint32_t> text = decodeUtf8(m_text);
    const ScriptHint hint = scriptOf(text);

    // Lines as runs of code points, measured in raster pixels.
    std::vector<std::vector<uint32_t>> lines(1);
    for (uint32_t cp : text) {
        if (cp == '\n') {
            lines.emplace_back();
        } else if (cp != '\r') {
            lines.back().push_back(cp);
        }
    }
    std::vector<float> widths;
    float maxWidth = 0;
    for (const auto& line : lines) {
        float w = 0;
        for (uint32_t cp : line) {
            // Rounded exactly as the pen advance is in the second pass, so the measured width
            // matches where the glyphs end up.
            w += std::round(fonts.glyph(m_fontName, px, cp, hint).advance);
        }
        widths.push_back(w);
        maxWidth = std::max(maxWidth, w);
    }
    const float lineHeight = std::round(fm.lineHeight);
    // A dimension of zero or less means fit to the text. A positive one sets only the box: lines
    // are not wrapped to it, and a centred line wider than the box starts at a negative pen.
    const float boxW = m_dimensions.width > 0 ? m_dimensions.width * scale : maxWidth;
    const float boxH = m_dimensions.height > 0 ? m_dimensions.height * scale : lineHeight * float(lines.size());

    m_quads.clear();
    m_missing = 0;
    m_lineCount = lines.size();
    for (size_t i = 0; i < lines.size(); ++i) {
        float pen = 0;
        if (m_alignment == TextAlignment::Center) {
            pen = std::round((boxW - widths[i]) / 2);
        } else if (m_alignment == TextAlignment::Right) {
            pen = boxW - widths[i];
        }
        // Whole-pixel baselines and pens keep every glyph on the raster grid it was drawn for.
        const float baseline = std::round(boxH - std::round(fm.ascender) - lineHeight * float(i));
        for (uint32_t cp : lines[i]) {
            const GlyphInfo& g = fonts.glyph(m_fontName, px, cp, hint);
            if (g.missing) {
                ++m_missing;
            }
            if (g.page >= 0) {
                GlyphQuad q;
                q.page = g.page;
                // The rect starts at the glyph's bottom edge: baseline 41, top 14 and height 18
                // put it at 37, four pixels below the baseline.
                q.rect = Rect((pen + float(g.left)) / scale, (baseline + float(g.top - g.height)) / scale,
                              float(g.width) / scale, float(g.height) / scale);
                q.u0 = g.u0;
                q.v0 = g.v0;
                q.u1 = g.u1;
                q.v1 = g.v1;
                m_quads.push_back(q);
            }
            pen += std::round(g.advance);
        }
    }
    // Comes after the last glyph request, so a page that gained several glyphs is uploaded once.
    fonts.flush();
    setContentSize({boxW / scale, boxH / scale});
}

void Label::draw(RenderQueue& queue, const AffineTransform& world) {
    if (m_quads.empty()) {
        return;
    }
    const Color3B c = getDisplayedColor();
    const uint8_t a = getDisplayedOpacity();
    // Premultiplied to match the atlas and the blend mode: red 200 at opacity 128 becomes 100.
    const Color4B color{uint8_t(c.r * a / 255), uint8_t(c.g * a / 255), uint8_t(c.b * a / 255), a};
    FontCache& fonts = FontCache::instance();
    for (const GlyphQuad& g : m_quads) {
        Quad q;
        // Atlas rows run downwards while node space runs up, so the bottom corners take v1 and the
        // top ones v0.
        q.bl = {world.apply({g.rect.minX(), g.rect.minY()}), color, g.u0, g.v1};
        q.br = {world.apply({g.rect.maxX(), g.rect.minY()}), color, g.u1, g.v1};
        q.tl = {world.apply({g.rect.minX(), g.rect.maxY()}), color, g.u0, g.v0};
        q.tr = {world.apply({g.rect.maxX(), g.rect.maxY()}), color, g.u1, g.v0};
        queue.addQuad(fonts.pageTexture(g.page), BlendFunc::alphaPremultiplied(), q);
    }
}

} // namespace engine
