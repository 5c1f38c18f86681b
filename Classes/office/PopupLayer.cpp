/*
 * Runs the shared life of a popup whose content comes from another class. initVar makes the dimmer
 * and close menu, has the kind's class build its content, then puts the window on the layer.
 * Presses arrive at buttonTouch, which drops them while certain DataManager flags are set, hands
 * the tag to the kind's class and closes on the close tag. turnInto empties the layer and runs
 * initVar again, so one object can change kind while open. The builders fill this object's plain
 * pointers, which are valid only while their nodes stay in the tree.
 */
#include "office/PopupLayer.h"

#include "common/ButtonGuard.h"
#include "common/GameTags.h"
#include "common/Room.h"
#include "common/SpriteHelpers.h"
#include "engine/Actions.h"
#include "engine/ColorLayer.h"
#include "engine/Director.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "engine/Touch.h"
#include "office/LevelUpPopup.h"
#include "office/MessagePopup.h"
#include "office/ModelPopup.h"
#include "office/PurchaseOfferPopup.h"
#include "office/QuestListPopup.h"
#include "office/ScrollLayer.h"
#include "office/ShowPopup.h"
#include "office/SoundOptionsPopup.h"
#include "office/ThemePopup.h"
#include "store/DataManager.h"
#include "store/StringTotal.h"

using namespace engine;

namespace {

// Popup layers alive, on the stage or on their way off it with their scene.
int s_livePopups = 0;

// The place for small windows, in the window's space; moveCloseToCorner overrides it for larger
// ones.
constexpr Vec2 kCloseButton{430, 253};

Node* roomNode(int tag) {
    Scene* scene = Director::getInstance()->getRunningScene();
    return scene ? scene->getChildByTag(tag) : nullptr;
}

} // namespace

// adopt takes over the reference that `new` starts with, so a failed init frees the object on
// return.
RefPtr<PopupLayer> PopupLayer::create(int kind) {
    RefPtr<PopupLayer> popup = RefPtr<PopupLayer>::adopt(new PopupLayer(kind));
    if (!popup->init()) return nullptr;
    return popup;
}

PopupLayer::~PopupLayer() {
    removeAllChildren(true);
    // Only a popup that got past Layer::init was counted, so a failed one must not lower the
    // count. With two alive, the first to go leaves 1 and popupOpen stays 1; the second leaves 0
    // and clears it.
    if (m_counted) --s_livePopups;
    // A scene that replaces another can open its own popup (the fitting's model select)
    // before the old scene and its popup are gone; the old one going must not clear the flag
    // of the one still up.
    DataManager::getInstance()->popupOpen = s_livePopups > 0 ? 1 : 0;
}

bool PopupLayer::init() {
    if (!Layer::init()) return false;
    ++s_livePopups;
    m_counted = true;
    setTag(kPopupLayerTag);
    initVar();
    return true;
}

Vec2 PopupLayer::centre() const {
    const Size w = Director::getInstance()->getWinSize();
    return {w.width / 2, w.height / 2};
}

// The item comes back without a parent, so the caller has to put it in a menu. It is null when the
// images cannot be made.
RefPtr<MenuItemImage> PopupLayer::textButton(int upEntry, int downEntry, int tag, Vec2 position) {
    RefPtr<MenuItemImage> item =
        MenuItemImage::create(stringType(upEntry), stringType(downEntry), [this](Ref* sender) { buttonTouch(sender); });
    if (item) {
        item->setTag(tag);
        item->setPosition(position);
    }
    return item;
}

Sprite* PopupLayer::makeWindow(const std::string& image) {
    // This reference is what keeps the sprite alive until initVar adds it to the layer; `window`
    // alone does not own it.
    m_newWindow = Sprite::create(image);
    window = m_newWindow.get();
    if (window) window->setPosition(centre());
    return window;
}

// A missing title image only leaves the title out; a missing window image gives null and no list
// window.
Sprite* PopupLayer::makeListWindow(const std::string& image, int titleEntry) {
    if (!makeWindow(image)) return nullptr;
    if (RefPtr<Sprite> title = Sprite::create(stringType(titleEntry))) {
        title->setPosition(228.5f, 272.5f);
        window->addChild(title, 1);
    }
    moveCloseToCorner();
    return window;
}

