/*
 * Carries one purchase from question to payment. init copies the price, balances and fame level
 * into fields, builds the window and picks its wording and buttons. A press reaches buttonTouch,
 * which either closes the popup or lets isBuyItem check the copies before buyItem marks the goods,
 * charges DataManager and updates the picker, model and counters. Label and buttons are swapped in
 * place, so the same window serves as question, refusal and receipt. The purchasePopupOpen flag is
 * raised in init and dropped in the destructor; PopupLayer ignores its own buttons and list drags
 * while it is set.
 */
#include "office/PopUpInApp.h"

#include <initializer_list>

#include "common/ButtonGuard.h"
#include "common/GameTags.h"
#include "common/PickerChoice.h"
#include "common/Room.h"
#include "common/SpriteHelpers.h"
#include "common/TopBar.h"
#include "engine/Director.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "model/ModelLayer.h"
#include "office/PopupLayer.h"
#include "store/DataManager.h"
#include "store/StringTotal.h"

using namespace engine;

namespace {

// The makeup stick's depth; the makeup picker lowers it under the popup while one is open.
constexpr int kStickZ = 10;
// Button positions are in the window's space, because replaceButton puts the menu at the window's
// 0,0.
constexpr Vec2 kConfirmAt{195.5f, 32.5f};
constexpr Vec2 kBackAt{84.5f, 32.5f};
constexpr float kButtonY = 32.5f;

Node* sceneChild(int tag) {
    Scene* scene = Director::getInstance()->getRunningScene();
    return scene ? scene->getChildByTag(tag) : nullptr;
}

// Which room a kind's picker belongs to.
int roomOfKind(int kind) {
    // Kinds 0, 1 and 2 have a room each; any other kind, such as 7, falls through to the dress
    // room.
    if (kind == 0) return kOfficeTag;
    if (kind == 1) return kMakeupRoomTag;
    if (kind == 2) return kHairRoomTag;
    return kDressRoomTag;
}

// The slots whose remembered choice a purchase through this kind's picker refreshes.
bool kindRemembers(int kind, ModelSprite slot) {
    using S = ModelSprite;
    auto any = [slot](std::initializer_list<S> slots) {
        for (S s : slots) {
            if (s == slot) return true;
        }
        return false;
    };
    // A slot that does not belong to the kind gives false: kind 3 with Shoes remembers nothing.
    // Kind 1 has no case because refreshRoom returns before asking about it.
    switch (kind) {
    case 2: return slot == S::Hair;
    case 3: return any({S::Dress, S::Upperclo, S::Downclo});
    case 4: return any({S::Earring, S::Necklace, S::Bracelet});
    case 5: return slot == S::Mask;
    case 6: return any({S::Shoes, S::Socks});
    case 7: return slot == S::Glasses;
    case 8: return any({S::Crown, S::Veil});
    case 9: return slot == S::Bag;
    case 10: return any({S::Bouquet, S::Glove});
    default: return false;
    }
}

// The tag is the one the frame carries as a child of the picker, so the old frame can be found and
// removed; the type goes to selectLine.
struct Highlight {
    int tag;
    int type;
};
// The selection frame a picker row keeps, by the store's `purchaseHighlight` (0..5).
constexpr Highlight kHighlights[6] = {{9830, 1}, {9830, 1}, {9873, 1}, {9830, 2}, {9873, 2}, {38427, 2}};

// Replaces only the first %d, as plain text: "Level %d" with 7 becomes "Level 7". Text without the
// mark comes back unchanged.
std::string withNumber(std::string text, int value) {
    const size_t at = text.find("%d");
    if (at != std::string::npos) text.replace(at, 2, std::to_string(value));
    return text;
}

// Reads the store's live balances, not the copies in the popup, so it must run after addCoin and
// addDia to show the new amounts.
void redrawCounters(Room* room) {
    if (!room) return;
    const DataManager* dm = DataManager::getInstance();
    NumberSetting(dm->coins, room->statusBar().coinCounter);
    NumberSetting(dm->diamonds, room->statusBar().diamondCounter);
}

} // namespace

RefPtr<PopUpInApp> PopUpInApp::create(int index, int kind, Vec2 position) {
    return createAndInit<PopUpInApp>(index, kind, position);
}

// The flag falls when the last reference goes, not at the moment of closing, so the `keep`
// pointers in the handlers hold it up until the press is fully handled.
PopUpInApp::~PopUpInApp() {
    removeAllChildren(true);
    DataManager::getInstance()->purchasePopupOpen = 0;
}

