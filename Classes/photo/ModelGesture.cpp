#include "photo/ModelGesture.h"

#include <algorithm>

#include "bridge/AppTouch.h"
#include "common/SpriteHelpers.h"
#include "engine/Node.h"
#include "engine/Touch.h"

using namespace engine;

namespace {

bool startsOnBlocker(const std::vector<Touch*>& touches, const Node* blocker) {
    return blocker != nullptr && isTouchSprite(blocker, touches.front()->getLocation());
}

} // namespace

void ModelGesture::start(const Node* model) {
    TOUCH_INIT();
    baseScale = curScale = model ? model->getScale() : 1.0f;
    // The running rotation starts where she stands too: a release copies it into the base,
    // and a drag that never set it would otherwise turn her upright at the next pinch.
    baseRotation = curRotation = model ? model->getRotation() : 0.0f;
    touchStart[0] = touchStart[1] = Vec2{0, 0};
}

void ModelGesture::began(const std::vector<Touch*>& touches, const Node* blocker) {
    if (touches.empty() || startsOnBlocker(touches, blocker)) return;
    const size_t count = std::min<size_t>(touches.size(), 2);
    for (size_t i = 0; i < count; ++i) {
        touchStart[i] = touches[i]->getLocation();
        TOUCH_BEGIN(touches[i]->getID(), touchStart[i]);
    }
    lastTouch = touchStart[0];
}

void ModelGesture::moved(const std::vector<Touch*>& touches, const Node* blocker, Node* model) {
    if (touches.empty() || startsOnBlocker(touches, blocker) || model == nullptr) return;
    const size_t count = std::min<size_t>(touches.size(), 2);
    for (size_t i = 0; i < count; ++i) TOUCH_MOVE(touches[i]->getID(), touches[i]->getLocation());
    const Vec2 first = touches.front()->getLocation();

    if (getTouchCount() == 2) {
        modelPos = model->getPosition();
        const float d = getTouchDistance();
        // Fingers that came down on one spot give no first distance to scale against.
        if (d > 0 && getTouchFirstDistance() > 0) {
            curScale = baseScale * d / getTouchFirstDistance();
            model->setScale(curScale);
        }
        curRotation = baseRotation + getTouchAngle();
        model->setRotation(curRotation);
        model->setPosition(modelPos);
    } else if (getTouchCount() == 1 && getTouchMaxCount() == 1) {
        model->setPosition(model->getPosition() + (first - lastTouch));
        lastTouch = first;
    }
}

void ModelGesture::ended(const std::vector<Touch*>& touches, const Node* model) {
    for (Touch* touch : touches) TOUCH_END(touch->getID());
    baseRotation = curRotation;
    if (model) baseScale = model->getScale();
}
