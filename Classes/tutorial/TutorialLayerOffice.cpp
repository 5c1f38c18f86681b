// Stage 1: the office. The captions name the buttons; then the quest list is shown, the
// first model is hired and chosen, and the first quest's show is attended.

#include "common/GameTags.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "office/Office.h"
#include "office/PopUpInApp.h"
#include "office/PopupLayer.h"
#include "office/ScrollLayer.h"
#include "store/DataManager.h"
#include "store/StringTotal.h"
#include "tutorial/TutorialLayer.h"

using namespace engine;

namespace {

constexpr int kQuestListKind = 1;
constexpr int kShowKind = 2;
constexpr int kModelScoutKind = 12;
constexpr int kModelButtonEntry = 600;
constexpr const char* kModelListKey = "modelListWait";

Size winSize() { return Director::getInstance()->getWinSize(); }

} // namespace

PopupLayer* TutorialLayer::ownPopup() const { return dynamic_cast<PopupLayer*>(ownChild(popup)); }

// `popup` is set before the rise, so ownPopup() finds the popup while it is still moving. The
// finger is left to popupActionCallBack().
void TutorialLayer::openPopup(int kind) {
    RefPtr<PopupLayer> layer = PopupLayer::create(kind);
    popup = layer.get();
    rise(layer, &TutorialLayer::popupActionCallBack);
}

// Also fits when the popup has already gone: then just the pointer is cleared.
void TutorialLayer::closeOwnPopup() {
    if (PopupLayer* open = ownPopup()) open->closePopup();
    popup = nullptr;
}

void TutorialLayer::pressButton(Node* target, int tag) {
    // The popups' menus take no touches during the tutorial: it presses them itself, with an
    // item carrying the button's tag, through the popup's own handler.
    RefPtr<MenuItem> item = makeRef<MenuItem>();
    item->setTag(tag);
    // A null target or one of another type matches neither cast, and nothing is pressed.
    if (auto* p = dynamic_cast<PopupLayer*>(target))
        p->buttonTouch(item.get());
    else if (auto* offer = dynamic_cast<PopUpInApp*>(target))
        offer->buttonTouch(item.get());
}

// The list can be missing at several levels while it is being built, so each link is checked. The
// first card is the child with tag 0.
bool TutorialLayer::modelListHasFirstEntry() const {
    const PopupLayer* scout = ownPopup();
    return scout && scout->scrollList && scout->scrollList->contentLayer &&
           scout->scrollList->contentLayer->getChildByTag(0);
}

// For a panel at (40, 10) sized 400 x 300 the point is (220, 85). Steps 5 and 8 share it, since
// both ask for the same card.
void TutorialLayer::pointAtFirstModel() {
    const Rect p = panelBox(popup);
    createFinger({p.origin.x + p.size.width / 2 - 20, p.origin.y + p.size.height / 2 - 75});
}

