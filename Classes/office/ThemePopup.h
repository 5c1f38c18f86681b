#pragma once

// The theme select (popup kind 4), opened by the hair and dress rooms in a free fitting: the
// five themes as cards with a select button each. Choosing one switches the room's picker to
// that theme's items; the model keeps what she wears.

class PopupLayer;

class ThemePopup {
public:
    static void build(PopupLayer& popup);
    static void button(PopupLayer& popup, int tag);
};
