#pragma once

// A clipped list that the finger drags, with inertia after it lets go and a spring-back
// when the content was pulled past one of its ends. The popups put their cards and bars
// into `contentLayer` and feed the drag with points in their own space; the list itself
// takes no touches. Horizontal or vertical, never both.

#include <cstdint>

#include "engine/ClippingNode.h"
#include "engine/Color.h"
#include "engine/Geometry.h"
#include "engine/Layer.h"
#include "engine/Ref.h"

class ScrollLayer : public engine::ClippingNode {
public:
    // Vertical list over `rect` (in its parent's space).
    static engine::RefPtr<ScrollLayer> scrollViewWithRect(const engine::Rect& rect);
    // `type` 0 horizontal, 1 vertical.
    static engine::RefPtr<ScrollLayer> scrollViewWithRect(const engine::Rect& rect, int type);

    ScrollLayer() = default;
    bool init() override;

    // The content's size becomes at least the list's; a vertical list then shows its top.
    void setContentLayerSize(engine::Size size);

    // The drag, with points in the list's parent's space. touchEnded reports whether the
    // last move covered more than a point.
    void touchBegan(engine::Vec2 point);
    void touchMoved(engine::Vec2 point, engine::Vec2 previousPoint);
    bool touchEnded(engine::Vec2 point);
    // Whether `point` (parent's space) falls on the content's rectangle laid at the list's origin.
    [[nodiscard]] virtual bool getIsTouchInContentLayer(engine::Vec2 point) const;

    void setMove(engine::Vec2 point, float seconds);
    void setContentLayerPosition(float x, float y);
    [[nodiscard]] engine::Vec2 getContentLayerPosition() const;
    void resumeScrollTimer();
    // Kept for the popups that call it; the list has no colour of its own.
    void setContentLayerColor(engine::Color3B colour);

    // One frame of inertia and spring-back.
    void scrollTimer(float dt);

    engine::Layer* contentLayer = nullptr; // the list's only child
    bool vertical = true;
    bool horizontal = false;
    bool dragging = false;
    bool movedFar = false;
    // 0 none; otherwise which way the content springs back: vertical -1 down until its bottom
    // meets the list's, 1 up until its top does; horizontal 2 left to x 0, 3 right to its end.
    int32_t bounceState = 0;
    float velocityY = 0;
    float lastY = 0;
    float velocityX = 0;
    float lastX = 0;
    int32_t direction = 1;

private:
    bool initWithRect(const engine::Rect& rect, int type);
    void stepVertical();
    void stepHorizontal();
};
