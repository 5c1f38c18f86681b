/*
 * Fades the incoming scene in over the outgoing one. On each visit the outgoing scene is drawn
 * straight to the queue, the incoming one into an offscreen picture, and the picture is then laid
 * on top with an opacity that follows the progress.
 */
#include "engine/TransitionCrossFade.h"

#include "engine/Director.h"

#include <cmath>

namespace engine {

RefPtr<TransitionCrossFade> TransitionCrossFade::create(float duration, Scene* incoming) {
    auto t = RefPtr<TransitionCrossFade>::adopt(new TransitionCrossFade());
    return t->initWithDuration(duration, incoming) ? t : nullptr;
}

bool TransitionCrossFade::initWithDuration(float duration, Scene* incoming) {
    if (!TransitionScene::initWithDuration(duration, incoming)) {
        return false;
    }
    const Size win = Director::getInstance()->getWinSize();
    // Rounded up, so a window 100.5 points wide is still covered.
    m_picture = RenderTexture::create(int(std::ceil(win.width)), int(std::ceil(win.height)));
    if (!m_picture) {
        return false;
    }
    m_picture->setAnchorPoint({0, 0});
    m_picture->setPosition(0, 0);
    return true;
}

uint8_t TransitionCrossFade::incomingOpacity() const { return uint8_t(std::lround(getProgress() * 255)); }

void TransitionCrossFade::visit(RenderQueue& queue, const AffineTransform& parentToWorld) {
    if (Scene* out = getOutScene()) {
        out->visit(queue, parentToWorld);
    }
    if (Scene* in = getInScene()) {
        m_picture->beginWithClear(0, 0, 0, 0);
        m_picture->visitNode(in);
        m_picture->end();
    }
    // Fading the finished picture, and not each node, keeps overlapping nodes of the scene from
    // showing through one another.
    m_picture->setOpacity(incomingOpacity());
    m_picture->visit(queue, parentToWorld);
}

} // namespace engine
