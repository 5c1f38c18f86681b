/*
 * Works out how an item worn on the model is drawn: which run of catalog items it comes from, its
 * picture names, its position and its depth. A constant table holds one row per sprite slot and
 * group of themes, and both lookups start by finding the row for the slot and theme. One returns
 * just the run; the other also turns an index within that run into a complete look. Both report
 * false when the theme has no such slot, and the code keeps no state between calls.
 */
#include "store/ItemLooks.h"

#include <array>
#include <cstdio>
#include <initializer_list>

namespace {

using S = ItemSlot;
using M = ModelSprite;

// Themes a row applies to, as a bit per theme number.
constexpr unsigned bit(int theme) { return 1u << theme; }
// Masks combine themes for one row: kStreet is 2 + 4 + 8 = 14, which covers themes 1, 2 and 3.
constexpr unsigned kCouture = bit(0), kJeans = bit(1), kHipHop = bit(2), kPunk = bit(3), kWedding = bit(4);
constexpr unsigned kStreet = kJeans | kHipHop | kPunk;
constexpr unsigned kAllThemes = kCouture | kStreet | kWedding;

// How an item's depth follows from its index: most rows have one depth; a few lay some of
// their items elsewhere (boots inside trouser legs, shoulder bags in front of the arm, the
// punk trousers tucked into socks, veils behind or before the face).
enum class Depth { Fixed, Listed, VeilSide };

// The rows below are filled by position, so a field added or moved here must be matched in each of
// them.
struct SlotRow {
    M slot;
    unsigned themes;
    // The run's theme: the theme worn, unless the row always wears one theme's run.
    int fixedTheme;
    // The catalog slot can differ from the sprite: the Dress sprite shows Upclo items in the
    // street themes, and the Mask sprite shows hats in hip-hop and punk.
    S runSlot;
    engine::Vec2 position;
    // Couture rows with ball-gown items from index 8 on place them elsewhere.
    engine::Vec2 positionFrom8;
    // Must be true for positionFrom8 to be used; rows without a second position hold kNoPos there.
    bool splitAt8;
    int z;
    Depth depth;
    // The second depth: for the indices in listed, or for the veil images told apart by name.
    // Fixed rows ignore it.
    int listedZ;
    std::array<int, 4> listed; // indices taking listedZ; -1 ends the list
    // Handed on to the caller in the look; ownership itself is not tested here.
    bool checkOwned;
};

// depthOf compares all four places, and -1 cannot match because itemLook refuses negative indices
// first.
constexpr std::array<int, 4> kNone = {-1, -1, -1, -1};
constexpr engine::Vec2 kNoPos{0, 0};

// clang-format off
constexpr SlotRow kRows[] = {
    {M::Hair,     kAllThemes, -1, S::Hair,       {131.5f, 648},   kNoPos,          false, 5, Depth::Fixed, 0, kNone, false},
    {M::Dress,    kCouture,   -1, S::Dress,      {119, 288.5f},   {280, 309.5f},   true,  3, Depth::Fixed, 0, kNone, true},
    {M::Dress,    kStreet,    -1, S::Upclo,      {115, 500},      kNoPos,          false, 3, Depth::Fixed, 0, kNone, true},
    {M::Dress,    kWedding,   -1, S::Dress,      {167, 327.5f},   kNoPos,          false, 3, Depth::Fixed, 0, kNone, true},
    {M::Mask,     kCouture,   -1, S::Mask,       {126, 709},      kNoPos,          false, 6, Depth::Fixed, 0, kNone, true},
    {M::Mask,     kHipHop | kPunk, -1, S::Hat,   {123, 745.5f},   kNoPos,          false, 6, Depth::Fixed, 0, kNone, true},
    {M::Earring,  kCouture,   -1, S::Earring,    {129, 684},      {128, 692.5f},   true,  5, Depth::Fixed, 0, kNone, false},
    {M::Earring,  kStreet,    -1, S::Earring,    {128, 690.5f},   kNoPos,          false, 5, Depth::Fixed, 0, kNone, false},
    {M::Earring,  kWedding,   -1, S::Earring,    {129, 694},      kNoPos,          false, 5, Depth::Fixed, 0, kNone, false},
    {M::Necklace, kCouture,   -1, S::Necklace,   {130, 625},      {130, 634},      true,  3, Depth::Fixed, 0, kNone, false},
    {M::Necklace, kStreet,    -1, S::Necklace,   {129, 570.5f},   kNoPos,          false, 3, Depth::Fixed, 0, kNone, false},
    {M::Necklace, kWedding,   -1, S::Necklace,   {135, 644},      kNoPos,          false, 3, Depth::Fixed, 0, kNone, false},
    {M::Bracelet, kCouture,   -1, S::Bracelet,   {21.5f, 426.5f}, kNoPos,          false, 1, Depth::Fixed, 0, kNone, false},
    {M::Bracelet, kStreet,    -1, S::Bracelet,   {119, 423},      kNoPos,          false, 2, Depth::Fixed, 0, kNone, false},
    {M::Bracelet, kWedding,   -1, S::Bracelet,   {22, 400},       kNoPos,          false, 1, Depth::Fixed, 0, kNone, false},
    {M::Shoes,    kCouture,   -1, S::Shoes,      {147, 104.5f},   {155.5f, 48},    true,  1, Depth::Fixed, 0, kNone, true},
    {M::Shoes,    kJeans,     -1, S::Shoes,      {147, 104.5f},   kNoPos,          false, 3, Depth::Listed, 1, {1, 2, -1, -1}, true},
    {M::Shoes,    kHipHop | kPunk, -1, S::Shoes, {147, 104.5f},   kNoPos,          false, 2, Depth::Fixed, 0, kNone, true},
    {M::Shoes,    kWedding,   -1, S::Shoes,      {150, 51.5f},    kNoPos,          false, 1, Depth::Fixed, 0, kNone, true},
    {M::Crown,    kCouture,   -1, S::Crown,      {129, 745},      kNoPos,          false, 5, Depth::Fixed, 0, kNone, true},
    {M::Crown,    kWedding,   -1, S::Crown,      {130, 756.5f},   kNoPos,          false, 5, Depth::Fixed, 0, kNone, true},
    {M::Bag,      kJeans,     -1, S::Bag,        {91.5f, 355},    kNoPos,          false, 0, Depth::Fixed, 0, kNone, true},
    {M::Bag,      kHipHop,    -1, S::Bag,        {91.5f, 355},    kNoPos,          false, 1, Depth::Listed, 10, {3, 6, 7, 8}, true},
    {M::Bag,      kPunk,      -1, S::Bag,        {91.5f, 355},    kNoPos,          false, 1, Depth::Listed, 10, {4, 8, -1, -1}, true},
    {M::Bouquet,  kAllThemes,  4, S::Bouquet,    {108, 381.5f},   kNoPos,          false, 4, Depth::Fixed, 0, kNone, true},
    {M::Glove,    kAllThemes,  4, S::Gloves,     {116.5f, 443},   kNoPos,          false, 1, Depth::Fixed, 0, kNone, true},
    {M::Veil,     kAllThemes,  4, S::Veil,       {26.5f, 431},    kNoPos,          false, 5, Depth::VeilSide, -1, kNone, true},
    {M::Upperclo, kStreet,    -1, S::Upperclo,   {119, 529.5f},   kNoPos,          false, 4, Depth::Fixed, 0, kNone, true},
    {M::Downclo,  kJeans | kHipHop, -1, S::Downclo, {116, 261},   kNoPos,          false, 2, Depth::Fixed, 0, kNone, true},
    {M::Downclo,  kPunk,      -1, S::Downclo,    {116, 261},      kNoPos,          false, 2, Depth::Listed, 0, {9, -1, -1, -1}, true},
    {M::Glasses,  kStreet,    -1, S::Sunglasses, {129, 708.5f},   kNoPos,          false, 5, Depth::Fixed, 0, kNone, true},
    {M::Socks,    kHipHop | kPunk, -1, S::Socks, {122.5f, 238},   kNoPos,          false, 0, Depth::Fixed, 0, kNone, true},
};
// clang-format on

const SlotRow* rowFor(M slot, int theme) {
    // Checked before bit(), as shifting by a negative or too large count is undefined.
    if (theme < 0 || theme >= kWearableThemeCount) return nullptr;
    for (const SlotRow& row : kRows) {
        // The first match wins, so a theme should appear in one row per slot; a second one would
        // have no effect.
        if (row.slot == slot && (row.themes & bit(theme))) return &row;
    }
    return nullptr;
}

int depthOf(const SlotRow& row, int index, const std::string& image) {
    switch (row.depth) {
    case Depth::Fixed: return row.z;
    case Depth::Listed:
        for (int listed : row.listed) {
            // For jeans shoes, indices 1 and 2 get depth 1 and the others 3.
            if (listed == index) return row.listedZ;
        }
        return row.z;
    // Decided by the file name, not the index: a veil whose image contains "_b.png" lies at -1,
    // any other at 5.
    case Depth::VeilSide: return image.find("_b.png") != std::string::npos ? row.listedZ : row.z;
    }
    // Reached only if depth holds a value outside the enum.
    return row.z;
}

} // namespace

