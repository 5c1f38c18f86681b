#pragma once

// The model layer's slot table: for each sprite slot and theme, the catalog run whose items
// the slot wears, where an item sits in model space, how deep it lies among the model's
// parts, and whether wearing it needs it owned. Image and thumbnail names come from the
// catalog, so the model layer, the pickers and the art generator read one source.

#include <string>

#include "engine/Geometry.h"
#include "store/ModelSprite.h"
#include "store/_PreDefine.h"

struct ItemLook {
    ThemeType runTheme = ThemeType::Dress;
    ItemSlot runSlot = ItemSlot::Dress;
    // What the model wears and what a picker shows.
    std::string image;
    std::string thumbnail;
    engine::Vec2 position;
    int z = 0;
    bool checkOwned = false;
};

// The catalog run `slot` wears in `theme` (0..4); false when the theme has no items for it.
[[nodiscard]] bool itemRun(ModelSprite slot, int theme, ThemeType& runTheme, ItemSlot& runSlot);

// Item `index` of that run as the model wears it; false when the theme has no items for the
// slot or the index is outside the run.
[[nodiscard]] bool itemLook(ModelSprite slot, int theme, int index, ItemLook& look);

// The worn image, when it is not the catalog's: the wedding bracelets (items 524-527) are
// listed in the catalog under the bouquet pictures 9..12 but worn as their own bracelet
// pictures, so both sets are drawn. Empty for every other run.
[[nodiscard]] std::string wornImageOverride(ThemeType theme, ItemSlot slot, int index);
