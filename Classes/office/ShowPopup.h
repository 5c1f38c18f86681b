#pragma once

// The show popup (popup kind 2): the five show themes on the carousel with page dots under
// it, and the attend button that starts a styling run of the current model in the chosen
// theme, for the open quest that asks for exactly that.

#include "engine/Geometry.h"

class PopupLayer;

class ShowPopup {
public:
    // Where theme `theme`'s page dot sits on the popup; once the carousel has moved, the
    // highlight of the last theme stands half a point further left.
    [[nodiscard]] static engine::Vec2 dotPosition(int theme, bool moved);

    static void build(PopupLayer& popup);
    static void attend(PopupLayer& popup);
    static void moveHighlight(PopupLayer& popup, int theme);
};