// Gives the run without needing an index. Bouquets, gloves and veils come from theme 4 whichever
// theme is worn, so theme 0 with a veil yields runTheme 4. On false the two outputs are left
// untouched.
bool itemRun(ModelSprite slot, int theme, ThemeType& runTheme, ItemSlot& runSlot) {
    const SlotRow* row = rowFor(slot, theme);
    if (!row) return false;
    runTheme = ThemeType(row->fixedTheme >= 0 ? row->fixedTheme : theme);
    runSlot = row->runSlot;
    return true;
}

// An empty result means there is no override and the catalog's name applies. Wedding bracelets
// alone have one: index 2 gives wedding_bracelet_2.png.
std::string wornImageOverride(ThemeType theme, ItemSlot slot, int index) {
    if (theme != ThemeType::Wedding || slot != ItemSlot::Bracelet) return {};
    if (index < 0 || index >= itemRunLength(theme, slot)) return {};
    // Room enough for any int that passes the check above: 17 characters, up to 10 digits, the
    // extension and the terminator make 32.
    char name[48];
    std::snprintf(name, sizeof name, "wedding_bracelet_%d.png", index);
    return name;
}

// Fills look only when it returns true; after a failed index check the run fields are already set
// but the rest is not, so callers must not use it then.
bool itemLook(ModelSprite slot, int theme, int index, ItemLook& look) {
    const SlotRow* row = rowFor(slot, theme);
    if (!row) return false;
    look.runTheme = ThemeType(row->fixedTheme >= 0 ? row->fixedTheme : theme);
    look.runSlot = row->runSlot;
    // The bound is the length of the run actually used, so for fixed-theme rows it is theme 4's
    // run that counts, not the worn theme's.
    if (index < 0 || index >= itemRunLength(look.runTheme, look.runSlot)) return false;
    look.image = wornImageOverride(look.runTheme, look.runSlot, index);
    if (look.image.empty()) look.image = itemImageName(look.runTheme, look.runSlot, index);
    // The thumbnail keeps the catalog's name even where the worn image is overridden.
    look.thumbnail = itemThumbnailName(look.runTheme, look.runSlot, index);
    // A couture dress with index 7 sits at 119, 288.5, and one with index 8 at 280, 309.5.
    look.position = row->splitAt8 && index >= 8 ? row->positionFrom8 : row->position;
    // Needs look.image filled in first, since the veil's depth is read from its name.
    look.z = depthOf(*row, index, look.image);
    look.checkOwned = row->checkOwned;
    return true;
}