// Returning false keeps touches closed: the step opens them itself, waits for a flag, has already
// moved on or has removed the layer. The numbers are labels, not an order; apart from steps 3 and
// 4, which count up, the step table names the successor.
bool TutorialLayer::enterOfficeStep() {
    DataManager* dm = DataManager::getInstance();
    const Size win = winSize();
    const float w = win.width;
    const float h = win.height;
    switch (step) {
    case 1: createFinger(questButtonPoint()); return true;
    case 2:
    case 10:
        openPopup(kQuestListKind);
        // The finger comes once the list has risen.
        return true;
    case 3: {
        closeOwnPopup();
        // Dims the office to about half behind the model button; step 4 clears it again.
        setOpacity(128);
        RefPtr<Sprite> button = Sprite::create(stringType(kModelButtonEntry));
        if (!button) {
            // Without the picture there is no animation to call back, so step 4 is entered from
            // inside this call. That nested entry has arranged its own touches, hence the false.
            actionCallback();
            return false;
        }
        // Anchored at its bottom edge, the button swells upwards and its foot stays put.
        button->setAnchorPoint({0.5f, 0});
        button->setPosition(w / 2 - 134.5f, h / 2 - 160.5f);
        button->setOpacity(0);
        Sprite* shown = button.get();
        addGuide(button, 10);
        // The demonstration lasts 0.5 + 0.3 + 0.3 = 1.1 s and then leads to step 4.
        shown->runAction(
            Sequence::create({FadeIn::create(0.5f), ScaleTo::create(0.3f, 1.2f), ScaleTo::create(0.3f, 1.0f),
                              CallFunc::create([this] { actionCallback(); })}));
        return true;
    }
    case 4: {
        setOpacity(0);
        RefPtr<PopupLayer> scout = PopupLayer::create(kModelScoutKind);
        popup = scout.get();
        // This rise ends in modelPopupRisen(), which advances the step instead of placing a
        // finger.
        rise(scout, &TutorialLayer::modelPopupRisen);
        return true;
    }
    case 5:
        if (modelListHasFirstEntry()) {
            pointAtFirstModel();
            return true;
        }
        // The list is not there yet: no finger and no touches until its first card is.
        schedule(
            [this](float) {
                // If the step has changed before the card appeared, the wait ends without putting
                // a finger on the wrong screen.
                if (step != 5) {
                    unschedule(kModelListKey);
                    return;
                }
                if (!modelListHasFirstEntry()) return;
                unschedule(kModelListKey);
                pointAtFirstModel();
                // enterStep() was told false, so the pause is started here, once there is a finger
                // to tap.
                openTouchesLater();
            },
            kModelListKey);
        return false;
    case 6: {
        RefPtr<PopUpInApp> offer = PopUpInApp::create(0, 0, {w / 2, h / 2});
        if (offer) {
            // The tutorial hears every touch first; the offer's own catch-all would take them.
            offer->setTouchEnabled(false);
            purchasePopup = offer.get();
            // Above the scout popup at z 10 and below the finger at z 100.
            addChild(offer, 15);
        }
        createFinger({w / 2 + 50, h / 2 - 95});
        return true;
    }
    case 60: {
        if (Node* offer = ownChild(purchasePopup)) pressButton(offer, kPurchaseConfirmTag);
        dm->currentModel = 0;
        if (PopupLayer* scout = ownPopup()) scout->replaceScrollLayer(0);
        // Touches stay closed until flagCheckRoot() sees rewardAnimationDone and moves on.
        startPoll();
        return false;
    }
    case 7: createFinger({w / 2, h / 2 - 95}); return true;
    case 8:
        if (auto* offer = dynamic_cast<PopUpInApp*>(ownChild(purchasePopup))) offer->closePopup();
        purchasePopup = nullptr;
        pointAtFirstModel();
        return true;
    case 9:
        // Tag 0 is the first card's. It has to be pressed before closeOwnPopup(), which forgets
        // the popup.
        if (PopupLayer* scout = ownPopup()) pressButton(scout, 0);
        closeOwnPopup();
        createFinger(questButtonPoint());
        return true;
    case 11: {
        closeOwnPopup();
        // selectedQuest indexes the array, so a value outside it, such as -1, skips the write.
        if (dm->selectedQuest >= 0 && dm->selectedQuest < kQuestListSize) dm->quests[dm->selectedQuest].theme = 0;
        openPopup(kShowKind);
        return true;
    }
    case 12: {
        RefPtr<TutorialLayer> keep(this);
        // The popup is this layer's child and would go with it; the reference keeps it alive for
        // attendButton() after the removal.
        RefPtr<PopupLayer> show(ownPopup());
        removeFromParent(true);
        dm->showKind = 1;
        if (show) show->attendButton(nullptr);
        return false;
    }
    default: return true;
    }
}

void TutorialLayer::modelPopupRisen(Node*) { actionCallback(); }

// Places the finger by the step current when the rise ends. For a panel at (0, 0) sized 300 x 340,
// step 2 gives (260, 240) and step 10 gives (260, 140); step 11 measures from the window instead.
void TutorialLayer::popupActionCallBack(Node* risen) {
    const Size win = winSize();
    const Rect p = panelBox(risen);
    switch (step) {
    case 2: createFinger({p.maxX() - p.size.width / 7.5f, p.maxY() - p.size.height / 3.4f}); break;
    case 10: createFinger({p.maxX() - p.size.width / 7.5f, p.origin.y + p.size.height / 2 - 30}); break;
    case 11: createFinger({win.width / 2, win.height / 2 - 70}); break;
    default: break;
    }
}
