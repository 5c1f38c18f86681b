#pragma once

#include "engine/Color.h"
#include "engine/Geometry.h"

#include <cstdint>
#include <vector>

namespace engine {

class Texture;

// One corner of a quad, already in world space (design points).
struct Vertex {
    Vec2 pos;
    Color4B color; // premultiplied by the node's displayed opacity
    float u = 0, v = 0;
};

// Corners in the order bottom-left, bottom-right, top-left, top-right (a triangle strip).
struct Quad {
    Vertex bl, br, tl, tr;
};

enum class CommandType : uint8_t {
    Quads,       // `quadCount` quads from `firstQuad`, one texture and blend state: one draw call
    PushScissor, // intersect the clip rectangle with `rect` (world space)
    PopScissor,
    Clear, // clear the current target to `clearColor`
};

struct RenderCommand {
    CommandType type = CommandType::Quads;
    const Texture* texture = nullptr; // null draws untextured (colour only)
    BlendFunc blend;
    uint32_t firstQuad = 0;
    uint32_t quadCount = 0;
    Rect rect;
    Color4F clearColor;
};

// What a frame (or a render-texture pass) would draw, as plain data. Nodes append to it while
// the tree is visited; a backend consumes it. Consecutive quads with the same texture and
// blend state merge into one command, which is what keeps draw calls per frame near the
// number of distinct textures on screen.
class RenderQueue {
public:
    void addQuad(const Texture* texture, BlendFunc blend, const Quad& quad);
    void pushScissor(const Rect& worldRect);
    void popScissor();
    void clear(const Color4F& color);

    void reset();

    [[nodiscard]] const std::vector<RenderCommand>& commands() const { return m_commands; }
    [[nodiscard]] const std::vector<Quad>& quads() const { return m_quads; }
    [[nodiscard]] size_t drawCallCount() const;

private:
    std::vector<RenderCommand> m_commands;
    std::vector<Quad> m_quads;
};

} // namespace engine
