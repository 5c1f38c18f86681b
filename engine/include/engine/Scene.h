#pragma once

#include "engine/Node.h"

namespace engine {

// Root of a tree the director runs. Sized to the visible size; its origin is the world's.
class Scene : public Node {
public:
    static RefPtr<Scene> create();

    bool init() override;

    // Transition scenes answer true: the director then leaves entering and leaving the
    // scenes they wrap to them.
    [[nodiscard]] virtual bool isTransition() const { return false; }
};

} // namespace engine
