/*
 * Fills the two model lists with cards and acts on their buttons. A card's button carries the
 * model number as its tag, so button() uses the tag directly as an index into the store's models,
 * after a range check. Picking a hired model in the scout saves the choice, redraws the preview
 * and the office's model, and may then show a reward or go on to the makeup room; picking one not
 * yet hired opens a purchase offer. replaceScrollLayer() turns such a card into a hired one in
 * place, relying on the tags buildScoutCard() gave its parts.
 */
#include "office/ModelPopup.h"

#include <string>

#include "common/Destination.h"
#include "common/GameTags.h"
#include "common/Room.h"
#include "common/SpriteHelpers.h"
#include "engine/Label.h"
#include "engine/LabelAtlas.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "model/ModelLayer.h"
#include "office/Office.h"
#include "office/PopUpInApp.h"
#include "office/PopupLayer.h"
#include "office/ScrollLayer.h"
#include "shell/SceneFactory.h"
#include "store/DataManager.h"
#include "store/StringTotal.h"

using namespace engine;

namespace {

constexpr const char* kWho = "PopupLayer";
constexpr Vec2 kCardButton{62, 25.5f};
constexpr Vec2 kPreviewAt{76.5f, 120.5f};
constexpr float kPreviewScale = 0.2f;
const Color3B kSilhouette{94, 164, 235};
// Unreachable models are shown faded when the fame level already allows them.
constexpr uint8_t kWithinReachOpacity = 100;
constexpr int kModelNameEntry = 548;
const Color3B kNameColour{103, 40, 80};

std::string portraitName(int model) { return "pop_model_sub_" + std::to_string(model) + ".png"; }

RefPtr<LabelAtlas> numberLabel(int value, Vec2 at) {
    RefPtr<LabelAtlas> label =
        LabelAtlas::create(std::to_string(value), kDigitAtlas, kDigitCellWidth, kDigitCellHeight, '0');
    if (label) label->setPosition(at);
    return label;
}

// The select or buy button of a card, in a menu tagged with the model.
void addCardButton(PopupLayer& popup, Sprite* card, int model, bool hired, int z) {
    // The first entry of each pair is the button's normal image and the second its pressed one; a
    // hired model gets 635 and 634, the others 633 and 632.
    const int up = hired ? 635 : 633;
    const int down = hired ? 634 : 632;
    RefPtr<MenuItemImage> item = popup.textButton(up, down, model, kCardButton);
    if (!item) return;
    if (RefPtr<Menu> menu = Menu::create({item.get()})) {
        // With the menu at the card's origin, kCardButton is a position in the card's own
        // coordinates.
        menu->setPosition(0, 0);
        // The tutorial presses them itself.
        menu->setEnabled(!DataManager::getInstance()->tutorialActive);
        // The menu carries the model as its tag so that replaceScrollLayer() can find and remove
        // it.
        card->addChild(menu, z, model);
    }
}

void addPortrait(Sprite* card, int model, int z) {
    if (RefPtr<Sprite> portrait = Sprite::create(portraitName(model))) {
        const Size size = card->getContentSize();
        portrait->setPosition(size.width / 2, size.height / 2);
        card->addChild(portrait, z);
    }
}

// Null when no room has the office tag or the room found is not an Office, so callers test it.
Office* office() { return dynamic_cast<Office*>(roomWithTag(kOfficeTag)); }

// A completed hire or selection quest is shown by the office at once.
bool rewardInOffice(int model) {
    DataManager* dm = DataManager::getInstance();
    // Runs before pendingReward is read, and a false result ends the matter. A true result is
    // returned even when there is no office to show the reward, so callers still skip their
    // follow-up steps.
    if (!dm->questCheck(model)) return false;
    if (Office* o = office()) o->reward(dm->pendingReward);
    return true;
}

// Builds the scout card of one model at place k of the list. The model number sets tags, texts and
// images, while k sets only the horizontal position; the two differ after the hidden model.
void buildScoutCard(PopupLayer& popup, ScrollLayer* list, int model, int k) {
    DataManager* dm = DataManager::getInstance();
    RefPtr<Sprite> card = Sprite::create("pop_model_sub.png");
    if (!card) return;
    const Size size = card->getContentSize();
    card->setAnchorPoint({0, 0});
    // Cards are anchored at their lower left corner, with a gap of 3 between them and a margin of
    // 5. A card 125 wide at place 2 starts at 128 * 2 + 5 = 261.
    card->setPosition((size.width + 3) * float(k) + 5, 0);
    card->setTag(model);
    list->contentLayer->addChild(card);
    // Kept so that replaceScrollLayer() can reach the card by model; the list's content layer owns
    // it.
    popup.cards[model] = card.get();

    if (RefPtr<Label> name = Label::create(stringType(kModelNameEntry + model), "Verdana", 12)) {
        name->setPosition(34, 181.5f);
        name->setScale(0.75f);
        // Dark on the card's pale name plate.
        name->setColor(kNameColour);
        card->addChild(name, 20);
    }
    const ModelRecord& record = dm->models[model];
    // A hired model needs no price or level, so her card ends here.
    if (record.hired) {
        addPortrait(card, model, 0);
        addCardButton(popup, card, model, true, 0);
        return;
    }
    if (RefPtr<Sprite> portrait = Sprite::create(portraitName(model))) {
        portrait->setPosition(size.width / 2, size.height / 2);
        // With a required level of 5, fame level 3 shows a flat blue silhouette and fame level 5
        // the faded portrait. Only the silhouette gets a tag; the faded portrait stays on the card
        // and is covered by the full one after a hire.
        if (dm->fameLevel < record.requiredLevel) {
            if (RefPtr<Sprite> silhouette = changeSpriteColor(portrait, kSilhouette)) {
                silhouette->setPosition(size.width / 2, size.height / 2);
                card->addChild(silhouette, 0, model + kCardSilhouetteTag);
            }
        } else {
            portrait->setOpacity(kWithinReachOpacity);
            card->addChild(portrait);
        }
    }
    addCardButton(popup, card, model, false, 0);

    struct Price {
        int32_t amount;
        const char* icon;
        int iconTag;
        int priceTag;
    };
    // Each tag is the model number plus a fixed offset, so the coin price of model 4 has tag 927.
    // The order here is also the stacking order, from the bottom up.
    const Price prices[] = {{record.coinPrice, "pop_sub_coin.png", kCardCoinIconTag, kCardCoinPriceTag},
                            {record.diamondPrice, "pop_sub_dia.png", kCardDiamondIconTag, kCardDiamondPriceTag}};
    float iconY = 48.5f;
    for (const Price& p : prices) {
        // A price of zero takes no row. With both prices the coins stand at 48.5 and the diamonds
        // at 64.5; with diamonds alone they take the lower row at 48.5.
        if (p.amount == 0) continue;
        const Vec2 at{19.5f, iconY};
        if (RefPtr<Sprite> icon = Sprite::create(p.icon)) {
            icon->setPosition(at);
            card->addChild(icon, 1, model + p.iconTag);
        }
        if (RefPtr<LabelAtlas> price = numberLabel(p.amount, {at.x + 7, at.y - 5})) {
            card->addChild(price, 1, model + p.priceTag);
        }
        // A diamond price stands above a coin price.
        iconY += 16;
    }
    if (record.requiredLevel != 0 && record.requiredLevel > dm->fameLevel) {
        const Vec2 at{80, 48.5f};
        if (RefPtr<Sprite> icon = Sprite::create("pop_sub_level.png")) {
            icon->setPosition(at);
            card->addChild(icon, 1);
        }
        if (RefPtr<LabelAtlas> level = numberLabel(record.requiredLevel, {at.x + 9, at.y - 5})) {
            card->addChild(level, 1);
        }
    }
}

} // namespace

