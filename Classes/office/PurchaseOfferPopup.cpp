/*
 * Builds the window that offers the item named by `pendingPurchaseItem`, and settles the sale when
 * it is confirmed. build leaves the thumbnail in `popup.offerThumb` so that purchase can renew its
 * price mark later. The item id itself is not passed between the two: both read it from
 * DataManager, so it has to be set before build and stay unchanged until purchase.
 */
#include "office/PurchaseOfferPopup.h"

#include "common/SpriteHelpers.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "office/PopupLayer.h"
#include "store/DataManager.h"
#include "store/StringTotal.h"
#include "store/_PreDefine.h"

using namespace engine;

namespace {

constexpr float kButtonY = 32.5f;

// The picker thumbnail of catalog item `id`, or none when `id` names no item.
RefPtr<Sprite> thumbnailOf(int id) {
    // The -1 that purchase leaves behind as "no item" ends here, before it could index `items`.
    if (id < 0 || id >= kItemCount) return nullptr;
    const ItemRecord& item = DataManager::getInstance()->items[id];
    const auto theme = static_cast<ThemeType>(item.theme);
    const auto slot = static_cast<ItemSlot>(item.slot);
    // Thumbnails are numbered within their theme and slot, so the group's first id is subtracted:
    // in a group starting at 40, item 43 has number 3.
    const std::string name = itemThumbnailName(theme, slot, id - firstItemId(theme, slot));
    return name.empty() ? nullptr : Sprite::create(name);
}

} // namespace

void PurchaseOfferPopup::build(PopupLayer& popup) {
    DataManager* dm = DataManager::getInstance();
    Sprite* window = popup.makeWindow("pop_window_0.png");
    if (!window) return;
    const Size size = window->getContentSize();

    if (RefPtr<Label> text = Label::create(stringType(503), "Verdana", 14, Size{}, TextAlignment::Center)) {
        text->setColor(Color3B::black());
        text->setPosition(size.width / 2, size.height - 24);
        window->addChild(text, 10);
    }
    if (RefPtr<Sprite> thumb = thumbnailOf(dm->pendingPurchaseItem)) {
        // Small enough to stand between the question and the buttons with its price mark.
        thumb->setScale(0.75f);
        thumb->setPosition(size.width / 2, size.height / 2 + 8);
        popup.offerThumb = thumb.get();
        window->addChild(thumb, 5);
        ItemPriceID(dm->pendingPurchaseItem, thumb);
    }

    // Confirm buys; back is the close button of this window.
    RefPtr<MenuItemImage> ok = popup.textButton(618, 619, kPopupOkTag, {size.width / 2 + 50, kButtonY});
    RefPtr<MenuItemImage> back = popup.textButton(608, 609, kPopupCloseTag, {size.width / 2 - 50, kButtonY});
    RefPtr<Menu> menu = Menu::create({ok.get(), back.get()});
    popup.closeMenu = menu.get();
    if (menu) window->addChild(menu, 10);
}

void PurchaseOfferPopup::purchase(PopupLayer& popup) {
    DataManager* dm = DataManager::getInstance();
    const int id = dm->pendingPurchaseItem;
    bool bought = false;
    if (id >= 0 && id < kItemCount) {
        // A reference, so the state change below lands in the store's own record.
        ItemRecord& item = dm->items[id];
        // Coins must exceed the price; diamonds need only reach it.
        if (item.state == kItemForCoins && dm->coins > item.coinPrice) {
            // With a price of 100, a balance of 100 is refused and 101 leaves 1; for diamonds, 100
            // is enough and leaves 0. An item already owned matches neither branch and costs
            // nothing.
            dm->coins -= item.coinPrice;
            bought = true;
        } else if (item.state == kItemForDiamonds && dm->diamonds >= item.diamondPrice) {
            dm->diamonds -= item.diamondPrice;
            bought = true;
        }
        if (bought) {
            // State and balance have both changed by the time saveAppData runs, so payment and
            // ownership are saved together.
            item.state = kItemOwned;
            ItemPriceID(id, popup.offerThumb);
            dm->saveAppData();
        }
    }
    // Cleared after a refusal too, so a repeated call finds no item and cannot charge twice.
    dm->pendingPurchaseItem = -1;
    if (bought) popup.closePopup();
}
