#pragma once

// The show popup's theme carousel: five theme cards of which only the middle one shows,
// changed by the arrow buttons or a horizontal swipe. Each change slides the next card in
// over the last one and makes its theme the store's `currentTheme` at once.

#include <array>

#include "engine/ClippingNode.h"
#include "engine/Geometry.h"
#include "engine/Layer.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"

class Office;
class PopupLayer;

constexpr int kCarouselTag = 999842;
constexpr int kThemeCount = 5;

class ClipingLayer : public engine::Layer {
public:
    static engine::RefPtr<ClipingLayer> create();
    ClipingLayer() = default;
    bool init() override;

    // Next and previous theme (the arrows' handlers; a swipe to the left or right).
    void RightCursor();
    void LeftCursor();

    // The office on the running scene, and the popup over it that shows the page dots.
    [[nodiscard]] Office* getOffice() const;
    [[nodiscard]] PopupLayer* getPopupLayer() const;

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;

    engine::Vec2 touchPoint;
    float swipeStartX = 0;
    bool swipeArmed = false;
    // Couture, jeans, hip-hop, punk, wedding; children of `clip`.
    std::array<engine::Sprite*, kThemeCount> cards{};
    engine::Rect swipeRect;
    // Everything the carousel draws, cut to the window's opening.
    engine::ClippingNode* clip = nullptr;

private:
    // Slides theme `next`'s card in from `entryX` (offset from the middle of the screen).
    void showTheme(int next, float entryX);
};
