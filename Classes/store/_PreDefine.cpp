/*
 * Builds the table of wearable items at compile time and answers lookups on it by theme, slot and
 * index. The hand-written runs are the source: they are checked for gaps and miscounts first, then
 * expanded into one record per id. Id queries and file names both go through the same run lookup
 * and range test, so an index that has an id also has a name. Names come from a list where the
 * files follow no single pattern, and from a format rule otherwise. The last part turns small grid
 * indices into screen points around the window centre. Nothing here changes at run time, so no
 * call order is needed.
 */
#include "store/_PreDefine.h"

#include <cstdio>

#include "engine/Director.h"

namespace {

// One run of the catalog: every item of one theme and one slot, in id order. Prices are
// written one code per item: "O" owned, "Cn" n coins, "Dn" n diamonds.
struct CatalogRun {
    // Theme and slot together are the search key of findRun, which stops at the first match, so a
    // pair should appear in the table once.
    ThemeType theme;
    ItemSlot slot;
    // Must equal the sum of the counts of all runs before it; runsAreConsistent checks this.
    int firstId;
    // Written out rather than derived, so that it can be compared with the number of codes in
    // prices. It is also the range limit for every index lookup.
    int count;
    // The position of a code is the item's index in the run: in the jeans bags the third code,
    // "C30", belongs to index 2 and so to id 109 + 2 = 111.
    const char* prices;
};

using T = ThemeType;
using S = ItemSlot;

// The order of the rows fixes the ids. Adding an item means adding its code, raising that run's
// count, moving firstId of every later run and raising kItemCount; until all agree the build
// stops. A run whose names come from a list needs a new entry in that list and its thumbnail list
// as well.
constexpr CatalogRun kRuns[] = {
    {T::Dress, S::Dress, 0, 19, "O O C60 C60 C80 D8 D10 D20 O O C60 C60 C80 C100 C200 D10 D10 D20 D30"},
    {T::Dress, S::Earring, 19, 15, "O O C20 C20 C30 D2 D2 D3 O O C30 C30 C40 D3 D5"},
    {T::Dress, S::Hair, 34, 17, "O O C40 C40 C50 D4 D4 D5 O O C50 C60 C80 D5 D8 D8 D10"},
    {T::Dress, S::Mask, 51, 9, "O O O C30 C40 C50 D5 D8 D10"},
    {T::Dress, S::Necklace, 60, 16, "O O C20 C30 C40 D2 D2 D3 O O C50 C50 C60 D3 D4 D5"},
    {T::Dress, S::Bracelet, 76, 4, "O C20 D2 D2"},
    {T::Dress, S::Crown, 80, 10, "O O C30 C30 C40 C50 D2 D3 D3 D4"},
    {T::Dress, S::Shoes, 90, 19, "O O C20 C20 C30 C30 D3 D3 O O O C40 C40 C50 C50 C60 D3 D3 D5"},
    {T::Jeans, S::Bag, 109, 11, "O O C30 C50 C70 C80 C100 D3 D5 D8 D10"},
    {T::Jeans, S::Bracelet, 120, 9, "O O C20 C30 C30 C40 D2 D4 D6"},
    {T::Jeans, S::Downclo, 129, 16, "O O O O C60 C60 C80 C100 C100 C150 C200 D6 D8 D10 D15 D20"},
    {T::Jeans, S::Earring, 145, 10, "O O O C20 C20 C40 C60 D3 D5 D6"},
    {T::Jeans, S::Hair, 155, 10, "O O C40 C50 C80 C100 D5 D8 D8 D10"},
    {T::Jeans, S::Necklace, 165, 10, "O O O C30 C40 C50 C60 D3 D4 D6"},
    {T::Jeans, S::Shoes, 175, 14, "O O O C30 C30 C50 C50 C60 C60 C80 D3 D5 D5 D8"},
    {T::Jeans, S::Sunglasses, 189, 10, "O O O C20 C20 C50 C60 D3 D5 D6"},
    {T::Jeans, S::Upclo, 199, 16, "O O O C30 C30 C50 C50 C80 C100 C100 C150 D3 D5 D8 D10 D15"},
    {T::Jeans, S::Upperclo, 215, 12, "O O O C40 C80 C100 C150 C200 D5 D10 D15 D20"},
    {T::HipHop, S::Bag, 227, 12, "O O O C30 C50 C50 C80 C100 D3 D5 D8 D10"},
    {T::HipHop, S::Bracelet, 239, 9, "O O C20 C30 C30 C40 D2 D4 D6"},
    {T::HipHop, S::Downclo, 248, 14, "O O O C60 C60 C80 C100 C100 C150 C200 D8 D10 D15 D20"},
    {T::HipHop, S::Earring, 262, 10, "O O O C20 C40 C50 C60 D3 D5 D6"},
    {T::HipHop, S::Hair, 272, 12, "O O O C40 C50 C80 C100 C120 D8 D10 D10 D15"},
    {T::HipHop, S::Hat, 284, 11, "O O C20 C20 C50 C50 C100 D3 D5 D8 D10"},
    {T::HipHop, S::Necklace, 295, 13, "O O O C30 C30 C40 C50 C50 C60 D2 D3 D4 D6"},
    {T::HipHop, S::Shoes, 308, 16, "O O O C30 C30 C50 C50 C80 C80 C100 D3 D5 D5 D8 D10 D10"},
    {T::HipHop, S::Socks, 324, 10, "O O O C10 C20 C20 C40 D1 D2 D2"},
    {T::HipHop, S::Sunglasses, 334, 10, "O O C20 C20 C30 C50 C60 D3 D5 D6"},
    {T::HipHop, S::Upclo, 344, 14, "O O O C30 C30 C50 C80 C100 C150 D5 D5 D8 D10 D15"},
    {T::HipHop, S::Upperclo, 358, 14, "O O O C40 C80 C100 C150 C180 C200 D5 D10 D15 D18 D20"},
    {T::Punk, S::Bag, 372, 11, "O O O C30 C50 C80 C100 D3 D5 D8 D10"},
    {T::Punk, S::Bracelet, 383, 9, "O O C20 C30 C30 C40 D2 D4 D6"},
    {T::Punk, S::Downclo, 392, 15, "O O O C60 C60 C80 C100 C100 C150 C200 D6 D8 D10 D15 D20"},
    {T::Punk, S::Earring, 407, 10, "O O O C20 C40 C50 C60 D3 D5 D6"},
    {T::Punk, S::Hair, 417, 12, "O O O C40 C50 C80 C100 C120 D8 D10 D10 D15"},
    {T::Punk, S::Hat, 429, 7, "O O C30 C50 C100 D5 D10"},
    {T::Punk, S::Necklace, 436, 13, "O O O C30 C30 C40 C50 C50 C60 D2 D3 D4 D6"},
    {T::Punk, S::Shoes, 449, 16, "O O O C30 C30 C50 C50 C80 C80 C100 C100 D3 D5 D8 D8 D10"},
    {T::Punk, S::Socks, 465, 9, "O O C10 C20 C20 C40 D1 D2 D4"},
    {T::Punk, S::Sunglasses, 474, 10, "O O O C20 C30 C50 C60 D3 D5 D6"},
    {T::Punk, S::Upclo, 484, 16, "O O O O C30 C30 C50 C80 C100 C150 D3 D5 D5 D8 D10 D15"},
    {T::Punk, S::Upperclo, 500, 15, "O O O O C40 C80 C100 C150 C180 C200 D5 D10 D15 D18 D20"},
    {T::Wedding, S::Bouquet, 515, 9, "O O O C20 C30 C40 D2 D4 D6"},
    {T::Wedding, S::Bracelet, 524, 4, "O C30 D4 D6"},
    {T::Wedding, S::Crown, 528, 9, "O O O C40 C50 C60 D2 D4 D6"},
    {T::Wedding, S::Dress, 537, 14, "O O O O C80 C100 C100 C200 C300 D10 D10 D20 D20 D30"},
    {T::Wedding, S::Earring, 551, 13, "O O O O C20 C40 C50 C60 D2 D3 D5 D5 D6"},
    {T::Wedding, S::Gloves, 564, 4, "O O C10 D1"},
    {T::Wedding, S::Hair, 568, 14, "O O O O C40 C40 C60 C80 C100 D5 D8 D8 D10 D15"},
    {T::Wedding, S::Necklace, 582, 7, "O O O C50 C60 D4 D6"},
    {T::Wedding, S::Shoes, 589, 13, "O O O O C30 C50 C80 C50 D3 D3 D5 D8 D10"},
    {T::Wedding, S::Veil, 602, 11, "O O O O O C20 C30 C30 C50 D3 D5"},
    {T::Makeup, S::Eyes, 613, 6, "O O C10 C20 D1 D2"},
    {T::Makeup, S::Eyebrows, 619, 6, "O O C10 C20 D1 D2"},
    {T::Makeup, S::Lips, 625, 6, "O O C10 C20 D1 D2"},
};

// Reads the price codes of one run into the catalog; returns the number of codes read, or
// -1 on a malformed code, so the build can prove every run has exactly its count.
constexpr int parseRun(const CatalogRun& run, std::array<CatalogItem, kItemCount>* out) {
    // Runs in two ways: with a null out it only checks and counts, and with an array it also
    // stores the records. Using one parser for both means the codes that were checked are read the
    // same way when they are stored.
    const char* p = run.prices;
    int n = 0;
    while (*p != '\0') {
        if (*p == ' ') {
            ++p;
            continue;
        }
        // The letter is consumed before the digits. For "C60" the value then grows 0, 6, 60 and
        // the loop stops at the space; for "O" no digit follows and the value stays 0.
        const char kind = *p++;
        int value = 0;
        while (*p >= '0' && *p <= '9') value = value * 10 + (*p++ - '0');
        // Both prices start at 0 and at most one is set below, so an item is sold for coins or for
        // diamonds, not for both, and an owned item has no price.
        CatalogItem item{static_cast<int32_t>(run.theme), static_cast<int32_t>(run.slot), 0, 0, 0};
        // The value is tested along with the letter, so "O5", "C" and "D0" are all rejected rather
        // than read as free or oddly priced items.
        if (kind == 'O' && value == 0) {
            item.state = kItemOwned;
        } else if (kind == 'C' && value > 0) {
            item.state = kItemForCoins;
            item.coinPrice = value;
        } else if (kind == 'D' && value > 0) {
            item.state = kItemForDiamonds;
            item.diamondPrice = value;
        } else {
            // A count is never negative, so this result cannot match a sensible run.count and
            // makes the consistency check fail.
            return -1;
        }
        // n is still the number of codes finished before this one, which is the index of the
        // current item.
        const int id = run.firstId + n;
        // The bound keeps the write inside the array if a run reaches past the last id; the code
        // is still counted.
        if (out != nullptr && id < kItemCount) (*out)[id] = item;
        ++n;
    }
    return n;
}

// Walks the runs with the id that should come next. The first run starts at 0 and holds 19 items,
// so the second must start at 19; its 15 items put the third at 34. A gap, an overlap or a wrong
// number of price codes ends the walk.
constexpr bool runsAreConsistent() {
    int next = 0;
    for (const CatalogRun& run : kRuns) {
        if (run.firstId != next || parseRun(run, nullptr) != run.count) return false;
        next += run.count;
    }
    // Without this test the runs could agree with each other and still leave the end of the
    // catalog as zeroed records, or overrun it.
    return next == kItemCount;
}
static_assert(runsAreConsistent(), "catalog runs must be contiguous and carry one price per item");

// Starts from zeroed records and lets each run fill its own range of ids. The result of parseRun
// can be ignored because the assertion above has already shown that every run parses to its exact
// count.
constexpr std::array<CatalogItem, kItemCount> buildCatalog() {
    std::array<CatalogItem, kItemCount> items{};
    for (const CatalogRun& run : kRuns) parseRun(run, &items);
    return items;
}

// Evaluated by the compiler, so the finished table exists before any other static initialiser runs
// and can be used from one.
constexpr std::array<CatalogItem, kItemCount> kCatalog = buildCatalog();

// Required fame level, diamond price, coin price. Model 19 needs level 100, one past the
// level cap, so she can never be hired.
constexpr std::array<ModelInfo, kModelCount> kModels = {{
    {1, 0, 0},    {2, 0, 0},       {3, 0, 0},     {4, 0, 10},    {5, 0, 20},    {6, 0, 50},
    {8, 0, 80},   {9, 0, 100},     {12, 0, 120},  {13, 0, 150},  {15, 0, 180},  {17, 0, 200},
    {19, 0, 220}, {22, 0, 250},    {24, 0, 280},  {27, 10, 0},   {29, 10, 0},   {33, 10, 0},
    {36, 10, 0},  {100, 100, 100}, {40, 10, 100}, {43, 10, 100}, {47, 10, 200}, {50, 15, 300},
}};

// A linear search that gives a pointer into the constant table, valid for the whole program. Null
// means the catalog has no such pair, and callers have to test for it before reading the run.
const CatalogRun* findRun(ThemeType theme, ItemSlot slot) {
    for (const CatalogRun& run : kRuns) {
        if (run.theme == theme && run.slot == slot) return &run;
    }
    return nullptr;
}

// Image part word of a slot as it appears in the file names of themes 1..4.
const char* partWord(ItemSlot slot) {
    switch (slot) {
    case S::Dress: return "dress";
    case S::Mask: return "mask";
    case S::Sunglasses: return "sunglasses";
    case S::Bag: return "bag";
    case S::Earring: return "earring";
    case S::Hat: return "hat";
    case S::Bouquet: return "bouquet";
    case S::Crown: return "crown";
    case S::Necklace: return "necklace";
    case S::Bracelet: return "bracelet";
    case S::Hair: return "hair";
    case S::Shoes: return "shoes";
    case S::Downclo: return "downclo";
    case S::Upclo: return "upclo";
    case S::Upperclo: return "upperclo";
    case S::Socks: return "socks";
    case S::Gloves: return "gloves";
    case S::Veil: return "veil";
    // The makeup slots end up here. Their names come from lists, so itemName does not ask for
    // their word.
    default: return nullptr;
    }
}

// Gives null for the couture and makeup themes. itemName deals with both before it needs a prefix,
// which matters because a null must not reach the "%s" in formatName.
const char* themePrefix(ThemeType theme) {
    switch (theme) {
    case T::Jeans: return "jeans_";
    case T::HipHop: return "hip_";
    case T::Punk: return "punk_";
    case T::Wedding: return "wedding_";
    default: return nullptr;
    }
}

// The name table of a couture run (and of the veil run), or null when the run is named by rule.
const char* const* nameTable(ThemeType theme, ItemSlot slot, bool thumbnail) {
    // The veil files carry a "_b" or "_f" after the number that differs from item to item, so the
    // numbered rule cannot produce them.
    if (theme == T::Wedding && slot == S::Veil) return thumbnail ? weddingVeilSubAddr : weddingVeilAddr;
    if (theme == T::Makeup) {
        // The makeup lists serve both requests: the thumbnail flag is not looked at, and the image
        // and the thumbnail of a colour have the same name.
        if (slot == S::Eyes) return EyeSubAddr;
        if (slot == S::Eyebrows) return EyebrowSubAddr;
        if (slot == S::Lips) return LibsSubAddr;
        return nullptr;
    }
    // From here on only couture has lists; null sends the other themes to the numbered rule.
    if (theme != T::Dress) return nullptr;
    // Each list must be as long as the count of its run, since itemName checks the index against
    // the run and not against the list.
    switch (slot) {
    case S::Dress: return thumbnail ? DressSubSpriteList : DressSpriteList;
    case S::Hair: return thumbnail ? hairSubList : hairList;
    case S::Earring: return thumbnail ? earringSubList : earringList;
    case S::Necklace: return thumbnail ? necklaceSubList : necklaceList;
    case S::Bracelet: return thumbnail ? braceletSubList : braceletList;
    case S::Shoes: return thumbnail ? ShoesSubSpriteList : ShoesSpriteList;
    case S::Crown: return thumbnail ? CrwonSubSpriteList : CrownSpriteList;
    default: return nullptr;
    }
}

// Joins the parts by the common pattern: "punk_", "hat", 2 and true give "punk_hat_2_sub.png".
// snprintf cuts off anything beyond the buffer and still ends the string, and the words used here
// are far shorter than that.
std::string formatName(const char* prefix, const char* word, int number, bool thumbnail) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s%s_%d%s.png", prefix, word, number, thumbnail ? "_sub" : "");
    return buf;
}

