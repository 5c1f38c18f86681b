/*
 * Pins down the item catalog, the model table and the fixed layout points that the pickers build
 * on. Items lie in one flat array in which a theme and slot pair owns a contiguous run, and an
 * item is addressed either by its id or by pair and index within the run. The tests check that
 * both ways agree, that price fields match an item's state, and that picture names follow from the
 * same address. The layout tests need no scene: the points are computed from a window size, given
 * by the caller or read from the director.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/Director.h"
#include "store/_PreDefine.h"

namespace {

using S = ItemSlot;
using T = ThemeType;

TEST(Catalog, RunsStartWhereThePickersExpectThem) {
    struct Run {
        T theme;
        S slot;
        int first;
        int count;
    };
    const Run runs[] = {
        {T::Dress, S::Dress, 0, 19},       {T::Dress, S::Mask, 51, 9},       {T::Dress, S::Shoes, 90, 19},
        {T::Jeans, S::Upclo, 199, 16},     {T::Jeans, S::Downclo, 129, 16},  {T::HipHop, S::Hat, 284, 11},
        {T::HipHop, S::Socks, 324, 10},    {T::Punk, S::Upperclo, 500, 15},  {T::Punk, S::Hat, 429, 7},
        {T::Wedding, S::Bracelet, 524, 4}, {T::Wedding, S::Dress, 537, 14},  {T::Wedding, S::Veil, 602, 11},
        {T::Makeup, S::Eyes, 613, 6},      {T::Makeup, S::Eyebrows, 619, 6}, {T::Makeup, S::Lips, 625, 6},
    };
    for (const Run& r : runs) {
        SCOPED_TRACE(r.first);
        EXPECT_EQ(firstItemId(r.theme, r.slot), r.first);
        EXPECT_EQ(itemRunLength(r.theme, r.slot), r.count);
        // The last index maps to the run's last id, and one more gives -1 even where that id
        // exists in another run. For the couture dresses, index 18 gives id 18, while index 19 is
        // refused although id 19 is a valid item.
        EXPECT_EQ(catalogId(r.theme, r.slot, r.count - 1), r.first + r.count - 1);
        EXPECT_EQ(catalogId(r.theme, r.slot, r.count), -1);
        EXPECT_EQ(catalogId(r.theme, r.slot, -1), -1);
    }
    // Pairs the catalog has no run for.
    EXPECT_EQ(firstItemId(T::Jeans, S::Mask), -1);
    // A missing pair has length 0 and no first id, so a loop over its length does nothing and an
    // index into it yields -1.
    EXPECT_EQ(itemRunLength(T::Dress, S::Socks), 0);
    EXPECT_EQ(catalogId(T::Wedding, S::Bag, 0), -1);
}

TEST(Catalog, EveryRecordAgreesWithItsRunAndPriceKind) {
    const auto& items = itemCatalog();
    // Counts the items that are owned from the start, over the whole catalog. Giving an item away,
    // or putting a price on one that was free, changes the total checked after the loop.
    int owned = 0;
    for (int id = 0; id < kItemCount; ++id) {
        SCOPED_TRACE(id);
        const CatalogItem& it = items[id];
        const auto theme = static_cast<T>(it.theme);
        const auto slot = static_cast<S>(it.slot);
        const int first = firstItemId(theme, slot);
        // This must stop the test. With -1 as the first id, the index below would be one too high
        // and the message would point at the wrong cause.
        ASSERT_GE(first, 0);
        EXPECT_EQ(catalogId(theme, slot, id - first), id);
        // The state decides which price may be set: owned items have none, and the others have
        // exactly one of coins and diamonds. A record with both prices, or with a price missing,
        // fails here.
        switch (it.state) {
        case kItemOwned:
            ++owned;
            EXPECT_EQ(it.coinPrice, 0);
            EXPECT_EQ(it.diamondPrice, 0);
            break;
        case kItemForCoins:
            EXPECT_GT(it.coinPrice, 0);
            EXPECT_EQ(it.diamondPrice, 0);
            break;
        case kItemForDiamonds:
            EXPECT_EQ(it.coinPrice, 0);
            EXPECT_GT(it.diamondPrice, 0);
            break;
        default: ADD_FAILURE() << "state " << it.state;
        }
    }
    // The "O" codes of the price table, all runs together.
    EXPECT_EQ(owned, 162);
}

TEST(Catalog, PriceSpotChecks) {
    struct Case {
        int id;
        int state;
        int coins;
        int diamonds;
    };
    // The picks cover all three states, including neighbours that differ: in the mask run, which
    // starts at 51, the third mask (53) is owned and the fourth (54) costs 30 coins.
    const Case cases[] = {
        {0, kItemOwned, 0, 0},         {2, kItemForCoins, 60, 0},     {7, kItemForDiamonds, 0, 20},
        {18, kItemForDiamonds, 0, 30}, {53, kItemOwned, 0, 0},        {54, kItemForCoins, 30, 0},
        {100, kItemOwned, 0, 0},       {132, kItemOwned, 0, 0},       {371, kItemForDiamonds, 0, 20},
        {596, kItemForCoins, 50, 0},   {606, kItemOwned, 0, 0},       {612, kItemForDiamonds, 0, 5},
        {615, kItemForCoins, 10, 0},   {618, kItemForDiamonds, 0, 2}, {630, kItemForDiamonds, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const CatalogItem& it = itemCatalog()[c.id];
        EXPECT_EQ(it.state, c.state);
        EXPECT_EQ(it.coinPrice, c.coins);
        EXPECT_EQ(it.diamondPrice, c.diamonds);
    }
}

TEST(Catalog, ImageNames) {
    // This run follows the plain naming rule from end to end; its last item, index 15, has id 214
    // and the picture jeans_upclo_15.png.
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(catalogId(T::Jeans, S::Upclo, k), 199 + k);
        EXPECT_EQ(itemImageName(T::Jeans, S::Upclo, k), "jeans_upclo_" + std::to_string(k) + ".png");
    }
    struct Case {
        T theme;
        S slot;
        int index;
        const char* image;
        const char* thumbnail;
    };
    // These are mostly the places where names leave the plain rule. The couture dresses join two
    // series, so index 7 is masquerade_dress7 without an underscore and index 8 starts again at
    // ball_dress_0. The wedding bracelets take their worn picture from the bouquets, at index plus
    // 9, but keep a thumbnail of their own. Makeup uses one picture for both. The spelling inside
    // a name is part of it and must not be corrected here alone.
    const Case cases[] = {
        {T::Dress, S::Dress, 7, "masquerade_dress7.png", "masquerade_dress7_sub.png"},
        {T::Dress, S::Dress, 8, "ball_dress_0.png", "ball_dress_0_sub.png"},
        {T::Dress, S::Dress, 18, "ball_dress_10.png", "ball_dress_10_sub.png"},
        {T::Dress, S::Mask, 8, "masquerade_mask_8.png", "masquerade_mask_8_sub.png"},
        {T::Dress, S::Crown, 9, "ball_crown_9.png", "ball_crown_9_sub.png"},
        {T::Dress, S::Bracelet, 0, "ball_bracelet_0.png", "ball_bracelet_0_sub.png"},
        {T::HipHop, S::Hat, 10, "hip_hat_10.png", "hip_hat_10_sub.png"},
        {T::Punk, S::Socks, 8, "punk_socks_8.png", "punk_socks_8_sub.png"},
        {T::Wedding, S::Bracelet, 0, "wedding_bouquet_9.png", "wedding_bracelet_0_sub.png"},
        {T::Wedding, S::Bracelet, 3, "wedding_bouquet_12.png", "wedding_bracelet_3_sub.png"},
        {T::Wedding, S::Veil, 3, "wedding_veil_3_f.png", "wedding_veil_3_f_sub.png"},
        {T::Wedding, S::Veil, 10, "wedding_veil_10_f.png", "wedding_veil_10_f_sub.png"},
        {T::Wedding, S::Gloves, 3, "wedding_gloves_3.png", "wedding_gloves_3_sub.png"},
        {T::Makeup, S::Eyebrows, 4, "makeup_eyebrows_darkyelleow_s.png", "makeup_eyebrows_darkyelleow_s.png"},
        {T::Makeup, S::Lips, 5, "makeup_lips_violet_s.png", "makeup_lips_violet_s.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.image);
        EXPECT_EQ(itemImageName(c.theme, c.slot, c.index), c.image);
        EXPECT_EQ(itemThumbnailName(c.theme, c.slot, c.index), c.thumbnail);
    }
    // An index past the run and a pair without a run both give an empty name, not a name for a
    // picture that does not exist.
    EXPECT_EQ(itemImageName(T::Jeans, S::Upclo, 16), "");
    EXPECT_EQ(itemImageName(T::Jeans, S::Mask, 0), "");
}

TEST(Catalog, EveryItemHasItsOwnPicture) {
    // Worn pictures and thumbnails go into separate sets, because a makeup item has the same name
    // in both and would count as a duplicate in a shared one.
    std::set<std::string> images;
    std::set<std::string> thumbnails;
    for (int id = 0; id < kItemCount; ++id) {
        const CatalogItem& it = itemCatalog()[id];
        const auto theme = static_cast<T>(it.theme);
        const auto slot = static_cast<S>(it.slot);
        const int index = id - firstItemId(theme, slot);
        const std::string image = itemImageName(theme, slot, index);
        const std::string thumb = itemThumbnailName(theme, slot, index);
        ASSERT_FALSE(image.empty()) << id;
        // insert() reports false for a name already in the set, so two items with the same picture
        // fail at the second one.
        EXPECT_TRUE(images.insert(image).second) << image;
        EXPECT_TRUE(thumbnails.insert(thumb).second) << thumb;
        if (theme != T::Makeup) {
            EXPECT_NE(thumb.find("_sub.png"), std::string::npos) << thumb;
        }
    }
}

TEST(Catalog, Models) {
    const auto& models = modelTable();
    EXPECT_EQ(models[0].requiredLevel, 1);
    EXPECT_EQ(models[0].coinPrice, 0);
    EXPECT_EQ(models[3].coinPrice, 10);
    EXPECT_EQ(models[14].requiredLevel, 24);
    EXPECT_EQ(models[14].coinPrice, 280);
    // The unreachable model: one level past the cap.
    EXPECT_EQ(models[19].requiredLevel, 100);
    EXPECT_EQ(models[23].requiredLevel, 50);
    EXPECT_EQ(models[23].coinPrice, 300);
    EXPECT_EQ(models[23].diamondPrice, 15);
    for (int m = 0; m < kModelCount; ++m) {
        SCOPED_TRACE(m);
        EXPECT_EQ(models[m].diamondPrice > 0, m >= 15);
        // Levels rise from model to model except around model 19, whose 100 stands above
        // everything. Both comparisons that touch it are left out: 19 against 18, and 20 against
        // 19. Model 0 has no predecessor.
        if (m > 0 && m != 19 && m != 20) {
            EXPECT_GT(models[m].requiredLevel, models[m - 1].requiredLevel);
        }
    }
}

TEST(Layout, PointsFollowTheWindowCentre) {
    // The centre is (240, 160) here, so thumbnail 4 stands at 240 + 93.5 and 160 - 70.5. The
    // columns at 252, 333.5 and 414.5 are not evenly spaced, so a point cannot be worked out from
    // its neighbour.
    const engine::Size small{480, 320};
    EXPECT_EQ(_PreDefine::SumnailType1Position(4, small), engine::Vec2(333.5f, 89.5f));
    EXPECT_EQ(_PreDefine::SumnailType1Position(0, small), engine::Vec2(252.f, 184.5f));
    EXPECT_EQ(_PreDefine::SumnailType1Position(5, small), engine::Vec2(414.5f, 89.5f));
    EXPECT_EQ(_PreDefine::Sumnail_2_Type_1(2, small), engine::Vec2(414.5f, 184.5f));
    EXPECT_EQ(_PreDefine::Sumnail_2_Type_2(1, small), engine::Vec2(333.5f, 89.5f));
    EXPECT_EQ(_PreDefine::hairSumnailType1Position(3, small), engine::Vec2(252.f, 98.f));
    EXPECT_EQ(_PreDefine::hairSumnailType1Position(1, small), engine::Vec2(333.5f, 212.f));
    EXPECT_EQ(_PreDefine::SubMenuPosition(0, small), engine::Vec2(225.f, 257.5f));
    EXPECT_EQ(_PreDefine::SubMenuPosition(5, small), engine::Vec2(442.5f, 247.5f));
    EXPECT_EQ(_PreDefine::Sumnail_3_type_1(0, small), engine::Vec2(251.f, 231.f));
    EXPECT_EQ(_PreDefine::Sumnail_3_type_2(1, small), engine::Vec2(333.f, 155.5f));
    EXPECT_EQ(_PreDefine::Sumnail_3_type_3(2, small), engine::Vec2(415.f, 80.5f));
    EXPECT_EQ(_PreDefine::DressRoom_Sumnail_3_type_1(2, small), engine::Vec2(415.f, 203.5f));
    EXPECT_EQ(_PreDefine::DressRoom_Sumnail_3_type_2(0, small), engine::Vec2(251.f, 138.5f));
    EXPECT_EQ(_PreDefine::DressRoom_Sumnail_3_type_3(1, small), engine::Vec2(333.f, 74.f));
    // A wider screen moves every point with the centre.
    EXPECT_EQ(_PreDefine::SumnailType1Position(4, {568, 320}), engine::Vec2(377.5f, 89.5f));
    EXPECT_EQ(_PreDefine::SubMenuPosition(2, {480, 360}), engine::Vec2(312.f, 267.5f));
}

TEST(Layout, PointsReadTheDirectorsWindowAtEachCall) {
    engine::Director* d = engine::Director::getInstance();
    d->setDesignResolutionSize(480, 320);
    EXPECT_EQ(_PreDefine::SumnailType1Position(4), engine::Vec2(333.5f, 89.5f));
    EXPECT_EQ(_PreDefine::DressRoom_Sumnail_3_type_3(0), engine::Vec2(251.f, 74.f));
    // Raising the height by 40 moves the centre up by 20, and the same call must now give 109.5
    // instead of 89.5. A point stored at the first call would fail here.
    d->setDesignResolutionSize(480, 360);
    EXPECT_EQ(_PreDefine::SumnailType1Position(4), engine::Vec2(333.5f, 109.5f));
    EXPECT_EQ(_PreDefine::hairSumnailType1Position(0), engine::Vec2(252.f, 232.f));
}

// These points take no window size, unlike the others. Index 5 gives the origin.
TEST(Layout, ModelPositionsAreFixedInModelSpace) {
    EXPECT_EQ(_PreDefine::ModelPosition(0), engine::Vec2(129.f, 717.5f));
    EXPECT_EQ(_PreDefine::ModelPosition(3), engine::Vec2(131.5f, 648.5f));
    EXPECT_EQ(_PreDefine::ModelPosition(4), engine::Vec2(78.5f, 342.f));
    EXPECT_EQ(_PreDefine::ModelPosition(5), engine::Vec2(0.f, 0.f));
}

} // namespace
