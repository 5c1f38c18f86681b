#pragma once

// The game's fixed vocabulary for wearable things and models: item themes and slots, the
// 631-item catalog with initial ownership and prices, the 24-model table, the image-name
// tables of the couture theme, and the screen positions of picker thumbnails and the dress
// room's sub-menu. Everything here is constant; the store keeps the working copies.

#include <array>
#include <cstdint>
#include <string>

#include "engine/Geometry.h"

enum class ThemeType : int32_t {
    Dress = 0, // couture: "masquerade_" and "ball_" items
    Jeans = 1,
    HipHop = 2,
    Punk = 3,
    Wedding = 4,
    // Makeup colours; in a quest record it stands for "any theme".
    Makeup = 6,
};

enum class ItemSlot : int32_t {
    Dress = 1,
    Mask = 2,
    Sunglasses = 3,
    Bag = 4,
    Earring = 5,
    Hat = 6,
    Bouquet = 7,
    Crown = 8,
    Necklace = 9,
    Bracelet = 10,
    Hair = 11,
    Shoes = 12,
    Downclo = 13,
    Upclo = 14,
    Upperclo = 15,
    Socks = 16,
    Gloves = 17,
    Veil = 18,
    Eyes = 19,
    Eyebrows = 20,
    Lips = 21,
};

// Values of an item record's `state`.
constexpr int32_t kItemOwned = 1;
constexpr int32_t kItemForCoins = 2;
constexpr int32_t kItemForDiamonds = 3;

constexpr int kItemCount = 631;
constexpr int kModelCount = 24;
// Wearable themes 0..4; the makeup theme 6 is not one of them.
constexpr int kWearableThemeCount = 5;

// Same field order and widths as the store's item record, so initialisation can copy it.
struct CatalogItem {
    int32_t theme;
    int32_t slot;
    int32_t state;
    int32_t coinPrice;
    int32_t diamondPrice;
};

// Same field order as the store's model record, without `hired` (0 in a new game).
struct ModelInfo {
    int32_t requiredLevel;
    int32_t diamondPrice;
    int32_t coinPrice;
};

// The catalog in id order (ids 0..630), initial states and prices of a new game.
[[nodiscard]] const std::array<CatalogItem, kItemCount>& itemCatalog();
// The 24 models in index order.
[[nodiscard]] const std::array<ModelInfo, kModelCount>& modelTable();

// Items of one (theme, slot) run have consecutive ids. These give -1 / 0 for a pair the
// catalog has no run for (jeans masks, couture socks...).
[[nodiscard]] int firstItemId(ThemeType theme, ItemSlot slot);
[[nodiscard]] int itemRunLength(ThemeType theme, ItemSlot slot);
// first id of the run + index, or -1 when index is outside the run.
[[nodiscard]] int catalogId(ThemeType theme, ItemSlot slot, int index);

// File of the item the model layer draws, e.g. "jeans_upclo_3.png"; for makeup colours the
// colour's picture ("makeup_eyes_green_s.png"). Empty when (theme, slot, index) names no item.
[[nodiscard]] std::string itemImageName(ThemeType theme, ItemSlot slot, int index);
// Picker thumbnail of the same item, e.g. "jeans_upclo_3_sub.png".
[[nodiscard]] std::string itemThumbnailName(ThemeType theme, ItemSlot slot, int index);

// Couture name tables (theme 0) and the veil, in slot-index order, and their thumbnails.
extern const char* const DressSpriteList[19];
extern const char* const hairList[17];
extern const char* const earringList[15];
extern const char* const necklaceList[16];
extern const char* const braceletList[4];
extern const char* const ShoesSpriteList[19];
extern const char* const CrownSpriteList[10];
extern const char* const weddingVeilAddr[11];
extern const char* const DressSubSpriteList[19];
extern const char* const hairSubList[17];
extern const char* const earringSubList[15];
extern const char* const necklaceSubList[16];
extern const char* const braceletSubList[4];
extern const char* const ShoesSubSpriteList[19];
extern const char* const CrwonSubSpriteList[10];
extern const char* const weddingVeilSubAddr[11];
// Makeup colour thumbnails, index = colour index.
extern const char* const EyeSubAddr[6];
extern const char* const EyebrowSubAddr[6];
extern const char* const LibsSubAddr[6];
// A model's standard look; "%d" is the model index. Body, eyes, eyebrows, lips, hair, clothes.
extern const char* const spriteStandard[6];

// Screen positions. All but ModelPosition are offsets from the window centre. The forms
// without a size read the director's window size at each call; the sized forms serve
// callers (and tests) that already hold one. Callers pass an index inside the listed range.
namespace _PreDefine {

// Model-space points of eyes, eyebrows, lips, hair and clothes of the standard look (0..4), 5 the origin.
[[nodiscard]] engine::Vec2 ModelPosition(int i);

// Two rows of three thumbnails (0..5).
[[nodiscard]] engine::Vec2 SumnailType1Position(int i, engine::Size win);
// Upper / lower row of the same grid (0..2).
[[nodiscard]] engine::Vec2 Sumnail_2_Type_1(int i, engine::Size win);
[[nodiscard]] engine::Vec2 Sumnail_2_Type_2(int i, engine::Size win);
// The hair picker's grid (0..5).
[[nodiscard]] engine::Vec2 hairSumnailType1Position(int i, engine::Size win);
// Dress-room tabs: 0 the selected tab, 1..5 the row.
[[nodiscard]] engine::Vec2 SubMenuPosition(int i, engine::Size win);
// Three rows of three (makeup picker).
[[nodiscard]] engine::Vec2 Sumnail_3_type_1(int i, engine::Size win);
[[nodiscard]] engine::Vec2 Sumnail_3_type_2(int i, engine::Size win);
[[nodiscard]] engine::Vec2 Sumnail_3_type_3(int i, engine::Size win);
// Three rows of three in the dress room.
[[nodiscard]] engine::Vec2 DressRoom_Sumnail_3_type_1(int i, engine::Size win);
[[nodiscard]] engine::Vec2 DressRoom_Sumnail_3_type_2(int i, engine::Size win);
[[nodiscard]] engine::Vec2 DressRoom_Sumnail_3_type_3(int i, engine::Size win);

[[nodiscard]] engine::Vec2 SumnailType1Position(int i);
[[nodiscard]] engine::Vec2 Sumnail_2_Type_1(int i);
[[nodiscard]] engine::Vec2 Sumnail_2_Type_2(int i);
[[nodiscard]] engine::Vec2 hairSumnailType1Position(int i);
[[nodiscard]] engine::Vec2 SubMenuPosition(int i);
[[nodiscard]] engine::Vec2 Sumnail_3_type_1(int i);
[[nodiscard]] engine::Vec2 Sumnail_3_type_2(int i);
[[nodiscard]] engine::Vec2 Sumnail_3_type_3(int i);
[[nodiscard]] engine::Vec2 DressRoom_Sumnail_3_type_1(int i);
[[nodiscard]] engine::Vec2 DressRoom_Sumnail_3_type_2(int i);
[[nodiscard]] engine::Vec2 DressRoom_Sumnail_3_type_3(int i);

} // namespace _PreDefine
