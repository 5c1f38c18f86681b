#pragma once

#include "engine/Node.h"
#include "engine/Texture.h"

#include <string>

namespace engine {

// Text drawn from a character-map image: a grid of equal cells, read left to right and
// top to bottom, the first cell holding `startChar`. Cell sizes are in points. Character i
// of the text sits at x = i * itemWidth; the content size is (length * itemWidth,
// itemHeight); anchor (0, 0). Characters outside the map take their place but draw nothing.
class LabelAtlas : public Node {
public:
    // Null (and the missing image reported) when the map image is not there.
    static RefPtr<LabelAtlas> create(const std::string& text, const std::string& charMapFile, float itemWidth,
                                     float itemHeight, char startChar);

    bool init(const std::string& text, const std::string& charMapFile, float itemWidth, float itemHeight,
              char startChar);

    void setString(const std::string& text);
    [[nodiscard]] const std::string& getString() const { return m_text; }
    [[nodiscard]] Texture* getTexture() const { return m_texture.get(); }
    // Cell (column, row) of the map that character `index` of the text shows; (-1, -1) for none.
    [[nodiscard]] std::pair<int, int> cellOf(size_t index) const;

    void draw(RenderQueue& queue, const AffineTransform& world) override;

private:
    RefPtr<Texture> m_texture;
    std::string m_text;
    float m_itemWidth = 0;
    float m_itemHeight = 0;
    char m_startChar = '0';
    int m_columns = 1;
    int m_rows = 1;
};

} // namespace engine
