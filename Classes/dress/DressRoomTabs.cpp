/*
 * Keeps the tab order of the five themes in constant tables and maps each picker kind to its zoom.
 * dressTabs() picks the table by theme number, and the picker of an entry in it can then be passed
 * to tabZoom().
 */
#include "dress/DressRoomTabs.h"

using P = DressTabPicker;

const DressTab DressTypeSubMenuAddr[5] = {
    {"bg_1_dress.png", P::Dress}, {"bg_1_jewel.png", P::Jewel}, {"bg_1_mask.png", P::Mask},
    {"bg_1_shoes.png", P::Shoes}, {"bg_1_veil.png", P::Crown},
};
const DressTab JeansTypeSubMenuAddr[5] = {
    {"bg_1_dress.png", P::Dress},     {"bg_1_jewel.png", P::Jewel}, {"bg_1_shoes.png", P::Shoes},
    {"bg_1_glasses.png", P::Glasses}, {"bg_1_bag.png", P::Bag},
};
const DressTab StreetTypeSubMenuAddr[6] = {
    {"bg_1_dress.png", P::Dress},     {"bg_1_jewel.png", P::Jewel}, {"bg_1_shoes.png", P::Shoes},
    {"bg_1_glasses.png", P::Glasses}, {"bg_1_bag.png", P::Bag},     {"bg_1_hat.png", P::Hat},
};
const DressTab PunkTypeSubMenuAddr[6] = {
    {"bg_1_dress.png", P::Dress},     {"bg_1_jewel.png", P::Jewel}, {"bg_1_shoes.png", P::Shoes},
    {"bg_1_glasses.png", P::Glasses}, {"bg_1_bag.png", P::Bag},     {"bg_1_hat.png", P::Hat},
};
const DressTab WeddingTypeSubMenuAddr[5] = {
    {"bg_1_dress.png", P::Dress}, {"bg_1_jewel.png", P::Jewel},     {"bg_1_shoes.png", P::Shoes},
    {"bg_1_veil.png", P::Crown},  {"bg_1_bouquet.png", P::Bouquet},
};

// The span views a static table, so it never dangles. Theme 2 gives six tabs; theme 5 or -1 gives
// an empty span, so check the size before indexing.
std::span<const DressTab> dressTabs(int theme) {
    switch (theme) {
    case 0: return DressTypeSubMenuAddr;
    case 1: return JeansTypeSubMenuAddr;
    case 2: return StreetTypeSubMenuAddr;
    case 3: return PunkTypeSubMenuAddr;
    case 4: return WeddingTypeSubMenuAddr;
    default: return {};
    }
}

DressTabZoom tabZoom(DressTabPicker picker) {
    switch (picker) {
    case P::Dress:
    case P::Bag:
    case P::Bouquet: return DressTabZoom::Whole;
    case P::Shoes: return DressTabZoom::Feet;
    // Jewel, Mask, Hat, Glasses and Crown land here, as would a newly added kind.
    default: return DressTabZoom::Upper;
    }
}
