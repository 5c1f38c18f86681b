#pragma once

#include "engine/RenderTexture.h"
#include "engine/TransitionScene.h"

namespace engine {

// The incoming scene shows through the outgoing one, from transparent to opaque. The
// incoming scene is drawn whole into a picture each frame and that picture is faded, so
// its own overlapping parts do not show through one another.
class TransitionCrossFade : public TransitionScene {
public:
    static RefPtr<TransitionCrossFade> create(float duration, Scene* incoming);
    bool initWithDuration(float duration, Scene* incoming);

    // Opacity of the incoming scene's picture now, 0..255.
    [[nodiscard]] uint8_t incomingOpacity() const;

    void visit(RenderQueue& queue, const AffineTransform& parentToWorld) override;

private:
    RefPtr<RenderTexture> m_picture; // drawn by this scene, not a child
};

} // namespace engine
