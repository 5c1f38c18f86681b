/*
 * Clips a content layer to a rectangle and scrolls it along one axis, with inertia and a spring at
 * both ends. The owner passes touches in as began, moved and ended; a move shifts the content
 * directly, while the frame timer merely measures its speed. After the release the timer takes
 * over and moves the content itself. `bounceState` tells which end is being sprung back: 1 top, -1
 * bottom, 2 left, 3 right, and 0 for free movement. initWithRect creates the content layer, so it
 * must have succeeded before the other calls.
 */
#include "office/ScrollLayer.h"

#include <cmath>

#include "engine/Actions.h"

using namespace engine;

namespace {

constexpr const char* kTimerKey = "scrollTimer";
// Past an end the content follows the finger at a third of its speed.
constexpr float kRubberBand = 3;
// Inertia keeps half the last frame's movement, then loses 4 % (vertical) or 5 % per frame.
constexpr float kDragVelocity = 0.5f;
constexpr float kFrictionVertical = 0.96f;
constexpr float kFrictionHorizontal = 0.95f;
// A spring covers a sixth of the remaining way each frame and snaps under half a point.
constexpr float kSpring = 6;
constexpr float kSnap = 0.5f;

} // namespace

RefPtr<ScrollLayer> ScrollLayer::scrollViewWithRect(const Rect& rect) { return scrollViewWithRect(rect, 1); }

// createAndInit covers just the plain node; content and timer come from initWithRect, and if that
// fails the caller gets null.
RefPtr<ScrollLayer> ScrollLayer::scrollViewWithRect(const Rect& rect, int type) {
    RefPtr<ScrollLayer> list = createAndInit<ScrollLayer>();
    if (!list || !list->initWithRect(rect, type)) return nullptr;
    return list;
}

bool ScrollLayer::init() { return ClippingNode::init(); }

bool ScrollLayer::initWithRect(const Rect& rect, int type) {
    direction = type;
    // Type 0 scrolls sideways, any other value up and down.
    vertical = type != 0;
    horizontal = !vertical;
    // Placed like a layer, by its bottom-left corner, and clipped to its own rectangle.
    setIgnoreAnchorPointForPosition(true);
    setPosition(rect.origin);
    setContentSize(rect.size);
    setClipRect(Rect(Vec2{}, rect.size));

    RefPtr<Layer> content = Layer::create();
    if (!content) return false;
    content->setIgnoreAnchorPointForPosition(false);
    if (vertical) {
        // Anchored at its top edge, so the content's y is the height of its top, and a list opens
        // at its first row.
        content->setAnchorPoint({0.5f, 1});
    } else {
        content->setAnchorPoint({0, 0});
        content->setPosition(0, 0);
    }
    contentLayer = content.get();
    addChild(content);
    schedule([this](float dt) { scrollTimer(dt); }, kTimerKey, 0);
    return true;
}

void ScrollLayer::setContentLayerSize(Size size) {
    const Size list = getContentSize();
    // The content is at least as large as the list; otherwise both ends could lie open at once and
    // the springs would pull against each other. In a list of 424 x 205, a request for 10 x 335
    // becomes 424 x 335, placed with its top at 205 and its bottom at -130.
    contentLayer->setContentSize({std::max(size.width, list.width), std::max(size.height, list.height)});
    if (vertical) {
        contentLayer->setPosition(contentLayer->getContentSize().width / 2, list.height);
    } else {
        contentLayer->setPosition(0, 0);
    }
}

bool ScrollLayer::getIsTouchInContentLayer(Vec2 point) const {
    const Vec2 local = parentToNodeTransform().apply(point);
    return Rect(Vec2{}, contentLayer->getContentSize()).containsPoint(local);
}

void ScrollLayer::touchBegan(Vec2 point) {
    dragging = getIsTouchInContentLayer(point);
    movedFar = false;
}

void ScrollLayer::touchMoved(Vec2 point, Vec2 previousPoint) {
    if (!dragging) return;
    Vec2 delta = point - previousPoint;
    const Vec2 at = contentLayer->getPosition();
    const Size content = contentLayer->getContentSize();
    const Size list = getContentSize();
    if (vertical) {
        delta.x = 0;
        // True when a gap shows below the content or above it: a finger movement of 9 points then
        // shifts it by 3.
        if (at.y - content.height > 0 || at.y < list.height) delta.y /= kRubberBand;
    } else {
        delta.y = 0;
        if (at.x > 0 || list.width > at.x + content.width) delta.x /= kRubberBand;
    }
    contentLayer->setPosition(at + delta);
    movedFar = (point - previousPoint).length() > 1;
}