// The order of the tests matters: the run check comes first and guards the list access, the lists
// come before the rule, and the two exceptions come before the general case. A pair without a run,
// or an index outside it, gives an empty string.
std::string itemName(ThemeType theme, ItemSlot slot, int index, bool thumbnail) {
    const CatalogRun* run = findRun(theme, slot);
    if (run == nullptr || index < 0 || index >= run->count) return {};
    if (const char* const* table = nameTable(theme, slot, thumbnail)) return table[index];
    // The couture masks have no name table: they follow the numbered rule.
    if (theme == T::Dress) return formatName("masquerade_", partWord(slot), index, thumbnail);
    // The wedding bracelets are drawn from the end of the bouquet pictures (9..12), while
    // their picker thumbnails keep the bracelet names.
    if (theme == T::Wedding && slot == S::Bracelet && !thumbnail)
        return formatName("wedding_", "bouquet", index + 9, false);
    // Only jeans, hip-hop, punk and wedding arrive here, and every slot they have a run for has a
    // word, so neither the prefix nor the word is null.
    return formatName(themePrefix(theme), partWord(slot), index, thumbnail);
}

} // namespace

// Eight masquerade names come first, then the ball names, so index 8 is "ball_dress_0.png". The
// masquerade dresses have no underscore before the number, unlike the ball ones. The header's
// extern declarations give these constant arrays external linkage; without them they would be
// private to this source file.
const char* const DressSpriteList[19] = {
    "masquerade_dress0.png", "masquerade_dress1.png", "masquerade_dress2.png", "masquerade_dress3.png",
    "masquerade_dress4.png", "masquerade_dress5.png", "masquerade_dress6.png", "masquerade_dress7.png",
    "ball_dress_0.png",      "ball_dress_1.png",      "ball_dress_2.png",      "ball_dress_3.png",
    "ball_dress_4.png",      "ball_dress_5.png",      "ball_dress_6.png",      "ball_dress_7.png",
    "ball_dress_8.png",      "ball_dress_9.png",      "ball_dress_10.png",
};
// Masquerade names fill 0..7 and ball names 8..16. Index 8 is "ball_hair_0.png", which has catalog
// id 34 + 8 = 42.
const char* const hairList[17] = {
    "masquerade_hair_0.png", "masquerade_hair_1.png", "masquerade_hair_2.png", "masquerade_hair_3.png",
    "masquerade_hair_4.png", "masquerade_hair_5.png", "masquerade_hair_6.png", "masquerade_hair_7.png",
    "ball_hair_0.png",       "ball_hair_1.png",       "ball_hair_2.png",       "ball_hair_3.png",
    "ball_hair_4.png",       "ball_hair_5.png",       "ball_hair_6.png",       "ball_hair_7.png",
    "ball_hair_8.png",
};
// The switch to ball names is again at index 8, leaving seven of them for the run of 15.
const char* const earringList[15] = {
    "masquerade_earring_0.png", "masquerade_earring_1.png", "masquerade_earring_2.png", "masquerade_earring_3.png",
    "masquerade_earring_4.png", "masquerade_earring_5.png", "masquerade_earring_6.png", "masquerade_earring_7.png",
    "ball_earring_0.png",       "ball_earring_1.png",       "ball_earring_2.png",       "ball_earring_3.png",
    "ball_earring_4.png",       "ball_earring_5.png",       "ball_earring_6.png",
};
const char* const necklaceList[16] = {
    "masquerade_necklace_0.png", "masquerade_necklace_1.png", "masquerade_necklace_2.png", "masquerade_necklace_3.png",
    "masquerade_necklace_4.png", "masquerade_necklace_5.png", "masquerade_necklace_6.png", "masquerade_necklace_7.png",
    "ball_necklace_0.png",       "ball_necklace_1.png",       "ball_necklace_2.png",       "ball_necklace_3.png",
    "ball_necklace_4.png",       "ball_necklace_5.png",       "ball_necklace_6.png",       "ball_necklace_7.png",
};
// This run has ball names only, so here the index and the number in the name agree.
const char* const braceletList[4] = {
    "ball_bracelet_0.png",
    "ball_bracelet_1.png",
    "ball_bracelet_2.png",
    "ball_bracelet_3.png",
};
// Index 8 starts the ball names, and the last index, 18, is "ball_shoes_10.png".
const char* const ShoesSpriteList[19] = {
    "masquerade_shoes_0.png", "masquerade_shoes_1.png", "masquerade_shoes_2.png", "masquerade_shoes_3.png",
    "masquerade_shoes_4.png", "masquerade_shoes_5.png", "masquerade_shoes_6.png", "masquerade_shoes_7.png",
    "ball_shoes_0.png",       "ball_shoes_1.png",       "ball_shoes_2.png",       "ball_shoes_3.png",
    "ball_shoes_4.png",       "ball_shoes_5.png",       "ball_shoes_6.png",       "ball_shoes_7.png",
    "ball_shoes_8.png",       "ball_shoes_9.png",       "ball_shoes_10.png",
};
const char* const CrownSpriteList[10] = {
    "ball_crown_0.png", "ball_crown_1.png", "ball_crown_2.png", "ball_crown_3.png", "ball_crown_4.png",
    "ball_crown_5.png", "ball_crown_6.png", "ball_crown_7.png", "ball_crown_8.png", "ball_crown_9.png",
};
// The suffix belongs to the single item: 0, 1, 2, 5 and 6 have "_b" and the rest "_f". A new veil
// must be entered here and in weddingVeilSubAddr with the same suffix.
const char* const weddingVeilAddr[11] = {
    "wedding_veil_0_b.png", "wedding_veil_1_b.png", "wedding_veil_2_b.png",  "wedding_veil_3_f.png",
    "wedding_veil_4_f.png", "wedding_veil_5_b.png", "wedding_veil_6_b.png",  "wedding_veil_7_f.png",
    "wedding_veil_8_f.png", "wedding_veil_9_f.png", "wedding_veil_10_f.png",
};

