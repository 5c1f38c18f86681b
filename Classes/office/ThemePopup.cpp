/*
 * Lays out one card per theme in a horizontal list and acts on the button pressed. A card's select
 * button carries the theme's index as its tag; button() clears the popup's contents, takes that
 * tag as the new theme, has the room rebuild its picker and closes the popup.
 */
#include "office/ThemePopup.h"

#include <string>

#include "common/GameTags.h"
#include "common/Room.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"
#include "office/ClipingLayer.h"
#include "office/PopupLayer.h"
#include "office/ScrollLayer.h"
#include "store/DataManager.h"
#include "store/StringTotal.h"

using namespace engine;

namespace {

// The hair and dress rooms build their picker again for the theme now in the store.
void rebuildRoomPicker() {
    const int room = DataManager::getInstance()->currentRoom;
    if (room != kRoomHair && room != kRoomDress) return;
    if (Room* r = runningRoom()) r->rebuildPicker();
}

} // namespace

void ThemePopup::build(PopupLayer& popup) {
    Sprite* window = popup.makeListWindow("pop_themeselect_.png", 646);
    if (!window) return;
    ScrollLayer* list = popup.addList(Rect(27, 33, 424, 200), 0);
    if (!list) return;
    float cardWidth = 0;
    for (int t = 0; t < kThemeCount; ++t) {
        RefPtr<Sprite> card = Sprite::create("pop_modelselect_sub.png");
        if (!card) continue;
        const Size size = card->getContentSize();
        cardWidth = size.width;
        card->setAnchorPoint({0, 0});
        // Cards stand 3 apart after a margin of 5: with a width of 100 the third starts at 103 * 2
        // + 5 = 211.
        card->setPosition((size.width + 3) * float(t) + 5, 0);
        card->setTag(t);
        list->contentLayer->addChild(card);
        if (RefPtr<Sprite> picture = Sprite::create("pop_theme_" + std::to_string(t) + "_sub.png")) {
            picture->setPosition(size.width / 2, size.height / 2 + 2);
            card->addChild(picture);
        }
        if (RefPtr<MenuItemImage> select = popup.textButton(635, 634, t, {61.5f, 25.5f})) {
            if (RefPtr<Menu> menu = Menu::create({select.get()})) {
                menu->setPosition(0, 0);
                card->addChild(menu, 1);
            }
        }
    }
    // The model card's width, when its image loads, replaces the theme card's for the content
    // size; at 100 and five themes the content is 103 * 5 + 5 = 520 wide.
    if (RefPtr<Sprite> model = Sprite::create("pop_model_sub.png")) cardWidth = model->getContentSize().width;
    list->setContentLayerSize({(cardWidth + 3) * kThemeCount + 5, 200});
}

void ThemePopup::button(PopupLayer& popup, int tag) {
    DataManager* dm = DataManager::getInstance();
    popup.removeAllChildren(true);
    // These pointers named children that have just been removed, so they are cleared before the
    // popup is used again; `tag` is a copy and outlives its button.
    popup.window = nullptr;
    popup.closeMenu = nullptr;
    popup.scrollList = nullptr;
    if (tag >= 0 && tag < kThemeCount) {
        // The theme must reach the store before the rebuild, which works from it.
        if (dm->currentRoom == kRoomHair || dm->currentRoom == kRoomDress) dm->currentTheme = tag;
        rebuildRoomPicker();
        popup.closePopup();
    } else if (tag == kPopupCloseTag) {
        rebuildRoomPicker();
        popup.closePopup();
    }
}
