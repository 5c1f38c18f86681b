#pragma once

// The one rule every button and touch handler of a scene follows: while a modal layer is
// open (its store flag set) the scene below does nothing; otherwise a button answers with
// its click. Handlers name the flags that block them, as their rooms differ in which ones.

// Store flags that block a handler.
enum ModalFlag : unsigned {
    kBlockedByPopup = 1u << 0,      // popupOpen
    kBlockedByPurchase = 1u << 1,   // purchasePopupOpen
    kBlockedByReward = 1u << 2,     // rewardOpen
    kBlockedByNumberGate = 1u << 3, // numberGateOpen
    kBlockedByTutorial = 1u << 4,   // tutorialActive
    kBlockedByLevelUp = 1u << 5,    // levelUpShown
};
// What blocks most buttons: an open popup or an open purchase offer.
constexpr unsigned kBlockedByModal = kBlockedByPopup | kBlockedByPurchase;

// True when one of `flags` is set in the store.
[[nodiscard]] bool modalBlocked(unsigned flags);

// False (and silent) while one of `flags` is set; otherwise plays the button click
// ("button_2.ogg", when effects are on) and returns true.
[[nodiscard]] bool buttonPressed(unsigned flags = kBlockedByModal);

// Plays the effect `name` when the store's effects switch is on.
void playEffect(const char* name);
// The button click, "button_2.ogg".
void playButtonSound();