// The thumbnail lists follow the order of the full-size lists entry by entry. If one is reordered
// alone, the picker shows a different item from the one that is drawn.
const char* const DressSubSpriteList[19] = {
    "masquerade_dress0_sub.png", "masquerade_dress1_sub.png", "masquerade_dress2_sub.png", "masquerade_dress3_sub.png",
    "masquerade_dress4_sub.png", "masquerade_dress5_sub.png", "masquerade_dress6_sub.png", "masquerade_dress7_sub.png",
    "ball_dress_0_sub.png",      "ball_dress_1_sub.png",      "ball_dress_2_sub.png",      "ball_dress_3_sub.png",
    "ball_dress_4_sub.png",      "ball_dress_5_sub.png",      "ball_dress_6_sub.png",      "ball_dress_7_sub.png",
    "ball_dress_8_sub.png",      "ball_dress_9_sub.png",      "ball_dress_10_sub.png",
};
const char* const hairSubList[17] = {
    "masquerade_hair_0_sub.png", "masquerade_hair_1_sub.png", "masquerade_hair_2_sub.png", "masquerade_hair_3_sub.png",
    "masquerade_hair_4_sub.png", "masquerade_hair_5_sub.png", "masquerade_hair_6_sub.png", "masquerade_hair_7_sub.png",
    "ball_hair_0_sub.png",       "ball_hair_1_sub.png",       "ball_hair_2_sub.png",       "ball_hair_3_sub.png",
    "ball_hair_4_sub.png",       "ball_hair_5_sub.png",       "ball_hair_6_sub.png",       "ball_hair_7_sub.png",
    "ball_hair_8_sub.png",
};
const char* const earringSubList[15] = {
    "masquerade_earring_0_sub.png", "masquerade_earring_1_sub.png", "masquerade_earring_2_sub.png",
    "masquerade_earring_3_sub.png", "masquerade_earring_4_sub.png", "masquerade_earring_5_sub.png",
    "masquerade_earring_6_sub.png", "masquerade_earring_7_sub.png", "ball_earring_0_sub.png",
    "ball_earring_1_sub.png",       "ball_earring_2_sub.png",       "ball_earring_3_sub.png",
    "ball_earring_4_sub.png",       "ball_earring_5_sub.png",       "ball_earring_6_sub.png",
};
const char* const necklaceSubList[16] = {
    "masquerade_necklace_0_sub.png", "masquerade_necklace_1_sub.png", "masquerade_necklace_2_sub.png",
    "masquerade_necklace_3_sub.png", "masquerade_necklace_4_sub.png", "masquerade_necklace_5_sub.png",
    "masquerade_necklace_6_sub.png", "masquerade_necklace_7_sub.png", "ball_necklace_0_sub.png",
    "ball_necklace_1_sub.png",       "ball_necklace_2_sub.png",       "ball_necklace_3_sub.png",
    "ball_necklace_4_sub.png",       "ball_necklace_5_sub.png",       "ball_necklace_6_sub.png",
    "ball_necklace_7_sub.png",
};
const char* const braceletSubList[4] = {
    "ball_bracelet_0_sub.png",
    "ball_bracelet_1_sub.png",
    "ball_bracelet_2_sub.png",
    "ball_bracelet_3_sub.png",
};
const char* const ShoesSubSpriteList[19] = {
    "masquerade_shoes_0_sub.png", "masquerade_shoes_1_sub.png", "masquerade_shoes_2_sub.png",
    "masquerade_shoes_3_sub.png", "masquerade_shoes_4_sub.png", "masquerade_shoes_5_sub.png",
    "masquerade_shoes_6_sub.png", "masquerade_shoes_7_sub.png", "ball_shoes_0_sub.png",
    "ball_shoes_1_sub.png",       "ball_shoes_2_sub.png",       "ball_shoes_3_sub.png",
    "ball_shoes_4_sub.png",       "ball_shoes_5_sub.png",       "ball_shoes_6_sub.png",
    "ball_shoes_7_sub.png",       "ball_shoes_8_sub.png",       "ball_shoes_9_sub.png",
    "ball_shoes_10_sub.png",
};
// The spelling of this name is shared with the header's declaration and with nameTable, so a
// rename has to cover all three.
const char* const CrwonSubSpriteList[10] = {
    "ball_crown_0_sub.png", "ball_crown_1_sub.png", "ball_crown_2_sub.png", "ball_crown_3_sub.png",
    "ball_crown_4_sub.png", "ball_crown_5_sub.png", "ball_crown_6_sub.png", "ball_crown_7_sub.png",
    "ball_crown_8_sub.png", "ball_crown_9_sub.png",
};
const char* const weddingVeilSubAddr[11] = {
    "wedding_veil_0_b_sub.png", "wedding_veil_1_b_sub.png", "wedding_veil_2_b_sub.png",  "wedding_veil_3_f_sub.png",
    "wedding_veil_4_f_sub.png", "wedding_veil_5_b_sub.png", "wedding_veil_6_b_sub.png",  "wedding_veil_7_f_sub.png",
    "wedding_veil_8_f_sub.png", "wedding_veil_9_f_sub.png", "wedding_veil_10_f_sub.png",
};