void ModelPopup::buildScout(PopupLayer& popup) {
    DataManager* dm = DataManager::getInstance();
    Sprite* window = popup.makeWindow("pop_model_.png");
    if (!window) return;
    if (RefPtr<Sprite> title = Sprite::create(stringType(620))) {
        title->setPosition(228.5f, 252.5f);
        window->addChild(title, 1);
    }
    // -1 means that no model has been chosen yet, so there is nothing to preview.
    if (dm->currentModel != -1) changeModelLayer(popup);

    ScrollLayer* list = popup.addList(Rect(145, 23, 295, 200), 0);
    if (!list) return;
    float cardWidth = 0;
    for (int m = 0; m < kModelCount; ++m) {
        if (m == kHiddenModel) continue;
        // Closes the gap left by the hidden model: model 18 keeps place 18 and model 20 takes
        // place 19.
        buildScoutCard(popup, list, m, m < kHiddenModel ? m : m - 1);
        if (popup.cards[m]) cardWidth = popup.cards[m]->getContentSize().width;
    }
    // The width is laid out for 23 places, not for the number of cards that were actually created.
    // Cards 125 wide give 128 * 23 + 5 = 2949.
    list->setContentLayerSize({(cardWidth + 3) * 23 + 5, 200});
    if (dm->restoreQuestListPage) {
        // By her card's place in the list: the models after 19 stand one card further left.
        const int m = dm->questModel;
        // Scrolls by 128 for each place, which fits a card 125 wide plus the gap of 3. Quest model
        // 21 stands at place 20, so the content moves to -2560.
        list->contentLayer->setPosition(-128.0f * float(m > kHiddenModel ? m - 1 : m), 0);
        dm->restoreQuestListPage = 0;
    }
}

