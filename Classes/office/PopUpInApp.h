#pragma once

// The window through which coins and diamonds are spent: it asks whether to hire a model
// (kind 0) or buy an item a picker offers (kinds 1-10, one per picker), checks the fame
// level and both balances as they were when it opened, and on confirmation takes the price,
// marks the item owned or the model hired and puts the bought item on the model at once.

#include <cstdint>
#include <string>

#include "engine/ColorLayer.h"
#include "engine/Geometry.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"

class Room;

// Button tags: 1 closes (the only button of a notice), 2 confirms, 4 is back.
constexpr int kPurchaseCloseTag = 1;
constexpr int kPurchaseConfirmTag = 2;
constexpr int kPurchaseBackTag = 4;

class PopUpInApp : public engine::Layer {
public:
    // `index` is the model number (kind 0) or the catalog id; `position` is where the window's
    // centre goes in the parent (the callers pass the screen's centre).
    static engine::RefPtr<PopUpInApp> create(int index, int kind, engine::Vec2 position);
    PopUpInApp() = default;
    ~PopUpInApp() override;
    bool init(int index, int kind, engine::Vec2 position);

    void buttonTouch(engine::Ref* sender);
    // Whether the copied balances and level allow the purchase; a refusal says why.
    bool isBuyItem();
    void buyItem();
    void changeLabel(const std::string& text, int tag);
    void replaceButton(int tag);
    void replaceOkPopup(const std::string& text);
    void closePopup();

    [[nodiscard]] engine::Node* getMakeupRoom() const;
    [[nodiscard]] engine::Node* getDressRoom() const;

    bool onTouchBegan(engine::Touch* touch) override;

    engine::Sprite* window = nullptr;
    engine::Menu* buttonMenu = nullptr;
    engine::ColorLayer* dimmer = nullptr;
    int32_t kind = 0;
    int32_t index = 0;
    engine::Vec2 position;
    int32_t coinPrice = 0;
    int32_t diamondPrice = 0;
    int32_t requiredLevel = 0;
    int32_t coins = 0;
    int32_t diamonds = 0;
    int32_t level = 0;
    engine::Label* label = nullptr;

private:
    void refreshRoom();
    void rememberPurchase();
};
