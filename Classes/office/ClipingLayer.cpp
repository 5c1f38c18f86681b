/*
 * Lets the player step through the themes in a ring, keeping the store's currentTheme and the
 * popup's highlight in step with the card in front. Setup picks the starting theme from the
 * selected quest and lays the cards out inside a clipping window. Arrows and swipes both end in
 * RightCursor or LeftCursor, which work out the neighbouring theme and pass it to showTheme. A
 * touch must begin in the swipe area to arm a swipe, and the first clear movement uses it up.
 */
#include "office/ClipingLayer.h"

#include "common/ButtonGuard.h"
#include "common/GameTags.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "engine/Touch.h"
#include "office/Office.h"
#include "office/PopupLayer.h"
#include "store/DataManager.h"

using namespace engine;

namespace {

constexpr const char* kCards[kThemeCount] = {"pop_theme_dress.png", "pop_theme_jeans.png", "pop_theme_hip.png",
                                             "pop_theme_punk.png", "pop_theme_wedding.png"};
// Where the cards wait at creation, after the middle one in cyclic order (offsets from W/2).
constexpr float kWaiting[kThemeCount - 1] = {223.5f, 446.5f, 669.5f, 892.5f};
constexpr float kMiddleDx = 0.5f;
constexpr float kMiddleDy = 19;
constexpr float kEnterRight = 223.5f;
constexpr float kEnterLeft = -222.5f;
constexpr float kSlideSeconds = 0.4f;

Size winSize() { return Director::getInstance()->getWinSize(); }

} // namespace

RefPtr<ClipingLayer> ClipingLayer::create() { return createAndInit<ClipingLayer>(); }

bool ClipingLayer::init() {
    if (!Layer::init()) return false;
    DataManager* dm = DataManager::getInstance();
    const Size w = winSize();
    setTag(kCarouselTag);

    RefPtr<ClippingNode> window = ClippingNode::create(Rect(w.width / 2 - 112.5f, w.height / 2 - 161.5f, 226, 261));
    if (!window) return false;
    clip = window.get();
    addChild(window);

    // Theme 0 is the fallback both when no valid quest is selected and when the quest names a
    // theme outside the cards.
    int theme = 0;
    const int quest = dm->selectedQuest;
    if (quest >= 0 && quest < kQuestListSize) theme = dm->quests[quest].theme;
    if (theme < 0 || theme >= kThemeCount) theme = 0;
    for (int i = 0; i < kThemeCount; ++i) {
        // Cards are stored by theme, not by place. Starting at theme 3, card 3 is in the middle,
        // card 4 waits at 223.5 and card 0 at 446.5, since (3 + 2) % 5 is 0. A card whose image is
        // missing stays null.
        const int t = (theme + i) % kThemeCount;
        RefPtr<Sprite> card = Sprite::create(kCards[t]);
        if (!card) continue;
        const float dx = i == 0 ? kMiddleDx : kWaiting[i - 1];
        card->setPosition(w.width / 2 + dx, w.height / 2 + kMiddleDy);
        cards[t] = card.get();
        clip->addChild(card, i == 0 ? 1 : 0);
    }
    dm->currentTheme = theme;

    RefPtr<MenuItemImage> right =
        MenuItemImage::create("bg_4_button.png", "bg_4_button_down.png", [this](Ref*) { RightCursor(); });
    RefPtr<MenuItemImage> left =
        MenuItemImage::create("bg_4_button2.png", "bg_4_button2_down.png", [this](Ref*) { LeftCursor(); });
    if (right) right->setPosition(w.width / 2 + 80, w.height / 2 + 20);
    if (left) left->setPosition(w.width / 2 - 80, w.height / 2 + 20);
    if (RefPtr<Menu> arrows = Menu::create({right.get(), left.get()})) {
        arrows->setPosition(0, 0);
        arrows->setEnabled(!dm->tutorialActive);
        clip->addChild(arrows, 4);
    }
    setTouchEnabled(!dm->tutorialActive);
    return true;
}

Office* ClipingLayer::getOffice() const {
    Scene* scene = Director::getInstance()->getRunningScene();
    return scene ? dynamic_cast<Office*>(scene->getChildByTag(kOfficeTag)) : nullptr;
}

PopupLayer* ClipingLayer::getPopupLayer() const {
    if (Office* office = getOffice()) {
        if (auto* popup = dynamic_cast<PopupLayer*>(office->getChildByTag(kPopupLayerTag))) return popup;
    }
    // Opened over another room the carousel still has its own popup to tell.
    return dynamic_cast<PopupLayer*>(getParent());
}

void ClipingLayer::RightCursor() {
    showTheme((DataManager::getInstance()->currentTheme + 1) % kThemeCount, kEnterRight);
}

void ClipingLayer::LeftCursor() {
    // Adding kThemeCount keeps the value from going negative, as -1 % 5 is -1 in C++. From theme 0
    // this gives (0 + 5 - 1) % 5 = 4.
    showTheme((DataManager::getInstance()->currentTheme + kThemeCount - 1) % kThemeCount, kEnterLeft);
}

// The old card stays where it is and only drops to depth 0, so the new one slides over it. The
// theme changes without waiting for the slide, so a quick second press steps on from the new
// theme.
void ClipingLayer::showTheme(int next, float entryX) {
    DataManager* dm = DataManager::getInstance();
    playButtonSound();
    const Size w = winSize();
    int current = dm->currentTheme;
    if (current < 0 || current >= kThemeCount) current = 0;
    if (Sprite* old = cards[current]) clip->reorderChild(old, 0);
    if (Sprite* card = cards[next]) {
        // A slide still running on this card would go on moving it after it is placed at the entry
        // point.
        card->stopAllActions();
        card->setPosition(w.width / 2 + entryX, w.height / 2 + kMiddleDy);
        clip->reorderChild(card, 1);
        card->runAction(MoveTo::create(kSlideSeconds, {w.width / 2 + kMiddleDx, w.height / 2 + kMiddleDy}));
    }
    dm->currentTheme = next;
    if (PopupLayer* popup = getPopupLayer()) popup->moveThemeHighlight(next);
}

bool ClipingLayer::onTouchBegan(Touch* touch) {
    touchPoint = convertTouchToNodeSpace(touch);
    // Only the size is taken from card 0, because the card itself may be waiting off to the side.
    if (Sprite* couture = cards[0]) swipeRect = Rect(Vec2{155, 120}, couture->boundingBox().size);
    if (!swipeRect.containsPoint(touchPoint)) return false;
    swipeStartX = touchPoint.x;
    swipeArmed = true;
    return true;
}

void ClipingLayer::onTouchMoved(Touch* touch) {
    touchPoint = convertTouchToNodeSpace(touch);
    if (!swipeArmed || !swipeRect.containsPoint(touchPoint)) return;
    // A finger that has barely moved yet keeps the swipe armed; the first real movement
    // decides the one step this swipe makes.
    const float dx = swipeStartX - touchPoint.x;
    // Moving from x 200 to 198.5 gives 1.5 and steps to the next theme; 199.5 gives 0.5 and waits.
    // Disarming first limits a touch to one step, until onTouchBegan arms the swipe again.
    if (dx > 1) {
        swipeArmed = false;
        RightCursor();
    } else if (dx < -1) {
        swipeArmed = false;
        LeftCursor();
    }
}
