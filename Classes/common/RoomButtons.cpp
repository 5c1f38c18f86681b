/*
 * Builds the backdrop and the panel buttons of a room from images, skipping whatever fails to
 * load. The store's fittingMode and tutorialActive are read once, while building, so a later
 * change of either does not alter buttons already made. The raw pointers handed out do not own
 * their nodes; the parent they were added to keeps them alive.
 */
#include "common/RoomButtons.h"

#include <vector>

#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "store/DataManager.h"
#include "store/StringTotal.h"

using namespace engine;

float addRoomBackdrop(Layer* room, int barZ, Sprite** bar) {
    const Size win = Director::getInstance()->getWinSize();
    if (RefPtr<Sprite> bg = Sprite::create("bg_0.png")) {
        bg->setPosition(win.width / 2, win.height / 2);
        room->addChild(bg, 0);
    }
    float barY = win.height;
    if (RefPtr<Sprite> top = Sprite::create("main_menubar_b.png")) {
        // Sprites are placed by their centre, so a bar 100 high in a window 800 high sits at 750,
        // flush with the top.
        barY = win.height - top->getContentSize().height / 2;
        top->setPosition(win.width / 2, barY);
        if (bar) *bar = top.get();
        room->addChild(top, barZ);
    }
    return barY;
}

RoomButtons buildRoomButtons(Node* panel, const RoomButtonsLayout& layout, MenuItem::Callback onForward,
                             MenuItem::Callback onBack, MenuItem::Callback onTheme) {
    RoomButtons buttons;
    if (!panel) return buttons;
    const DataManager* dm = DataManager::getInstance();
    // The pressed image is the entry after the normal one: the default 616 pairs with 617.
    RefPtr<MenuItemImage> forward = MenuItemImage::create(stringType(layout.forwardEntry),
                                                          stringType(layout.forwardEntry + 1), std::move(onForward));
    RefPtr<MenuItemImage> back = MenuItemImage::create(stringType(608), stringType(609), std::move(onBack));
    std::vector<MenuItem*> items;
    if (forward) {
        forward->setPosition(layout.forward);
        items.push_back(forward.get());
    }
    if (back) {
        back->setPosition(dm->fittingMode ? layout.fittingBack : layout.back);
        if (dm->tutorialActive) back->setOpacity(100);
        items.push_back(back.get());
    }
    if (RefPtr<Menu> menu = Menu::create(items)) {
        // At the origin, the menu leaves the layout's positions in panel coordinates.
        menu->setPosition(0, 0);
        if (dm->tutorialActive) menu->setEnabled(false);
        buttons.buttonMenu = menu.get();
        panel->addChild(menu, layout.menuZ);
    }
    // The forward and back menu is already on the panel here, so this return leaves only themeMenu
    // null.
    if (!dm->fittingMode || !onTheme) return buttons;
    if (RefPtr<MenuItemImage> theme = MenuItemImage::create(stringType(610), stringType(611), std::move(onTheme))) {
        theme->setPosition(layout.theme);
        if (RefPtr<Menu> menu = Menu::create({theme.get()})) {
            menu->setPosition(0, 0);
            buttons.themeMenu = menu.get();
            panel->addChild(menu, layout.themeZ);
        }
    }
    return buttons;
}