void PopupLayer::moveCloseToCorner() {
    // The close menu exists before any builder runs, because initVar creates it first.
    if (!closeMenu) return;
    if (Node* close = closeMenu->getChildByTag(kPopupCloseTag)) close->setPosition(453.5f, 255.5f);
}

// Shifts the rectangle by the window's lower left corner: a 400 by 200 window centred at (240,
// 160) starts at (40, 60), so a list at (10, 20) lands at (50, 80). The window must therefore
// already rest at its centre, as makeWindow leaves it. Depth 3 puts the list above the window's 2.
ScrollLayer* PopupLayer::addList(const Rect& rect, int type) {
    if (!window) return nullptr;
    const Vec2 origin = window->boundingBox().origin;
    RefPtr<ScrollLayer> list = ScrollLayer::scrollViewWithRect(Rect(origin + rect.origin, rect.size), type);
    if (!list) return nullptr;
    scrollList = list.get();
    addChild(list, 3);
    return scrollList;
}

// Runs from init and again from turnInto, so it resets the state a former kind may have left.
void PopupLayer::initVar() {
    DataManager* dm = DataManager::getInstance();
    m_closed = false;
    // In the tutorial the layer takes no touches of its own, so lists cannot be dragged.
    setTouchEnabled(!dm->tutorialActive);

    if (RefPtr<ColorLayer> dim = ColorLayer::create(Color4B{0, 0, 0, 128})) {
        dim->setScale(3);
        dimmer = dim.get();
        addChild(dim, 0);
    }
    swallowNextTap = false;
    forQuestPick = false;
    errorShown = 0;
    dm->popupOpen = 1;

    RefPtr<MenuItemImage> close =
        MenuItemImage::create("close_up.png", "close_down.png", [this](Ref* sender) { buttonTouch(sender); });
    if (close) {
        close->setTag(kPopupCloseTag);
        close->setPosition(kCloseButton);
    }
    // This local reference keeps the menu alive while the content is built. A builder may give the
    // menu a parent itself; the test further down adds it to the window only if none did.
    RefPtr<Menu> menu = Menu::create({close.get()});
    closeMenu = menu.get();

    switch (kind) {
    case 1: QuestListPopup::build(*this); break;
    case 2: ShowPopup::build(*this); break;
    case 4: ThemePopup::build(*this); break;
    case 5: ModelPopup::buildSelect(*this); break;
    case 6: PurchaseOfferPopup::build(*this); break;
    case 12: ModelPopup::buildScout(*this); break;
    case 13: LevelUpPopup::build(*this); break;
    case 22: SoundOptionsPopup::build(*this); break;
    case 14:
    case 15:
    case 16:
    case 17:
    case 18:
    case 19:
    case 21:
    case 23: MessagePopup::build(*this); break;
    default: break;
    }

    // Moves the reference out of the member, so it is released when this function ends and the
    // tree alone owns the window.
    RefPtr<Sprite> newWindow = std::move(m_newWindow);
    // Kind 13 skips the shared window placement, and a kind without a case above has no window to
    // place.
    if (kind == 13 || !window) return;
    window->setTag(kPopupWindowTag);
    window->setPosition(centre());
    addChild(window, 2);
    if (closeMenu) {
        closeMenu->setPosition(0, 0);
        // The tutorial presses the buttons itself, except in the sound options.
        if (dm->tutorialActive && kind != 22) closeMenu->setEnabled(false);
        if (!closeMenu->getParent()) window->addChild(closeMenu, 10);
    }
    // Lowered again in closePopup; the two must stay paired.
    if (kind == 22) dm->tutorialTouchBlocked = 1;
}

