#pragma once

// The sound options (popup kind 22): a music and an effects switch, each saved at once, an
// OK button and the application's version.

class PopupLayer;

// Tags of the two switches' menus in the window.
constexpr int kMusicSwitchTag = 4483;
constexpr int kEffectsSwitchTag = 4482;

class SoundOptionsPopup {
public:
    static void build(PopupLayer& popup);
    static void toggleEffects(PopupLayer& popup);
    static void toggleMusic(PopupLayer& popup);
};