// The strings are handed out exactly as written, spellings such as "defult" included, so they have
// to agree with the names of the picture files.
const char* const EyeSubAddr[6] = {
    "makeup_eyes_defult_s.png", "makeup_eyes_black_s.png",  "makeup_eyes_green_s.png",
    "makeup_eyes_violet_s.png", "makeup_eyes_yellow_s.png", "makeup_eyes_blue_s.png",
};
const char* const EyebrowSubAddr[6] = {
    "makeup_eyebrows_defult_s.png",   "makeup_eyebrows_black_s.png",       "makeup_eyebrows_brown_s.png",
    "makeup_eyebrows_redbrown_s.png", "makeup_eyebrows_darkyelleow_s.png", "makeup_eyebrows_yelleow_s.png",
};
const char* const LibsSubAddr[6] = {
    "makeup_lips_defult_s.png", "makeup_lips_orange_s.png", "makeup_lips_darkred_s.png",
    "makeup_lips_red_s.png",    "makeup_lips_pink_s.png",   "makeup_lips_violet_s.png",
};
// These are printf patterns and not finished names: with 4 the first becomes "guest4_body.png".
// Each has exactly one "%d", so a caller supplies one int.
const char* const spriteStandard[6] = {
    "guest%d_body.png",  "guest%d_eyes0.png", "guest%d_eyebrows0.png",
    "guest%d_lips0.png", "guest%d_hair.png",  "guest%d_clothes.png",
};

