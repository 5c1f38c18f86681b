#pragma once

// What the three styling rooms share around their pickers: the room's backdrop with the menu
// bar along the top edge, and the buttons on the room's panel: the way on (next, or complete)
// and back in one menu, which the tutorial presses itself (back dimmed, the menu deaf), and
// during a free fitting the theme button in a menu of its own.

#include "engine/Geometry.h"
#include "engine/MenuItem.h"

namespace engine {
class Layer;
class Menu;
class Node;
class Sprite;
} // namespace engine

// "bg_0.png" over the whole room and "main_menubar_b.png" centred on the top edge at depth
// `barZ`. Gives the bar's vertical position (the top edge when the bar is missing).
float addRoomBackdrop(engine::Layer* room, int barZ, engine::Sprite** bar = nullptr);

struct RoomButtonsLayout {
    // Text entry of the way-on button's image; the pressed image is the next entry.
    int forwardEntry = 616;
    engine::Vec2 forward;
    engine::Vec2 back;
    // Where back moves during a free fitting, beside the theme button.
    engine::Vec2 fittingBack;
    engine::Vec2 theme;
    int menuZ = 10;
    int themeZ = 10;
};

struct RoomButtons {
    engine::Menu* buttonMenu = nullptr;
    engine::Menu* themeMenu = nullptr;
};

// The buttons on `panel` (their positions are the panel's). Without `onTheme`, or outside a
// free fitting, there is no theme button.
RoomButtons buildRoomButtons(engine::Node* panel, const RoomButtonsLayout& layout, engine::MenuItem::Callback onForward,
                             engine::MenuItem::Callback onBack, engine::MenuItem::Callback onTheme = {});
