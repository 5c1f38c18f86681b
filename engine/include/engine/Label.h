#pragma once

#include "engine/Node.h"

#include <string>
#include <vector>

namespace engine {

enum class TextAlignment { Left, Center, Right };

// TrueType text. The face is found by family name ("Verdana" resolves to the closest
// installed sans face), with Korean and Japanese characters taken from faces that have
// them. Glyphs are rasterised at the font size times the content scale, so text stays
// crisp on double-resolution screens, and kept in a shared atlas: changing the text costs
// a layout, not a rasterisation, once its characters have been seen.
//
// Lines break at "\n" only. The content size is the text box in points (or the given
// dimensions); lines are aligned horizontally inside it, from the top. The node's colour
// tints the glyphs; anchor (0.5, 0.5).
class Label : public Node {
public:
    static RefPtr<Label> create(const std::string& text, const std::string& fontName, float fontSize,
                                const Size& dimensions = {}, TextAlignment alignment = TextAlignment::Left);

    Label();
    bool init(const std::string& text, const std::string& fontName, float fontSize, const Size& dimensions,
              TextAlignment alignment);

    void setString(const std::string& text);
    [[nodiscard]] const std::string& getString() const { return m_text; }
    void setHorizontalAlignment(TextAlignment alignment);
    [[nodiscard]] TextAlignment getHorizontalAlignment() const { return m_alignment; }
    // Zero width or height: that side follows the text.
    void setDimensions(const Size& dimensions);
    [[nodiscard]] const Size& getDimensions() const { return m_dimensions; }
    [[nodiscard]] const std::string& getFontName() const { return m_fontName; }
    [[nodiscard]] float getFontSize() const { return m_fontSize; }

    [[nodiscard]] size_t getLineCount() const { return m_lineCount; }
    // Characters no installed face could draw (shown as the missing-character box).
    [[nodiscard]] size_t getMissingGlyphCount() const { return m_missing; }

    void draw(RenderQueue& queue, const AffineTransform& world) override;

private:
    void layout();

    struct GlyphQuad {
        int page = 0;
        Rect rect; // node space, points
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    };
    std::string m_text;
    std::string m_fontName;
    float m_fontSize = 12;
    Size m_dimensions;
    TextAlignment m_alignment = TextAlignment::Left;
    std::vector<GlyphQuad> m_quads;
    size_t m_lineCount = 0;
    size_t m_missing = 0;
};

} // namespace engine