// Gives a reference to the constant table, so callers can keep it, and must copy the records if
// they want to change states.
const std::array<CatalogItem, kItemCount>& itemCatalog() { return kCatalog; }

const std::array<ModelInfo, kModelCount>& modelTable() { return kModels; }

// The failure value is -1 because 0 is a real id, that of the first couture dress.
int firstItemId(ThemeType theme, ItemSlot slot) {
    const CatalogRun* run = findRun(theme, slot);
    return run != nullptr ? run->firstId : -1;
}

// A missing run has length 0, so a loop over its items simply does nothing.
int itemRunLength(ThemeType theme, ItemSlot slot) {
    const CatalogRun* run = findRun(theme, slot);
    return run != nullptr ? run->count : 0;
}

// Uses the same range test as itemName. For example, punk hats start at 429 and there are seven,
// so index 6 gives 435 and index 7 gives -1 instead of the first necklace.
int catalogId(ThemeType theme, ItemSlot slot, int index) {
    const CatalogRun* run = findRun(theme, slot);
    if (run == nullptr || index < 0 || index >= run->count) return -1;
    return run->firstId + index;
}

std::string itemImageName(ThemeType theme, ItemSlot slot, int index) { return itemName(theme, slot, index, false); }

std::string itemThumbnailName(ThemeType theme, ItemSlot slot, int index) { return itemName(theme, slot, index, true); }