void ModelPopup::buildSelect(PopupLayer& popup) {
    DataManager* dm = DataManager::getInstance();
    Sprite* window = popup.makeListWindow("pop_modelselect_.png", 636);
    if (!window) return;
    ScrollLayer* list = popup.addList(Rect(27, 33, 424, 200), 0);
    if (!list) return;
    int k = 0;
    for (int m = 0; m < kModelCount; ++m) {
        if (m == kHiddenModel || !dm->models[m].hired) continue;
        RefPtr<Sprite> card = Sprite::create("pop_modelselect_sub.png");
        if (!card) continue;
        const Size size = card->getContentSize();
        card->setAnchorPoint({0, 0});
        card->setPosition((size.width + 3) * float(k) + 5, 0);
        card->setTag(m);
        list->contentLayer->addChild(card);
        addPortrait(card, m, 0);
        addCardButton(popup, card, m, true, 0);
        // Counted only after a card was added, so skipped models leave no empty place.
        ++k;
    }
    float width = 0;
    if (RefPtr<Sprite> scoutCard = Sprite::create("pop_model_sub.png")) width = scoutCard->getContentSize().width;
    list->setContentLayerSize({(width + 3) * float(k) + 5, 200});
}

void ModelPopup::button(PopupLayer& popup, int tag) {
    DataManager* dm = DataManager::getInstance();
    if (popup.kind == 5) {
        if (tag == kPopupCloseTag) {
            // The window, menu and list are children of the popup and go with this call, so the
            // plain pointers to them are cleared before the scene is replaced.
            popup.removeAllChildren(true);
            popup.window = nullptr;
            popup.closeMenu = nullptr;
            popup.scrollList = nullptr;
            SceneFactory::replace(SceneId::Office);
        } else if (tag >= 0 && tag < kModelCount) {
            // Closed as every popup closes, so the room's sound button answers again.
            popup.closePopup();
            // Set before the rebuild, because createModel() takes no argument and works from the
            // store.
            dm->currentModel = tag;
            if (Room* room = runningRoom()) room->createModel();
        }
        return;
    }
    if (tag == kPopupCloseTag) {
        dm->attendFromPopup = 0;
        popup.closePopup();
        return;
    }
    // Other tags end here, before the tag is used as an index.
    if (tag < 0 || tag >= kModelCount) return;
    if (!dm->models[tag].hired) {
        const Vec2 centre = popup.window ? popup.window->getPosition() : popup.centre();
        if (RefPtr<PopUpInApp> offer = PopUpInApp::create(tag, 0, centre)) {
            // The popup below already dims the scene.
            if (offer->dimmer) {
                // Both steps belong together: the node is removed and the offer's pointer to it is
                // cleared, so nothing refers to a removed node.
                offer->dimmer->removeFromParent(true);
                offer->dimmer = nullptr;
            }
            popup.addChild(offer, 100);
        }
        return;
    }
    dm->currentModel = tag;
    // Kept at once: a top model chosen is the player's choice even if nothing else is saved.
    dm->saveAppData();
    changeModelLayer(popup);
    if (Office* o = office()) o->createModelLayer();
    // A reward takes precedence over going to the makeup room. attendFromPopup then stays set,
    // until a later pick of the quest's model or the close button clears it.
    if (rewardInOffice(tag)) return;
    if (dm->attendFromPopup && tag == dm->questModel) {
        popup.swallowNextTap = true;
        dm->attendFromPopup = 0;
        // The makeup room is entered for the quest, not as the free fitting that the office starts
        // with fittingMode at 1.
        dm->fittingMode = 0;
        dm->standardLook = 0;
        SceneFactory::crossFadeTo(SceneId::MakeupRoom, 0.5f);
    }
}

void ModelPopup::changeModelLayer(PopupLayer& popup) {
    Sprite* window = popup.window;
    if (!window) return;
    // The old preview goes first, or each new choice would stack another one on the window. On the
    // first call there is none to remove.
    window->removeChildByTag(kModelPreviewTag, true);
    RefPtr<ModelLayer> preview = ModelLayer::create();
    if (!preview) return;
    preview->setPosition(kPreviewAt);
    preview->setScale(kPreviewScale);
    preview->setTag(kModelPreviewTag);
    window->addChild(preview, 1);
}

void ModelPopup::replaceScrollLayer(PopupLayer& popup, int model) {
    DataManager* dm = DataManager::getInstance();
    if (model < 0 || model >= kModelCount) return;
    if (Sprite* card = popup.cards[model]) {
        // The old menu must go before the new one is added: both carry the model as their tag, and
        // the removal could otherwise take the new one.
        card->removeChildByTag(model, true);
        addCardButton(popup, card, model, true, 4);
        for (int tag :
             {kCardSilhouetteTag, kCardCoinIconTag, kCardCoinPriceTag, kCardDiamondIconTag, kCardDiamondPriceTag}) {
            card->removeChildByTag(model + tag, true);
        }
        // The portrait at 3 and the button at 4 lie above whatever the card already shows at 0 and
        // 1.
        addPortrait(card, model, 3);
    }
    // Outside the office the quest check is not even run. Inside it, the selection quest is added
    // only when the hire did not itself complete a quest.
    if (dm->currentRoom == kRoomOffice && !rewardInOffice(model)) {
        dm->addSpecialQuest(QuestType::ModelSelection, model);
    }
}
