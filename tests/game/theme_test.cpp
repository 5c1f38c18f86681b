/*
 * Checks who owns what in the item records: what a new game starts with, what openTheme changes,
 * and what survives a restart. The tests work on the dm instance and the save directory dir
 * supplied by the fixture, and compare each record with the catalog entry of the same id. A
 * restart is played by resetForTests followed by getInstance, after which dm must be fetched again
 * because the old pointer is no longer the current instance.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "fresh_game_fixture.h"
#include "store/DataManager.h"
#include "store/_PreDefine.h"

namespace {

namespace fs = std::filesystem;

class Themes : public FreshGameFixture {
protected:
    Themes() : FreshGameFixture("glamdrift-theme-") {}
};

TEST_F(Themes, NewGameOwnsEveryWearableItemButNotTheMakeupColours) {
    for (int id = 0; id < kItemCount; ++id) {
        SCOPED_TRACE(id);
        const ItemRecord& it = dm->items[id];
        const CatalogItem& c = itemCatalog()[id];
        // Prices stay in the records even where the item is owned.
        EXPECT_EQ(it.coinPrice, c.coinPrice);
        EXPECT_EQ(it.diamondPrice, c.diamondPrice);
        // Makeup items keep the state the catalog gives them, while items of the other themes are
        // owned whatever the catalog says.
        EXPECT_EQ(it.state, it.theme == static_cast<int32_t>(ThemeType::Makeup) ? c.state : kItemOwned);
    }
    // Colours 2..5 of each makeup kind are still for sale.
    for (int first : {613, 619, 625}) {
        // For the kind starting at 613 this looks at 614, 615 and 618: the first colour owned, the
        // second sold for coins, the fifth for diamonds.
        EXPECT_EQ(dm->items[first + 1].state, kItemOwned);
        EXPECT_EQ(dm->items[first + 2].state, kItemForCoins);
        EXPECT_EQ(dm->items[first + 5].state, kItemForDiamonds);
    }
    for (int t = 0; t < kWearableThemeCount; ++t) EXPECT_EQ(dm->themeOpen[t], 1) << t;
}

TEST_F(Themes, OpeningAThemeOwnsItsItemsAndSavesBothFiles) {
    // A new game already owns the wearable items, so they are put back to their catalog states and
    // the flag is cleared; otherwise openTheme would have nothing visible to do.
    for (int id = 0; id < kItemCount; ++id) dm->items[id].state = itemCatalog()[id].state;
    dm->themeOpen[3] = 0;
    // With both files gone, finding them afterwards proves that openTheme itself wrote them.
    fs::remove(dir / "Catwalkery");
    fs::remove(dir / "Catwalkery2");

    dm->openTheme(ThemeType::Punk);
    for (int id = 0; id < kItemCount; ++id) {
        const bool punk = dm->items[id].theme == static_cast<int32_t>(ThemeType::Punk);
        EXPECT_EQ(dm->items[id].state, punk ? kItemOwned : itemCatalog()[id].state) << id;
    }
    EXPECT_EQ(dm->themeOpen[3], 1);
    EXPECT_EQ(dm->themeOpen[2], 1) << "other flags untouched";
    EXPECT_TRUE(fs::exists(dir / "Catwalkery"));
    EXPECT_TRUE(fs::exists(dir / "Catwalkery2"));

    // The saved state carries the opened theme into the next run.
    dm->tutorialActive = 0;
    ASSERT_TRUE(dm->saveAppData());
    DataManager::resetForTests();
    dm = DataManager::getInstance();
    // The two items together show that the state was really loaded: a fallback to new-game
    // defaults would also own the punk item, but it would own the veil too.
    EXPECT_EQ(dm->items[449 + 15].state, kItemOwned);
    EXPECT_EQ(dm->items[602 + 10].state, kItemForDiamonds) << "wedding veils stayed for sale";
}

TEST_F(Themes, LosingOnlyTheSecondFileReopensEveryTheme) {
    dm->tutorialActive = 0;
    // A marker value held in the first file, used below to tell a kept file from a fresh start.
    dm->coins = 75;
    ASSERT_TRUE(dm->saveAppData());
    fs::remove(dir / "Catwalkery2");

    DataManager::resetForTests();
    dm = DataManager::getInstance();
    EXPECT_EQ(dm->coins, 75) << "the first file was kept";
    for (int t = 0; t < kWearableThemeCount; ++t) EXPECT_EQ(dm->themeOpen[t], 1) << t;
    // The deleted file is back at full length once the instance has been created, with no save
    // call in the test.
    EXPECT_EQ(fs::file_size(dir / "Catwalkery2"), static_cast<uintmax_t>(kSecondSaveFileSize));
}

TEST_F(Themes, OpeningAnOpenThemeChangesNothingButSavesAgain) {
    unsigned char before[kSavedBlockSize];
    // The bytes are copied out because the block belongs to the live instance and would change
    // along with it.
    std::copy(dm->savedBlock(), dm->savedBlock() + kSavedBlockSize, before);
    fs::remove(dir / "Catwalkery");
    fs::remove(dir / "Catwalkery2");
    dm->openTheme(ThemeType::Wedding);
    EXPECT_TRUE(std::equal(before, before + kSavedBlockSize, dm->savedBlock()));
    EXPECT_TRUE(fs::exists(dir / "Catwalkery"));
    EXPECT_TRUE(fs::exists(dir / "Catwalkery2"));
}

} // namespace