namespace _PreDefine {

namespace {

// Column offsets from the window centre shared by the two-row grids.
constexpr float kGridColumns[3] = {12.f, 93.5f, 174.5f};
// Column offsets of the three-row grids.
constexpr float kRowColumns[3] = {11.f, 93.f, 175.f};

// Adds an offset to the middle of the window: with a 320 by 480 window, offsets 12 and 24.5 give
// the point (172, 264.5).
engine::Vec2 fromCentre(engine::Size win, float dx, float dy) { return {win.width / 2 + dx, win.height / 2 + dy}; }

} // namespace

// These points do not depend on the window size. The index is not checked, so it must be within
// 0..5.
engine::Vec2 ModelPosition(int i) {
    static constexpr engine::Vec2 kPoints[6] = {
        {129.f, 717.5f}, {129.5f, 723.f}, {129.5f, 691.5f}, {131.5f, 648.5f}, {78.5f, 342.f}, {0.f, 0.f},
    };
    return kPoints[i];
}

// The remainder picks the column and the comparison the row: i = 4 gives column 1 at 93.5 in the
// lower row at -70.5. A negative i would read before the column array.
engine::Vec2 SumnailType1Position(int i, engine::Size win) {
    return fromCentre(win, kGridColumns[i % 3], i < 3 ? 24.5f : -70.5f);
}

// Gives the same points as SumnailType1Position for 0..2, and the function below the same as 3..5.
// The row offsets are written in both places, so moving a row means changing both.
engine::Vec2 Sumnail_2_Type_1(int i, engine::Size win) { return fromCentre(win, kGridColumns[i], 24.5f); }

engine::Vec2 Sumnail_2_Type_2(int i, engine::Size win) { return fromCentre(win, kGridColumns[i], -70.5f); }

// Shares the columns of the other two-row grid but sets its rows 114 apart instead of 95.
engine::Vec2 hairSumnailType1Position(int i, engine::Size win) {
    return fromCentre(win, kGridColumns[i % 3], i < 3 ? 52.f : -62.f);
}

// The columns are 43.5 apart. Index 0 is both the leftmost and 10 units higher than the others, so
// the tabs are not interchangeable by index.
engine::Vec2 SubMenuPosition(int i, engine::Size win) {
    static constexpr float kTabColumns[6] = {-15.f, 28.5f, 72.f, 115.5f, 159.f, 202.5f};
    return fromCentre(win, kTabColumns[i], i == 0 ? 97.5f : 87.5f);
}

// Each of these row functions takes a column 0..2, not a running index over nine cells, so the
// caller chooses the row by choosing the function.
engine::Vec2 Sumnail_3_type_1(int i, engine::Size win) { return fromCentre(win, kRowColumns[i], 71.f); }

engine::Vec2 Sumnail_3_type_2(int i, engine::Size win) { return fromCentre(win, kRowColumns[i], -4.5f); }

engine::Vec2 Sumnail_3_type_3(int i, engine::Size win) { return fromCentre(win, kRowColumns[i], -79.5f); }

// The dress room uses the same columns with rows about 65 apart, closer than the 75 or so of the
// grid above.
engine::Vec2 DressRoom_Sumnail_3_type_1(int i, engine::Size win) { return fromCentre(win, kRowColumns[i], 43.5f); }

engine::Vec2 DressRoom_Sumnail_3_type_2(int i, engine::Size win) { return fromCentre(win, kRowColumns[i], -21.5f); }

engine::Vec2 DressRoom_Sumnail_3_type_3(int i, engine::Size win) { return fromCentre(win, kRowColumns[i], -86.f); }

namespace {
// The positions reach the director only through this helper, so the sized forms work without one.
engine::Size windowSize() { return engine::Director::getInstance()->getWinSize(); }
} // namespace

// The extra Size argument selects the two-argument overload, so these forwarders do not call
// themselves.
engine::Vec2 SumnailType1Position(int i) { return SumnailType1Position(i, windowSize()); }
engine::Vec2 Sumnail_2_Type_1(int i) { return Sumnail_2_Type_1(i, windowSize()); }
engine::Vec2 Sumnail_2_Type_2(int i) { return Sumnail_2_Type_2(i, windowSize()); }
engine::Vec2 hairSumnailType1Position(int i) { return hairSumnailType1Position(i, windowSize()); }
engine::Vec2 SubMenuPosition(int i) { return SubMenuPosition(i, windowSize()); }
engine::Vec2 Sumnail_3_type_1(int i) { return Sumnail_3_type_1(i, windowSize()); }
engine::Vec2 Sumnail_3_type_2(int i) { return Sumnail_3_type_2(i, windowSize()); }
engine::Vec2 Sumnail_3_type_3(int i) { return Sumnail_3_type_3(i, windowSize()); }
engine::Vec2 DressRoom_Sumnail_3_type_1(int i) { return DressRoom_Sumnail_3_type_1(i, windowSize()); }
engine::Vec2 DressRoom_Sumnail_3_type_2(int i) { return DressRoom_Sumnail_3_type_2(i, windowSize()); }
engine::Vec2 DressRoom_Sumnail_3_type_3(int i) { return DressRoom_Sumnail_3_type_3(i, windowSize()); }

} // namespace _PreDefine
