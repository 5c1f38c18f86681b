/*
 * Draws a string as a row of equal cells cut from one character map texture, in which consecutive
 * character codes run left to right and then top to bottom. Loading fixes the cell size, the first
 * character and the grid's columns and rows; later text changes only replace the string and resize
 * the node. Drawing looks up the cell of each byte afresh, so no quads are kept between frames.
 */
#include "engine/LabelAtlas.h"

#include "engine/RenderQueue.h"
#include "engine/TextureCache.h"

#include <cmath>

namespace engine {

RefPtr<LabelAtlas> LabelAtlas::create(const std::string& text, const std::string& charMapFile, float itemWidth,
                                      float itemHeight, char startChar) {
    return createAndInit<LabelAtlas>(text, charMapFile, itemWidth, itemHeight, startChar);
}

bool LabelAtlas::init(const std::string& text, const std::string& charMapFile, float itemWidth, float itemHeight,
                      char startChar) {
    if (!Node::init() || itemWidth <= 0 || itemHeight <= 0) {
        return false;
    }
    Texture* texture = TextureCache::getInstance()->addImage(charMapFile);
    if (!texture) {
        return false;
    }
    m_texture = RefPtr<Texture>(texture);
    m_itemWidth = itemWidth;
    m_itemHeight = itemHeight;
    m_startChar = startChar;
    const Size size = texture->getContentSize();
    // A map narrower than one cell still has one column: the first glyph, clipped.
    m_columns = std::max(1, int(std::floor(size.width / itemWidth + 0.01f)));
    // The 0.01 absorbs rounding: a ratio of 3.995 still counts as 4 rows, while a half-filled last
    // row is dropped.
    m_rows = std::max(1, int(std::floor(size.height / itemHeight + 0.01f)));
    setAnchorPoint({0, 0});
    setString(text);
    return true;
}

void LabelAtlas::setString(const std::string& text) {
    m_text = text;
    setContentSize({float(text.size()) * m_itemWidth, m_itemHeight});
}

std::pair<int, int> LabelAtlas::cellOf(size_t index) const {
    if (index >= m_text.size()) {
        return {-1, -1};
    }
    // The casts keep bytes above 127 positive. With start character '0' (48), '7' (55) is cell 7,
    // which in a map of 4 columns is column 3, row 1.
    const int cell = int(static_cast<unsigned char>(m_text[index])) - int(static_cast<unsigned char>(m_startChar));
    if (cell < 0 || cell >= m_columns * m_rows) {
        return {-1, -1};
    }
    return {cell % m_columns, cell / m_columns};
}

void LabelAtlas::draw(RenderQueue& queue, const AffineTransform& world) {
    if (!m_texture) {
        return;
    }
    const Size tex = m_texture->getContentSize();
    const Color3B c = getDisplayedColor();
    const uint8_t a = getDisplayedOpacity();
    // Colour is premultiplied to match the blend function: red 200 at opacity 128 becomes 100.
    const Color4B color{uint8_t(c.r * a / 255), uint8_t(c.g * a / 255), uint8_t(c.b * a / 255), a};
    for (size_t i = 0; i < m_text.size(); ++i) {
        const auto [col, row] = cellOf(i);
        // A character outside the map draws nothing but still takes its width, as x0 comes from
        // the index.
        if (col < 0) {
            continue;
        }
        const float u0 = float(col) * m_itemWidth / tex.width;
        const float u1 = float(col + 1) * m_itemWidth / tex.width;
        const float v0 = float(row) * m_itemHeight / tex.height;
        const float v1 = float(row + 1) * m_itemHeight / tex.height;
        const float x0 = float(i) * m_itemWidth;
        const float x1 = x0 + m_itemWidth;
        Quad q;
        // Texture v grows downwards and node y upwards, so the bottom corners take the larger v1.
        q.bl = {world.apply({x0, 0}), color, u0, v1};
        q.br = {world.apply({x1, 0}), color, u1, v1};
        q.tl = {world.apply({x0, m_itemHeight}), color, u0, v0};
        q.tr = {world.apply({x1, m_itemHeight}), color, u1, v0};
        queue.addQuad(m_texture.get(), BlendFunc::alphaPremultiplied(), q);
    }
}

} // namespace engine