// The guards run before the click sound, so an ignored press is silent. An open reward blocks
// presses except while the rate prompt is pending.
void PopupLayer::buttonTouch(Ref* sender) {
    DataManager* dm = DataManager::getInstance();
    // A branch may close the popup; it lives until the press is handled.
    RefPtr<PopupLayer> keep(this);
    if (dm->levelUpShown) return;
    // Eats exactly one press: the flag is reset as it is used.
    if (swallowNextTap) {
        swallowNextTap = false;
        return;
    }
    if (dm->purchasePopupOpen) return;
    if (dm->rewardOpen && !dm->ratePromptPending) return;
    playButtonSound();

    const auto* node = dynamic_cast<const Node*>(sender);
    const int tag = node ? node->getTag() : kNodeTagInvalid;
    // Kinds without a branch here, such as 1, 2 and 22, get nothing from this dispatcher but the
    // close tag.
    switch (kind) {
    case 4: ThemePopup::button(*this, tag); break;
    case 5:
    case 12: ModelPopup::button(*this, tag); break;
    case 6:
        if (tag == kPopupOkTag) PurchaseOkClicked();
        break;
    case 14:
    case 15:
    case 16:
    case 17:
    case 18:
    case 19:
    case 21:
    case 23: MessagePopup::button(*this, tag); break;
    default: break;
    }
    // The tag was read before the branch ran, so the close tag still closes whatever the branch
    // did.
    if (tag == kPopupCloseTag) {
        dm->attendFromPopup = 0;
        closePopup();
    }
}

void PopupLayer::closePopup() {
    // Several branches end in a close and the close tag closes again: only the first counts.
    if (m_closed) return;
    m_closed = true;
    // `kind` is read after removeFromParent, which may drop the last outside reference.
    RefPtr<PopupLayer> keep(this);
    DataManager* dm = DataManager::getInstance();
    if (kind == 13) playButtonSound();
    const bool showInTutorial = dm->currentRoom == kRoomFashionShow && dm->tutorialActive;
    // The sound menu comes back only in the rooms from office to fashion show, and stays off in a
    // show played by the tutorial.
    if (dm->currentRoom >= kRoomOffice && dm->currentRoom <= kRoomFashionShow && !showInTutorial) {
        if (Room* room = runningRoom()) room->soundMenuEnabled(true);
    }
    removeFromParent(true);
    // Tests the tutorial step alone, so closing a popup of any kind at stage 5, step 0 sets the
    // flag.
    if (dm->tutorialStage == 5 && dm->tutorialSubStep == 0) dm->tutorialPhotoSaved = 1;
    if (kind == 22) dm->tutorialTouchBlocked = 0;
    // While this is set buttonTouch drops each press, so it has to be cleared for later popups to
    // respond.
    dm->levelUpShown = 0;
}

void PopupLayer::effectSoundEvent() { SoundOptionsPopup::toggleEffects(*this); }
void PopupLayer::bgSoundEvent() { SoundOptionsPopup::toggleMusic(*this); }
void PopupLayer::PurchaseOkClicked() { PurchaseOfferPopup::purchase(*this); }
void PopupLayer::modelAppearaceEffect() { LevelUpPopup::modelAppearaceEffect(*this); }
void PopupLayer::callBackModel() { LevelUpPopup::callBackModel(*this); }
void PopupLayer::levelUpModelOpenEffect() { LevelUpPopup::levelUpModelOpenEffect(*this); }

void PopupLayer::QuestListGoButtonClicked(Ref* sender) {
    // goButton may turn this popup into another or close it, so it is held until the call returns.
    RefPtr<PopupLayer> keep(this);
    const auto* node = dynamic_cast<const Node*>(sender);
    if (node) QuestListPopup::goButton(*this, node->getTag());
}

void PopupLayer::ModelAccessError() { QuestListPopup::modelAccessError(*this); }

RefPtr<Sprite> PopupLayer::createModelUpperBody(int model, int variant) {
    return QuestListPopup::createModelUpperBody(model, variant);
}

void PopupLayer::rewardNumberSetting(int coins, int experience, Node* box) {
    QuestListPopup::rewardNumberSetting(coins, experience, box);
}

void PopupLayer::attendFashionShow() {
    // Set before turnInto, because the new content is built inside that call.
    DataManager::getInstance()->attendFromPopup = 1;
    turnInto(2);
}

void PopupLayer::ModelPopupAccess() {
    DataManager* dm = DataManager::getInstance();
    // forQuestPick must be read before turnInto, whose initVar clears it. A pick for a quest gives
    // 0, any other way in gives 1.
    dm->attendFromPopup = forQuestPick ? 0 : 1;
    forQuestPick = false;
    turnInto(12);
}

