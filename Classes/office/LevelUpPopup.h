#pragma once

// The level-up celebration (popup kind 13): "LEVEL UP!" grows in over sparkles; at a fame
// level that opens a new model her silhouette rises in a ring of rays, turns into her
// portrait and a notice says she is available. No window, no close button: the popup's
// buttons are ignored until it closes, by itself or from the notice's OK.

class PopupLayer;

// Tags of the unlock effect's parts.
constexpr int kRaysTag = 10239;
constexpr int kUnlockSilhouetteTag = 123942;
constexpr int kUnlockPortraitTag = 91023;

class LevelUpPopup {
public:
    // The model a fame level opens, or -1 when it opens none.
    [[nodiscard]] static int unlockedModelAt(int level);

    static void build(PopupLayer& popup);
    static void modelAppearaceEffect(PopupLayer& popup);
    static void callBackModel(PopupLayer& popup);
    static void levelUpModelOpenEffect(PopupLayer& popup);
};
