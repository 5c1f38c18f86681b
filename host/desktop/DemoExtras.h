#pragma once

namespace engine {
class Node;
}

// Adds the demo of labels, menus, progress bars, particles and clipping to the engine
// demo scene. `root` is the demo layer, sized to the visible area.
void addExtrasToDemo(engine::Node* root);
