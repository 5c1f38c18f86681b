#pragma once

#include "engine/Geometry.h"

namespace engine {

class Texture;

// A picture a node can show: a texture and the part of it in texture points. Frame
// animations hand these to Node::setDisplayFrame; sprites are the nodes that show them.
// The texture is not owned: the texture cache keeps it alive.
struct DisplayFrame {
    Texture* texture = nullptr;
    Rect rect;
    bool operator==(const DisplayFrame&) const = default;
};

} // namespace engine