bool ScrollLayer::touchEnded(Vec2) {
    dragging = false;
    return movedFar;
}

void ScrollLayer::setMove(Vec2 point, float seconds) {
    // An earlier move is stopped first, or two actions would set the position against each other.
    contentLayer->stopAllActions();
    contentLayer->runAction(MoveTo::create(seconds, point));
}

void ScrollLayer::setContentLayerPosition(float x, float y) { setMove({x, y}, 1); }

Vec2 ScrollLayer::getContentLayerPosition() const { return contentLayer->getPosition(); }

void ScrollLayer::resumeScrollTimer() {
    // Removed before it is added again, so that a single timer runs under this key.
    unschedule(kTimerKey);
    schedule([this](float dt) { scrollTimer(dt); }, kTimerKey, 0);
}

void ScrollLayer::setContentLayerColor(Color3B) {}

void ScrollLayer::scrollTimer(float) {
    if (vertical) {
        stepVertical();
    } else {
        stepHorizontal();
    }
}

void ScrollLayer::stepVertical() {
    float y = contentLayer->getPositionY();
    const float height = contentLayer->getContentSize().height;
    const float H = getContentSize().height;
    const float bottom = y - height;
    if (dragging) {
        if (bottom <= 0 || y >= H) bounceState = 0;
        if (bounceState == 0) {
            // Half of the movement since the last sample: from 200 to 212 gives 6 points per
            // frame, with which the content glides on after the release.
            velocityY = (y - lastY) * kDragVelocity;
            lastY = y;
        }
        return;
    }
    // Crossing an end drops the remaining speed once, on entry; the state test keeps later frames
    // from resetting the spring.
    if (bottom > 0 && bounceState != -1) {
        bounceState = -1;
        velocityY = 0;
    } else if (y < H && bounceState != 1) {
        bounceState = 1;
        velocityY = 0;
    }
    if (bounceState == 1) {
        // Recomputed from the remaining way, so the return slows down: 12 points short gives a
        // step of 2, then 10 short gives about 1.67.
        if (velocityY >= 0) velocityY = (H - y) / kSpring;
        // The steps shrink without reaching the end, so the last half point is closed at once.
        // With the speed at 0, the addition below leaves the exact position alone.
        if (std::fabs(H - y) < kSnap) {
            y = H;
            velocityY = 0;
            bounceState = 0;
        }
    } else if (bounceState == -1) {
        if (velocityY <= 0) velocityY = (0 - bottom) / kSpring;
        if (std::fabs(bottom) < kSnap) {
            // The top at the content's full height puts its bottom exactly at 0.
            y = height;
            velocityY = 0;
            bounceState = 0;
        }
    } else {
        // A speed of 10 falls to 9.6, then to about 9.2.
        velocityY *= kFrictionVertical;
    }
    y += velocityY;
    contentLayer->setPositionY(y);
}

// The same scheme as stepVertical, but x is the content's left edge, because its anchor is the
// bottom-left corner.
void ScrollLayer::stepHorizontal() {
    float x = contentLayer->getPositionX();
    const float width = contentLayer->getContentSize().width;
    const float W = getContentSize().width;
    const float right = x + width;
    if (dragging) {
        if (x <= 0 || right >= W) bounceState = 0;
        if (bounceState == 0) {
            velocityX = (x - lastX) * kDragVelocity;
            lastX = x;
        }
        return;
    }
    if (x > 0 && bounceState != 2) {
        bounceState = 2;
        velocityX = 0;
    } else if (W > right && bounceState != 3) {
        bounceState = 3;
        velocityX = 0;
    }
    if (bounceState == 2) {
        if (velocityX <= 0) velocityX = (0 - x) / kSpring;
        if (std::fabs(x) < kSnap) {
            x = 0;
            velocityX = 0;
            bounceState = 0;
        }
    } else if (bounceState == 3) {
        // With a list 400 wide and the content's right edge at 370, the first step is 30 / 6 = 5
        // to the right.
        if (velocityX >= 0) velocityX = (W - right) / kSpring;
        if (std::fabs(W - right) < kSnap) {
            // Lines the content's right edge up with that of the list.
            x = W - width;
            velocityX = 0;
            bounceState = 0;
        }
    } else {
        velocityX *= kFrictionHorizontal;
    }
    x += velocityX;
    contentLayer->setPositionX(x);
}
