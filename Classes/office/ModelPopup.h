#pragma once

// The model popups. The model scout (popup kind 12) lists every model as a card: hired ones
// with a select button that makes them the top model, the others with their price, the fame
// level they need and a hire button. The model select (kind 5), opened by the makeup room in
// a free fitting, lists the hired models only and picks the one to style.

class PopupLayer;

// Tags on a scout card of model m: the card and its button menu carry m itself.
constexpr int kCardSilhouetteTag = 12374;
constexpr int kCardCoinIconTag = 82364;
constexpr int kCardCoinPriceTag = 923;
constexpr int kCardDiamondIconTag = 1428;
constexpr int kCardDiamondPriceTag = 99827;
// The model preview in the scout's window.
constexpr int kModelPreviewTag = 32;
// Model 19 is in the tables but never offered.
constexpr int kHiddenModel = 19;

class ModelPopup {
public:
    static void buildScout(PopupLayer& popup);
    static void buildSelect(PopupLayer& popup);
    // Buttons of both kinds, after the popup's guards.
    static void button(PopupLayer& popup, int tag);
    static void changeModelLayer(PopupLayer& popup);
    // A model just hired: her card shows her with a select button.
    static void replaceScrollLayer(PopupLayer& popup, int model);
};