// Reuses the same layer, so the live count and the layer's tag stay as they are.
void PopupLayer::turnInto(int newKind) {
    RefPtr<PopupLayer> keep(this);
    playButtonSound();
    removeAllChildren(true);
    // Removing the children may free the nodes these plain pointers name. A new pointer field that
    // refers to a popup child needs clearing here too, or the next kind would find it stale.
    window = nullptr;
    closeMenu = nullptr;
    dimmer = nullptr;
    scrollList = nullptr;
    levelUpContent = nullptr;
    unlockContainer = nullptr;
    rays = nullptr;
    offerThumb = nullptr;
    themeHighlight = nullptr;
    cards.fill(nullptr);
    kind = newKind;
    initVar();
    // Any movement still running is stopped first, so it cannot pull against the new entrance from
    // 100 below.
    stopAllActions();
    setPosition(0, -100);
    runAction(popupAction());
}

void PopupLayer::ChangeModelLayer() { ModelPopup::changeModelLayer(*this); }
void PopupLayer::replaceScrollLayer(int model) { ModelPopup::replaceScrollLayer(*this, model); }

void PopupLayer::attendButton(Ref*) {
    RefPtr<PopupLayer> keep(this);
    ShowPopup::attend(*this);
}

void PopupLayer::moveThemeHighlight(int theme) { ShowPopup::moveHighlight(*this, theme); }

Room* PopupLayer::getOfficeRoom() const { return roomWithTag(kOfficeTag); }
Room* PopupLayer::getMakeupRoom() const { return roomWithTag(kMakeupRoomTag); }
Room* PopupLayer::getHairRoom() const { return roomWithTag(kHairRoomTag); }
Room* PopupLayer::getDressRoom() const { return roomWithTag(kDressRoomTag); }
Room* PopupLayer::getFashionShow() const { return roomWithTag(kFashionShowTag); }

Node* PopupLayer::getModelLayer() const {
    Node* room = roomNode(kMakeupRoomTag);
    return room ? room->getChildByTag(kModelLayerTag) : nullptr;
}

Node* PopupLayer::getMakeupLayer() const {
    Node* room = roomNode(kMakeupRoomTag);
    return room ? room->getChildByTag(kMakeupPickerTag) : nullptr;
}

bool PopupLayer::isListKind() const { return kind == 1 || kind == 4 || kind == 5 || kind == 12; }

// A purchase window or a reward on top takes the list out of play, even in the middle of a drag.
bool PopupLayer::listTakesTouches() const {
    const DataManager* dm = DataManager::getInstance();
    return isListKind() && scrollList && !dm->purchasePopupOpen && !dm->rewardOpen;
}

bool PopupLayer::onTouchBegan(Touch* touch) {
    if (listTakesTouches()) {
        // The list is a child of this layer, so the finger is converted to the layer's space to
        // match the list's bounding box.
        const Vec2 p = convertTouchToNodeSpace(touch);
        if (scrollList->boundingBox().containsPoint(p)) scrollList->touchBegan(p);
    }
    // Nothing below a popup hears a finger while it is open.
    return true;
}

void PopupLayer::onTouchMoved(Touch* touch) {
    if (!listTakesTouches()) return;
    const Vec2 p = convertTouchToNodeSpace(touch);
    if (scrollList->boundingBox().containsPoint(p)) {
        scrollList->touchMoved(p, convertToNodeSpace(touch->getPreviousLocation()));
    } else {
        // A finger that slides off the list ends the drag there, without waiting for it to lift.
        scrollList->touchEnded(p);
    }
}

// Lifting and cancelling share this, so a touch the system takes away does not leave the list in a
// drag.
void PopupLayer::endListDrag(Touch* touch) {
    if (!listTakesTouches()) return;
    scrollList->touchEnded(convertTouchToNodeSpace(touch));
}

void PopupLayer::onTouchEnded(Touch* touch) { endListDrag(touch); }
void PopupLayer::onTouchCancelled(Touch* touch) { endListDrag(touch); }
