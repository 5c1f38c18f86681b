#pragma once

#include "engine/ColorLayer.h"
#include "engine/TransitionScene.h"

namespace engine {

// The outgoing scene fades into a colour (black unless told otherwise) during the first half
// of the time, and the incoming one out of it during the second.
class TransitionFade : public TransitionScene {
public:
    static RefPtr<TransitionFade> create(float duration, Scene* incoming, const Color3B& color = Color3B::black());
    bool initWithDuration(float duration, Scene* incoming, const Color3B& color);

    // How much of the colour covers the picture now, 0..255.
    [[nodiscard]] uint8_t coverOpacity() const;

    void visit(RenderQueue& queue, const AffineTransform& parentToWorld) override;

private:
    RefPtr<ColorLayer> m_cover; // drawn by this scene, not a child
};

} // namespace engine