bool PopUpInApp::init(int itemIndex, int itemKind, Vec2 at) {
    if (!Layer::init()) return false;
    DataManager* dm = DataManager::getInstance();
    kind = itemKind;
    index = itemIndex;
    position = at;
    if (kind == 0) {
        // The index is checked against the table its kind uses before a reference into that table
        // is taken; out of range makes init fail.
        if (index < 0 || index >= kModelCount) return false;
        const ModelRecord& m = dm->models[index];
        coinPrice = m.coinPrice;
        diamondPrice = m.diamondPrice;
        requiredLevel = m.requiredLevel;
    } else {
        if (index < 0 || index >= kItemCount) return false;
        const ItemRecord& item = dm->items[index];
        coinPrice = item.coinPrice;
        diamondPrice = item.diamondPrice;
        // Items carry no level of their own; 0 lets the level tests here and in isBuyItem pass for
        // any fame level from 0 up.
        requiredLevel = 0;
    }
    // isBuyItem compares these copies with the price, while buyItem charges the store itself.
    coins = dm->coins;
    diamonds = dm->diamonds;
    level = dm->fameLevel;

    setTag(kPurchasePopupTag);
    dm->purchasePopupOpen = 1;
    setTouchEnabled(true);
    setPosition(position);
    if (RefPtr<ColorLayer> dim = ColorLayer::create(Color4B{0, 0, 0, 128})) {
        dim->setScale(3);
        dimmer = dim.get();
        addChild(dim, 0);
    }
    RefPtr<Sprite> panel = Sprite::create("pop_window_0.png");
    if (!panel) return true;
    // A borrowed pointer, like buttonMenu, label and dimmer: the node tree owns the sprite once it
    // is added. The panel is given no position of its own, so the layer's position above is what
    // places the window.
    window = panel.get();
    addChild(panel, 10);
    const Size size = window->getContentSize();

    std::string text;
    int tag = kPurchaseConfirmTag;
    // With fame level 3 and a required level of 5, entry 504 is shown with 5 filled in, and the
    // lone close button leaves no way from this window to buyItem.
    if (level < requiredLevel) {
        text = withNumber(stringType(504), requiredLevel);
        tag = kPurchaseCloseTag;
    } else {
        text = stringType(dm->currentRoom == kRoomOffice ? 586 : 503);
    }
    if (RefPtr<Label> l = Label::create(text, "Verdana", 14, Size{}, TextAlignment::Center)) {
        l->setColor(Color3B::black());
        l->setPosition(size.width / 2, size.height / 2 + 18);
        label = l.get();
        window->addChild(l, 10);
    }
    replaceButton(tag);
    return true;
}

bool PopUpInApp::onTouchBegan(Touch*) {
    // The window is modal; its buttons are a menu and hear the finger first.
    return true;
}

// Builds the button row afresh. The close tag gives one centred button; any other tag gives a
// confirm button carrying that tag, with a back button beside it. The old menu goes first, so two
// rows never overlap.
void PopUpInApp::replaceButton(int tag) {
    if (!window) return;
    const bool tutorial = DataManager::getInstance()->tutorialActive != 0;
    if (buttonMenu) {
        buttonMenu->removeFromParent(true);
        buttonMenu = nullptr;
    }
    auto handler = [this](Ref* sender) { buttonTouch(sender); };
    RefPtr<MenuItemImage> confirm = MenuItemImage::create(stringType(618), stringType(619), handler);
    RefPtr<MenuItemImage> back;
    if (confirm) {
        confirm->setTag(tag);
        confirm->setPosition(kConfirmAt);
    }
    // The lone button uses the same images as confirm; only its tag makes it close.
    if (tag == kPurchaseCloseTag) {
        if (confirm) confirm->setPosition(window->getContentSize().width / 2, kButtonY);
    } else {
        back = MenuItemImage::create(stringType(608), stringType(609), handler);
        if (back) {
            back->setTag(kPurchaseBackTag);
            back->setPosition(kBackAt);
            if (tutorial) back->setOpacity(100);
        }
    }
    RefPtr<Menu> menu = back ? Menu::create({back.get(), confirm.get()}) : Menu::create({confirm.get()});
    if (!menu) return;
    menu->setPosition(0, 0);
    // The tutorial presses the buttons itself.
    menu->setEnabled(!tutorial);
    buttonMenu = menu.get();
    window->addChild(menu, 10);
}

// The buttons are rebuilt even when there is no label, so the new tag takes effect either way.
void PopUpInApp::changeLabel(const std::string& text, int tag) {
    if (label) {
        label->setString(text);
        label->setTag(tag);
    }
    replaceButton(tag);
}

void PopUpInApp::buttonTouch(Ref* sender) {
    // Closing may drop the parent's reference, which can be the last one; this keeps the popup
    // alive until the handler returns.
    RefPtr<PopUpInApp> keep(this);
    const auto* node = dynamic_cast<const Node*>(sender);
    const int tag = node ? node->getTag() : kNodeTagInvalid;
    if (tag == kPurchaseCloseTag || tag == kPurchaseBackTag) {
        playButtonSound();
        // Kind 1 comes from the makeup picker, which lowered the stick. The receipt's close button
        // passes through here too, so the stick returns to its depth after a purchase as well as
        // after a refusal.
        if (kind == 1) {
            if (Node* room = getMakeupRoom()) {
                if (Node* stick = room->getChildByTag(kMakeupStickTag)) room->reorderChild(stick, kStickZ);
            }
        }
        removeFromParent(true);
    } else if (tag == kPurchaseConfirmTag) {
        if (isBuyItem()) buyItem();
    }
}

