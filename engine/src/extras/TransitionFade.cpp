/*
 * Fades the outgoing scene out to a plain colour and the incoming one in from it. Only one scene
 * is visited at a time, under a cover layer whose opacity rises and falls with the progress.
 */
#include "engine/TransitionFade.h"

#include "engine/Director.h"

#include <cmath>

namespace engine {

RefPtr<TransitionFade> TransitionFade::create(float duration, Scene* incoming, const Color3B& color) {
    auto t = RefPtr<TransitionFade>::adopt(new TransitionFade());
    return t->initWithDuration(duration, incoming, color) ? t : nullptr;
}

bool TransitionFade::initWithDuration(float duration, Scene* incoming, const Color3B& color) {
    if (!TransitionScene::initWithDuration(duration, incoming)) {
        return false;
    }
    Director* director = Director::getInstance();
    m_cover =
        ColorLayer::create({color.r, color.g, color.b, 0}, director->getWinSize().width, director->getWinSize().height);
    return m_cover != nullptr;
}

// Progress 0.25 and 0.75 both give 128, and 0.5 gives 255. The cover is thus opaque just when
// visit changes scenes at 0.5, which hides the switch.
uint8_t TransitionFade::coverOpacity() const {
    const float t = getProgress();
    const float cover = t < 0.5f ? t * 2 : (1 - t) * 2;
    return uint8_t(std::lround(std::clamp(cover, 0.0f, 1.0f) * 255));
}

void TransitionFade::visit(RenderQueue& queue, const AffineTransform& parentToWorld) {
    Scene* shown = getProgress() < 0.5f ? getOutScene() : getInScene();
    if (shown) {
        shown->visit(queue, parentToWorld);
    }
    m_cover->setOpacity(coverOpacity());
    m_cover->visit(queue, parentToWorld);
}

} // namespace engine
