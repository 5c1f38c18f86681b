#pragma once

// The dress room's tabs per theme: which picture each tab shows and which picker it opens.
// A picker's own tab check (the model layer's dress-room tab) follows from the same table,
// so a theme's tab order is written once.

#include <span>

// What a tab opens. Hats are the mask picker's items in the street themes, under their own tab.
enum class DressTabPicker { Dress, Jewel, Mask, Hat, Shoes, Glasses, Bag, Crown, Bouquet };

// How a tab shows the model: whole, upper body enlarged, or the feet enlarged.
enum class DressTabZoom { Whole, Upper, Feet };

struct DressTab {
    const char* image;
    DressTabPicker picker;
};

extern const DressTab DressTypeSubMenuAddr[5];
extern const DressTab JeansTypeSubMenuAddr[5];
extern const DressTab StreetTypeSubMenuAddr[6];
extern const DressTab PunkTypeSubMenuAddr[6];
extern const DressTab WeddingTypeSubMenuAddr[5];

// The tabs of theme 0..4 in order; none for another theme.
[[nodiscard]] std::span<const DressTab> dressTabs(int theme);
[[nodiscard]] DressTabZoom tabZoom(DressTabPicker picker);