// A balance equal to the price is enough. With 50 coins against 80 and 0 diamonds against 2, the
// notice names both; with enough coins it names diamonds alone.
bool PopUpInApp::isBuyItem() {
    const char* notice = nullptr;
    if (coins < coinPrice) {
        notice = shortfallText(diamonds < diamondPrice ? Shortfall::CoinsAndDiamonds : Shortfall::Coins);
    } else if (diamonds < diamondPrice) {
        notice = shortfallText(Shortfall::Diamonds);
    }
    if (notice) {
        playEffect("alert.mp3");
        // The notice keeps one button, which closes: nothing here can buy any more.
        changeLabel(notice, kPurchaseCloseTag);
        return false;
    }
    // No notice is needed for a low level: init has already shown that text with a close button
    // only.
    return level >= requiredLevel;
}

// Does no checking of its own, so it must follow a true isBuyItem. addCoin and addDia take a
// change, hence the negated prices.
void PopUpInApp::buyItem() {
    RefPtr<PopUpInApp> keep(this);
    DataManager* dm = DataManager::getInstance();
    if (kind == 0) {
        dm->models[index].hired = 1;
        // In the tutorial a hire ends with the receipt in this window; otherwise the list in the
        // parent popup is refreshed and the window closes at once.
        if (dm->tutorialActive) {
            dm->addCoin(-coinPrice);
            dm->addDia(-diamondPrice);
            replaceOkPopup(stringType(525));
            return;
        }
        if (auto* popup = dynamic_cast<PopupLayer*>(getParent())) popup->replaceScrollLayer(index);
        dm->addCoin(-coinPrice);
        dm->addDia(-diamondPrice);
        redrawCounters(roomWithTag(kOfficeTag));
        removeFromParent(true);
        return;
    }
    dm->items[index].state = kItemOwned;
    ItemPriceID(index, dm->purchaseThumb);
    Node* picker = getParent();
    const int highlight = dm->purchaseHighlight;
    // The range test guards the index into kHighlights. In fitting mode no frame is moved.
    if (!dm->fittingMode && highlight >= 0 && highlight <= 5 && picker && dm->purchaseThumb) {
        const Highlight h = kHighlights[highlight];
        Sprite* thumb = dm->purchaseThumb;
        Vec2 at = thumb->getPosition();
        if (thumb->getParent() && thumb->getParent() != picker) {
            // The thumb's position is in its own parent's space, but the frame is added to the
            // picker. A thumb at (20, 30) in an unscaled row at (100, 50) of the picker gives
            // (120, 80).
            at = picker->convertToNodeSpace(thumb->getParent()->convertToWorldSpace(at));
        }
        picker->removeChildByTag(h.tag, true);
        if (RefPtr<Sprite> frame = selectLine(at, h.type)) picker->addChild(frame, 10, h.tag);
    }
    dm->addCoin(-coinPrice);
    dm->addDia(-diamondPrice);
    // Comes after the charges, because it ends in refreshRoom, which redraws the counters from the
    // store.
    replaceOkPopup(stringType(525));
}

void PopUpInApp::replaceOkPopup(const std::string& text) {
    playButtonSound();
    if (buttonMenu) {
        buttonMenu->removeFromParent(true);
        buttonMenu = nullptr;
    }
    if (label) label->setString(text);
    replaceButton(kPurchaseCloseTag);
    refreshRoom();
}

// Hiring needs only the counters. For an item, the model on stage also puts it on, and the choice
// is remembered when the slot belongs to the kind.
void PopUpInApp::refreshRoom() {
    DataManager* dm = DataManager::getInstance();
    const int tag = roomOfKind(kind);
    redrawCounters(roomWithTag(tag));
    if (kind == 0) return;
    Node* room = sceneChild(tag);
    auto* model = room ? dynamic_cast<ModelLayer*>(room->getChildByTag(kModelLayerTag)) : nullptr;
    // The hair kind ignores the stored part and always dresses the Hair slot.
    const auto part = kind == 2 ? ModelSprite::Hair : static_cast<ModelSprite>(dm->purchaseItemPart);
    if (model) model->setMakeup(part, dm->purchaseItem);
    if (kind == 1 || !kindRemembers(kind, part)) return;
    if (dm->fittingMode) {
        // A negative entry means the slot has no place in slotTheme, so nothing is written.
        const int entry = ModelLayer::slotThemeIndex(part);
        if (entry >= 0) dm->slotTheme[entry] = dm->currentTheme;
    }
    // Works only while the popup still hangs on its picker; a parent that is not a PickerChoice is
    // skipped.
    if (auto* picker = dynamic_cast<PickerChoice*>(getParent())) picker->rememberChoice(part, dm->purchaseItem);
}

void PopUpInApp::closePopup() { removeFromParent(true); }

Node* PopUpInApp::getMakeupRoom() const { return sceneChild(kMakeupRoomTag); }
Node* PopUpInApp::getDressRoom() const { return sceneChild(kDressRoomTag); }
