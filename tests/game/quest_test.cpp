/*
 * Plays the quest rules directly on the game's store, without any popup: a test arranges the list,
 * room, model and outfit, calls questCheck, setLevel or addSpecialQuest, and reads back the list,
 * the pending reward and whether a save was written. The list has a fixed order that the checks
 * rely on: open quests first, then up to three cleared ones, newest first, then records of type
 * None. questCheck takes a model number for a hire and -1 for what happens in a room or show, and
 * returns 1 when it cleared a quest. A cleared quest moves behind the open ones, and depending on
 * its type a successor or a replacement goes on top. Random draws are seeded, so each run sees the
 * same quests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "fresh_game_fixture.h"
#include "store/DataManager.h"
#include "store/QuestTables.h"
#include "store/_PreDefine.h"

namespace {

namespace fs = std::filesystem;

// Records hold their type as a plain integer, so the enum values are converted before comparing.
// None marks the end of the list, even if a record behind it still holds data.
constexpr int32_t kNone = static_cast<int32_t>(QuestType::None);

int32_t t(QuestType type) { return static_cast<int32_t>(type); }

class QuestRules : public FreshGameFixture {
protected:
    QuestRules() : FreshGameFixture("glamdrift-quest-") {}

    // The seed is set after the game has started, so draws made during the start cannot shift
    // those of the test. The save is removed last, so saved() reports only what the test itself
    // does.
    void SetUp() override {
        FreshGameFixture::SetUp();
        seedQuestRandom(12345);
        dropSave();
    }

    // Saves are observed through the file: removed before an operation, present after it
    // exactly when the operation saved.
    void dropSave() { fs::remove(dir / "Catwalkery"); }
    bool saved() const { return fs::exists(dir / "Catwalkery"); }

    // Counts from the top and stops at the first cleared or empty record, so it is right only
    // while all open quests stand together at the front. The bound is tested first, so a
    // completely full list does not read past its end.
    int openCount() const {
        int n = 0;
        while (n < kQuestListSize && dm->quests[n].type != kNone && dm->quests[n].cleared == 0) ++n;
        return n;
    }

    // Builds a record without storing it; setList does that. A templateId of -1 marks a quest that
    // came from no template, and an item of -1 names no particular item.
    QuestRecord quest(QuestType type, int model, int theme, int slot = 0, int templateId = -1, int specialId = 0) {
        QuestRecord r{};
        r.type = t(type);
        r.model = model;
        r.theme = theme;
        r.slot = slot;
        r.item = -1;
        r.rewardCoins = 10;
        r.rewardExperience = 5;
        r.templateId = templateId;
        r.specialId = specialId;
        return r;
    }

    // Replaces the list with the given open quests followed by empty records.
    void setList(std::initializer_list<QuestRecord> open) {
        QuestRecord empty{};
        empty.type = kNone;
        empty.model = -1;
        empty.theme = 6;
        empty.item = empty.rewardCoins = empty.rewardExperience = empty.templateId = empty.specialId = -1;
        // The whole table is emptied, not just the front, because questCheck also looks at records
        // behind the end of the list, as the tests about Claire show. The first quest given
        // becomes the top one.
        std::fill(std::begin(dm->quests), std::end(dm->quests), empty);
        int i = 0;
        for (const QuestRecord& r : open) dm->quests[i++] = r;
    }

    // Sets what questCheck compares for a show: room 4, model, theme and kind, where 1 is a normal
    // show, 2 a special one and 3 an item show. Clearing a special show sets showKind to -1, so
    // this must be called again before each show.
    void enterShow(int model, int theme, int kind) {
        dm->currentRoom = 4;
        dm->currentModel = model;
        dm->currentTheme = theme;
        dm->showKind = kind;
    }
};

TEST_F(QuestRules, TablesAndStartingList) {
    const QuestRecord& t0 = dm->questTemplates[0];
    EXPECT_EQ(t0.type, t(QuestType::ModelHire));
    EXPECT_EQ(t0.model, 0);
    EXPECT_EQ(t0.rewardCoins, 80);
    struct Row {
        int id, model, theme, type, coins, experience;
    };
    const Row rows[] = {
        {4, 1, 6, 1, 100, 40},    {5, 1, 0, 3, 110, 40},   {11, 3, 1, 3, 120, 50},   {56, 18, 1, 3, 190, 100},
        {59, 20, 3, 3, 200, 100}, {63, 21, 6, 4, 100, 70}, {68, 23, 1, 3, 210, 110}, {69, 23, 6, 4, 100, 120},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.id);
        const QuestRecord& q = dm->questTemplates[r.id];
        EXPECT_EQ(q.model, r.model);
        EXPECT_EQ(q.theme, r.theme);
        EXPECT_EQ(q.type, r.type);
        EXPECT_EQ(q.rewardCoins, r.coins);
        EXPECT_EQ(q.rewardExperience, r.experience);
        EXPECT_EQ(q.templateId, r.id);
        EXPECT_EQ(q.item, 0);
        EXPECT_EQ(q.specialId, 0);
    }
    // No model-19 rows: the rows of model 18 are followed by those of model 20.
    EXPECT_EQ(dm->questTemplates[57].model, 18);
    EXPECT_EQ(dm->questTemplates[58].model, 20);
    // Row 70 lies behind the last template. It has type None and no model but keeps its own number
    // as templateId, so a search through the table has a clear end.
    const QuestRecord& t70 = dm->questTemplates[70];
    EXPECT_EQ(t70.type, kNone);
    EXPECT_EQ(t70.model, -1);
    EXPECT_EQ(t70.theme, 6);
    EXPECT_EQ(t70.templateId, 70);

    struct Reward {
        int row, c6, e6, c7, e7, c5, e5;
    };
    const Reward rewards[] = {
        {0, 100, 50, 110, 60, 50, 30},    {11, 100, 60, 110, 60, 50, 30},   {15, 120, 70, 130, 70, 50, 30},
        {26, 150, 80, 180, 90, 50, 40},   {30, 150, 90, 200, 100, 50, 50},  {33, 150, 90, 200, 100, 80, 60},
        {39, 180, 100, 200, 110, 80, 70}, {42, 200, 110, 210, 120, 80, 70},
    };
    for (const Reward& r : rewards) {
        SCOPED_TRACE(r.row);
        const SpecialRewardRecord& s = dm->specialQuestTable[r.row];
        // The table stores pairs of coins and experience. The pairs of row 0 reappear in the level
        // test below: 110 and 60 for an item show, 50 and 30 for a frame change. The last pair,
        // 100 and 80, is the same in all the rows checked.
        const int32_t expected[8] = {r.c6, r.e6, r.c7, r.e7, r.c5, r.e5, 100, 80};
        EXPECT_TRUE(std::equal(expected, expected + 8, s.rewards));
        EXPECT_EQ(s.index, r.row);
    }

    // A new game starts with templates 0 to 3 and one theme show that comes from no template.
    // Several tests below build on these five.
    ASSERT_EQ(openCount(), 5);
    EXPECT_EQ(dm->quests[4].type, t(QuestType::ThemeShow));
    EXPECT_EQ(dm->quests[4].theme, 1);
    EXPECT_EQ(dm->quests[4].specialId, 0);
    EXPECT_EQ(dm->quests[5].type, kNone);
    EXPECT_EQ(dm->quests[999].theme, 6);
}

TEST_F(QuestRules, HiringLydiaInANewGameClearsTheHireQuestAndOffersLaura) {
    dm->models[0].hired = 1;
    EXPECT_EQ(dm->questCheck(1), 0) << "another model's hire check";
    EXPECT_EQ(dm->questCheck(0), 1);
    EXPECT_EQ(dm->pendingRewardQuestType, t(QuestType::ModelHire));
    // pendingReward identifies the quest to be paid: the templateId for a quest from a template,
    // here 0, and the specialId for a special one, as the item show with 7 demonstrates.
    EXPECT_EQ(dm->pendingReward, 0);
    EXPECT_EQ(dm->rewardCoins, 80);
    EXPECT_EQ(dm->rewardExperience, 40);
    EXPECT_EQ(dm->tutorialStage, 1);
    EXPECT_TRUE(saved());

    // Template 4 on top, the other starting quests in their order, then the cleared one.
    const int expectedTemplates[] = {4, 1, 2, 3, -1, 0};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(dm->quests[i].templateId, expectedTemplates[i]) << i;
    EXPECT_EQ(dm->quests[0].model, 1);
    EXPECT_EQ(dm->quests[0].cleared, 0);
    EXPECT_EQ(dm->quests[5].cleared, 1);
    EXPECT_EQ(dm->quests[6].type, kNone);
    EXPECT_EQ(openCount(), 5);
}

// The successor of a hire is the next hire template whose model is still free. With models 0, 1
// and 2 hired, the search passes over template 4 and goes on to template 10 for model 3.
TEST_F(QuestRules, HireSuccessorSkipsModelsAlreadyHired) {
    dm->models[0].hired = 1;
    dm->models[1].hired = 1;
    dm->models[2].hired = 1;
    ASSERT_EQ(dm->questCheck(0), 1);
    EXPECT_EQ(dm->quests[0].templateId, 10); // Bella, the first model not hired yet
    EXPECT_EQ(dm->quests[0].model, 3);

    // Every later model hired: the last hire template is offered anyway.
    setList({quest(QuestType::ModelHire, 20, 6, 0, 58)});
    for (auto& m : dm->models) m.hired = 1;
    ASSERT_EQ(dm->questCheck(20), 1);
    EXPECT_EQ(dm->quests[0].templateId, 67);
}

// Room 1 is the makeup room. With no successor the open quests drop from five to four, so the
// cleared quest lands at index 4, directly behind them.
TEST_F(QuestRules, MakeupQuestHasNoSuccessor) {
    dm->currentRoom = 1;
    dm->currentModel = 0;
    ASSERT_EQ(dm->questCheck(-1), 1);
    EXPECT_EQ(dm->pendingRewardQuestType, t(QuestType::Makeup));
    EXPECT_EQ(dm->pendingReward, 2);
    EXPECT_EQ(openCount(), 4);
    for (int i = 0; i < openCount(); ++i) EXPECT_NE(dm->quests[i].type, t(QuestType::Makeup));
    EXPECT_EQ(dm->quests[4].templateId, 2);
    EXPECT_EQ(dm->quests[4].cleared, 1);
    // A second visit to the makeup room finds nothing.
    EXPECT_EQ(dm->questCheck(-1), 0);
}

TEST_F(QuestRules, FashionShowNeedsANormalShowOfItsTheme) {
    // This special show has theme 0 on purpose: the starting theme show wants theme 1, so neither
    // show quest in the list fits.
    enterShow(0, 0, 2);
    EXPECT_EQ(dm->questCheck(-1), 0) << "a special show does not clear a normal-show quest";
    enterShow(0, 2, 1);
    EXPECT_EQ(dm->questCheck(-1), 0) << "wrong theme";
    enterShow(1, 0, 1);
    EXPECT_EQ(dm->questCheck(-1), 0) << "wrong model";
    enterShow(0, 0, 1);
    ASSERT_EQ(dm->questCheck(-1), 1);
    EXPECT_EQ(dm->pendingReward, 1);
    // Its successor is Laura's couture show (template 5), which the same show does not clear.
    EXPECT_EQ(dm->quests[0].templateId, 5);
    EXPECT_EQ(dm->quests[0].theme, 0);
    EXPECT_EQ(dm->questCheck(-1), 0);
    enterShow(1, 0, 1);
    EXPECT_EQ(dm->questCheck(-1), 1);
    // Successors stay within their own type: the shows run through templates 1, 5 and 8, just as
    // the photo quests below run through 3, 6 and 9.
    EXPECT_EQ(dm->quests[0].templateId, 8);
}

TEST_F(QuestRules, PhotoQuestClearsInTheCameraOrAfterASavedShowPhoto) {
    dm->currentRoom = 4;
    dm->currentModel = 0;
    EXPECT_EQ(dm->questCheck(-1), 0);
    dm->showPhotoSaved = 1;
    ASSERT_EQ(dm->questCheck(-1), 1);
    EXPECT_EQ(dm->pendingReward, 3);
    EXPECT_EQ(dm->quests[0].templateId, 6);

    // The photo flag is taken back first, so only room 5, the camera, can clear the second photo
    // quest.
    dm->showPhotoSaved = 0;
    dm->currentRoom = 5;
    dm->currentModel = 1;
    ASSERT_EQ(dm->questCheck(-1), 1);
    EXPECT_EQ(dm->pendingReward, 6);
    EXPECT_EQ(dm->quests[0].templateId, 9);
}

// For theme 0 the necklace slot stands for the whole set. Earring 2 and necklace 0 are worn, since
// 0 is a valid item and only a negative index means empty, but the quest waits until the bracelet
// is on too. The unmet item show also ends the check, so the photo quest behind it stays open.
TEST_F(QuestRules, ItemShowForCoutureJewelleryNeedsAllThreePieces) {
    QuestRecord item = quest(QuestType::ItemShow, 0, 0, static_cast<int>(ItemSlot::Necklace), -1, 7);
    // A photo quest behind it would clear too if the check went on.
    setList({item, quest(QuestType::PhotoShoot, 0, 6, 0, 3)});
    enterShow(0, 0, 3);
    dm->showPhotoSaved = 1;
    dm->earringIndex = 2;
    dm->necklaceIndex = 0;
    EXPECT_EQ(dm->questCheck(-1), 0);
    EXPECT_EQ(dm->quests[0].cleared, 0);
    EXPECT_EQ(dm->quests[1].cleared, 0);

    dm->braceletIndex = 1;
    ASSERT_EQ(dm->questCheck(-1), 1);
    EXPECT_EQ(dm->pendingRewardQuestType, t(QuestType::ItemShow));
    EXPECT_EQ(dm->pendingReward, 7);
    // A new item show takes the cleared one's place at the top.
    EXPECT_EQ(dm->quests[0].type, t(QuestType::ItemShow));
    // A new special quest is numbered one above the highest specialId in the list, so 7 is
    // followed by 8.
    EXPECT_EQ(dm->quests[0].specialId, 8);
    EXPECT_EQ(dm->quests[1].type, t(QuestType::PhotoShoot));
}

TEST_F(QuestRules, ItemShowTestsTheOutfitFieldOfItsSlot) {
    struct Case {
        ItemSlot slot;
        // A pointer to member lets one loop empty and fill a different outfit field in each case.
        // Mask and hat share maskIndex, so either one worn satisfies both slots.
        int32_t DataManager::*field;
    };
    const Case cases[] = {
        {ItemSlot::Sunglasses, &DataManager::glassesIndex}, {ItemSlot::Mask, &DataManager::maskIndex},
        {ItemSlot::Hat, &DataManager::maskIndex},           {ItemSlot::Bag, &DataManager::bagIndex},
        {ItemSlot::Bouquet, &DataManager::bouquetIndex},    {ItemSlot::Crown, &DataManager::crownIndex},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.slot));
        setList({quest(QuestType::ItemShow, 2, 3, static_cast<int>(c.slot))});
        dm->itemInit();
        enterShow(2, 3, 3);
        // Everything else worn, the tested slot empty.
        for (auto f : {&DataManager::glassesIndex, &DataManager::maskIndex, &DataManager::bagIndex,
                       &DataManager::bouquetIndex, &DataManager::crownIndex, &DataManager::earringIndex,
                       &DataManager::necklaceIndex, &DataManager::braceletIndex}) {
            // The other fields are all set to 0, which counts as worn. The check can then return 0
            // only because it looks at the field of the quest's own slot.
            dm->*f = f == c.field ? -1 : 0;
        }
        EXPECT_EQ(dm->questCheck(-1), 0);
        dm->*c.field = 4;
        // The quest names item -1 and the outfit holds 4, yet it clears: it matters that the slot
        // is filled, not with which item.
        EXPECT_EQ(dm->questCheck(-1), 1);
    }
}

// setLevel adds experience and then raises the level by one at most. 300 points pass both 110 and
// 220 but give only level 2, with the bar at about 173 percent. The surplus is not lost: the next
// call, even with 0 points, brings level 3 and 80 of 120 points, about 67 percent.
TEST_F(QuestRules, OneLevelPerGainAndTheCapAt99) {
    dm->setLevel(300); // crosses 110 and 220
    EXPECT_EQ(dm->fameLevel, 2);
    EXPECT_EQ(dm->levelUpPending, 1);
    EXPECT_EQ(dm->levelBarPending, 1);
    EXPECT_FLOAT_EQ(dm->levelPercent, (300.f - 110.f) / 110.f * 100.f);
    EXPECT_TRUE(saved());

    dropSave();
    dm->setLevel(0);
    EXPECT_EQ(dm->fameLevel, 3);
    EXPECT_FLOAT_EQ(dm->previousLevelPercent, (300.f - 110.f) / 110.f * 100.f);
    EXPECT_FLOAT_EQ(dm->levelPercent, (300.f - 220.f) / 120.f * 100.f);

    dropSave();
    // 310 is still below the 340 that ends level 3 (220 + 120), so nothing is pending and the
    // caller has to save.
    dm->setLevel(10);
    EXPECT_EQ(dm->fameLevel, 3);
    EXPECT_EQ(dm->levelUpPending, 0);
    EXPECT_FLOAT_EQ(dm->experience, 310.f);
    EXPECT_FALSE(saved()) << "a gain without a level-up leaves saving to the caller";

    dm->fameLevel = 98;
    dm->experience = 32500;
    dm->setLevel(40);
    EXPECT_EQ(dm->fameLevel, 99);
    EXPECT_EQ(dm->levelUpPending, 1);

    // At level 99 experience keeps adding up, from 32540 to 33540, but no level follows and the
    // bar shows no progress.
    dm->setLevel(1000);
    EXPECT_EQ(dm->fameLevel, 99);
    EXPECT_EQ(dm->levelUpPending, 0);
    EXPECT_FLOAT_EQ(dm->experience, 33540.f);
    EXPECT_LE(dm->levelPercent, 0.f);
}

TEST_F(QuestRules, LevelsEightTenAndFortyThreeAddSpecialQuests) {
    struct Case {
        int fromLevel;
        QuestType added;
        int coins;
        int experience;
    };
    const Case cases[] = {
        {7, QuestType::ItemShow, 110, 60},
        {9, QuestType::FrameChange, 50, 30},
        {42, QuestType::SpecialPhotoShoot, 100, 80},
        {8, QuestType::None, 0, 0},
        {11, QuestType::None, 0, 0},
    };
    dm->models[4].hired = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fromLevel);
        dm->initAppData();
        dm->models[4].hired = 1;
        dm->fameLevel = c.fromLevel;
        // One point short of the threshold, so that setLevel(1) lifts the level by exactly one.
        // The cases starting at 8 and 11 show that other levels add nothing.
        dm->experience = levelUp[c.fromLevel] - 1;
        const int before = openCount();
        dm->setLevel(1);
        EXPECT_EQ(dm->fameLevel, c.fromLevel + 1);
        if (c.added == QuestType::None) {
            EXPECT_EQ(openCount(), before);
            continue;
        }
        ASSERT_EQ(openCount(), before + 1);
        const QuestRecord& top = dm->quests[0];
        EXPECT_EQ(top.type, t(c.added));
        EXPECT_EQ(top.templateId, -1);
        EXPECT_EQ(top.specialId, 1);
        EXPECT_EQ(top.rewardCoins, c.coins);
        EXPECT_EQ(top.rewardExperience, c.experience);
        if (c.added == QuestType::FrameChange) {
            // A frame change belongs to no model, so -1 is right here even though one is hired.
            EXPECT_EQ(top.model, -1);
        } else {
            EXPECT_EQ(top.model, 4) << "the only hired model";
        }
    }
}

// Model 23 is the last in the templates. Once a quest of hers has been cleared, the record stays
// in the table and stops successors for every template quest, even for the show of model 0, which
// would otherwise be followed by template 5.
TEST_F(QuestRules, ClearingAnyQuestOfClaireEndsTheTemplateChain) {
    for (auto& m : dm->models) m.hired = 1;
    setList({quest(QuestType::ModelHire, 23, 6, 0, 67), quest(QuestType::FashionShow, 0, 0, 0, 1)});
    ASSERT_EQ(dm->questCheck(23), 1);
    EXPECT_EQ(openCount(), 1) << "no successor for Claire's hire";

    enterShow(0, 0, 1);
    ASSERT_EQ(dm->questCheck(-1), 1);
    EXPECT_EQ(openCount(), 0) << "the couture show has no successor either while her quest is in the list";
}

TEST_F(QuestRules, HistoryKeepsThreeClearedQuests) {
    setList({quest(QuestType::Makeup, 0, 0, 0, 101), quest(QuestType::Makeup, 0, 0, 0, 102),
             quest(QuestType::Makeup, 0, 0, 0, 103), quest(QuestType::Makeup, 0, 0, 0, 104),
             quest(QuestType::ModelHire, 5, 6, 0, 16)});
    dm->currentRoom = 1;
    dm->currentModel = 0;
    // Each call clears only the first quest that fits, so it takes four calls, in the order 101 to
    // 104. Makeup quests have no successor, so the open part shrinks from five to one.
    for (int k = 0; k < 4; ++k) ASSERT_EQ(dm->questCheck(-1), 1) << k;
    EXPECT_EQ(dm->quests[0].type, t(QuestType::ModelHire));
    // Newest first, right behind the open quests.
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(dm->quests[i].cleared, 1);
        EXPECT_EQ(dm->quests[i].type, t(QuestType::Makeup));
        EXPECT_EQ(dm->quests[i].templateId, 105 - i);
    }
    // The oldest cleared quest is still there but no longer part of the list.
    EXPECT_EQ(dm->quests[4].cleared, 1);
    // Trimming only sets the type to None. The other fields stay, and the rule about model 23
    // depends on that: it still finds her cleared quest behind the end of the list.
    EXPECT_EQ(dm->quests[4].type, kNone);
    EXPECT_EQ(dm->quests[4].templateId, 101);
}

TEST_F(QuestRules, TrimmedHistoryPlaysOnTheSameAfterARestart) {
    // Claire's cleared hire falls off the visible history; the chain it ended stays ended,
    // whether the game goes on in this run or after the next start loads the save.
    for (bool restart : {false, true}) {
        SCOPED_TRACE(restart ? "after a restart" : "in the same run");
        // A game past the tutorial, which would otherwise start over at the next start.
        dm->tutorialActive = 0;
        for (auto& m : dm->models) m.hired = 1;
        setList({quest(QuestType::ModelHire, 23, 6, 0, 67), quest(QuestType::Makeup, 0, 0, 0, 101),
                 quest(QuestType::Makeup, 0, 0, 0, 102), quest(QuestType::Makeup, 0, 0, 0, 103),
                 quest(QuestType::FashionShow, 0, 0, 0, 1)});
        ASSERT_EQ(dm->questCheck(23), 1);
        dm->currentRoom = 1;
        dm->currentModel = 0;
        for (int k = 0; k < 3; ++k) ASSERT_EQ(dm->questCheck(-1), 1) << k;
        ASSERT_EQ(dm->quests[4].type, kNone);
        ASSERT_EQ(dm->quests[4].model, 23) << "her hire is behind the end of the list";
        ASSERT_TRUE(dm->saveAppData());
        if (restart) {
            // The saved block has to be copied before the reset, because it belongs to the
            // instance that is about to go. The comparison then shows that the record behind the
            // end of the list is written and loaded as well.
            const std::vector<unsigned char> played(dm->savedBlock(), dm->savedBlock() + kSavedBlockSize);
            DataManager::resetForTests();
            dm = DataManager::getInstance();
            EXPECT_TRUE(std::equal(played.begin(), played.end(), dm->savedBlock()))
                << "the loaded game is the saved one";
        }
        enterShow(0, 0, 1);
        ASSERT_EQ(dm->questCheck(-1), 1);
        EXPECT_EQ(openCount(), 0) << "no successor for the show once her chain has ended";
        // The order matters: the instance is dropped, then its file, and only then is a new one
        // created. With the file still there the next round would load this game instead of
        // starting afresh, and the old dm pointer must not be used after the reset.
        DataManager::resetForTests();
        dropSave();
        dm = DataManager::getInstance();
    }
}

TEST_F(QuestRules, AClearedQuestNeverMovesPastTheEndOfTheList) {
    // A damaged save: trimmed history behind the end with no cleared quest in front of it.
    setList({quest(QuestType::Makeup, 0, 0, 0, 101), quest(QuestType::ModelHire, 5, 6, 0, 16)});
    // The stray record sits at index 3 behind an empty one. If the cleared quest were placed
    // before the first cleared record found anywhere in the table, it would end up behind the end
    // of the list; it has to stop at index 1 instead.
    dm->quests[3] = quest(QuestType::Makeup, 0, 0, 0, 90);
    dm->quests[3].type = kNone;
    dm->quests[3].cleared = 1;
    dm->currentRoom = 1;
    dm->currentModel = 0;
    ASSERT_EQ(dm->questCheck(-1), 1);
    EXPECT_EQ(dm->quests[0].type, t(QuestType::ModelHire));
    EXPECT_EQ(dm->quests[1].type, t(QuestType::Makeup)) << "the cleared quest ends the list, in sight";
    EXPECT_EQ(dm->quests[1].cleared, 1);
    EXPECT_EQ(dm->quests[1].templateId, 101);
    for (int i = 2; i < kQuestListSize; ++i) ASSERT_EQ(dm->quests[i].type, kNone) << i;
}

// specialQuestStep stays at -1 until the first frame change is cleared, which sets it to 0. The
// next special show makes it 1, the second makes it 3 and adds a new frame change. It then stays
// at 3 until that one is cleared and the cycle starts again at 0.
TEST_F(QuestRules, FrameChangeCycleOfSpecialQuestStep) {
    // Before the first frame change is cleared, special shows do not count.
    enterShow(0, 1, 2);
    ASSERT_EQ(dm->questCheck(-1), 1);
    EXPECT_EQ(dm->specialQuestStep, -1);
    EXPECT_EQ(dm->showKind, -1);
    ASSERT_EQ(dm->quests[0].type, t(QuestType::ThemeShow)) << "the replacement";

    dm->addSpecialQuest(QuestType::FrameChange, -1);
    dm->currentRoom = 6;
    ASSERT_EQ(dm->questCheck(-1), 1);
    EXPECT_EQ(dm->pendingRewardQuestType, t(QuestType::FrameChange));
    EXPECT_EQ(dm->specialQuestStep, 0);

    // A cleared theme show is replaced by one with a drawn model and theme, so the helper reads
    // both from the record on top instead of assuming them. It needs a theme show in that place.
    auto clearThemeShow = [&] {
        QuestRecord& top = dm->quests[0];
        ASSERT_EQ(top.type, t(QuestType::ThemeShow));
        enterShow(top.model, top.theme, 2);
        ASSERT_EQ(dm->questCheck(-1), 1);
    };
    auto frameQuests = [&] {
        int n = 0;
        for (int i = 0; i < openCount(); ++i) n += dm->quests[i].type == t(QuestType::FrameChange) ? 1 : 0;
        return n;
    };
    clearThemeShow();
    EXPECT_EQ(dm->specialQuestStep, 1);
    EXPECT_EQ(frameQuests(), 0);
    clearThemeShow();
    EXPECT_EQ(dm->specialQuestStep, 3);
    EXPECT_EQ(frameQuests(), 1);
    EXPECT_EQ(dm->quests[0].type, t(QuestType::FrameChange));
    // Further special shows wait for the frame change.
    std::rotate(dm->quests, dm->quests + 1, dm->quests + openCount());
    clearThemeShow();
    EXPECT_EQ(dm->specialQuestStep, 3);
    EXPECT_EQ(frameQuests(), 1);

    dm->currentRoom = 6;
    ASSERT_EQ(dm->questCheck(-1), 1);
    EXPECT_EQ(dm->specialQuestStep, 0);
    EXPECT_EQ(frameQuests(), 0);
}

TEST_F(QuestRules, RandomDrawFollowsTheTenStepRule) {
    // The raw number is scaled to x between 0 and 1, d is the whole part of ten times x, and the
    // result is the remainder of d by the number of choices: 5 by 3 gives 2, 9 by 4 gives 1, 10 by
    // 3 gives 1. As d is at most 10, a list of 24 choices never yields an index above 10.
    EXPECT_EQ(questPickFrom(0, 5), 0);
    EXPECT_EQ(questPickFrom(0x40000000u, 3), 2); // x = 0.5, d = 5
    EXPECT_EQ(questPickFrom(0x78000000u, 4), 1); // x = 0.9375, d = 9
    // The float conversion rounds the top numbers up to x = 1, so d = 10.
    EXPECT_EQ(questPickFrom(0x7fffffffu, 3), 1);
    EXPECT_EQ(questPickFrom(0x7fffffffu, 11), 10);
    EXPECT_EQ(questPickFrom(0x7fffffffu, 24), 10);

    // Seeding replays the same special quests.
    auto draw = [&](uint32_t seed) {
        dm->initAppData();
        for (int m : {0, 3, 7, 12}) dm->models[m].hired = 1;
        seedQuestRandom(seed);
        dm->addSpecialQuest(QuestType::ItemShow, -1);
        dm->addSpecialQuest(QuestType::ThemeShow, -1);
        // Each new quest goes on top, so the theme show added last is at index 0 and the item show
        // at index 1.
        return std::vector<int>{dm->quests[0].theme, dm->quests[0].model, dm->quests[1].theme,
                                dm->quests[1].model, dm->quests[1].slot,  dm->quests[1].item};
    };
    EXPECT_EQ(draw(99), draw(99));
}

TEST_F(QuestRules, ItemShowDrawsAFreeThemeAndAWearableAccessory) {
    dm->models[2].hired = 1;
    dm->models[9].hired = 1;
    // Indexed by theme, with the slots a quest of that theme may ask for. Theme 4 allows only slot
    // 7, the bouquet, which the next test relies on.
    const std::set<int> allowed[5] = {{5, 2, 9, 10, 8}, {4, 10, 5, 9}, {10, 5, 6, 9, 3}, {10, 5, 6, 9, 3}, {7}};
    std::set<int> themes;
    std::set<int> models;
    for (uint32_t seed = 0; seed < 60; ++seed) {
        SCOPED_TRACE(seed);
        dm->initAppData();
        // initAppData starts a new game on every pass, so the two models have to be hired again
        // before the draw.
        dm->models[2].hired = 1;
        dm->models[9].hired = 1;
        seedQuestRandom(seed);
        dm->addSpecialQuest(QuestType::ItemShow, -1);
        const QuestRecord& q = dm->quests[0];
        EXPECT_EQ(q.type, t(QuestType::ItemShow));
        // The starting list holds couture (0) and jeans (1).
        EXPECT_GE(q.theme, 2);
        EXPECT_LE(q.theme, 4);
        themes.insert(q.theme);
        models.insert(q.model);
        EXPECT_TRUE(allowed[q.theme].count(q.slot)) << q.slot;
        // The items of one theme and slot form an unbroken run of ids, so the drawn item must lie
        // from the first id up to, but not including, first plus the run's length.
        const int first = firstItemId(static_cast<ThemeType>(q.theme), static_cast<ItemSlot>(q.slot));
        EXPECT_GE(q.item, first);
        EXPECT_LT(q.item, first + itemRunLength(static_cast<ThemeType>(q.theme), static_cast<ItemSlot>(q.slot)));
        EXPECT_EQ(q.rewardCoins, 110);
        EXPECT_EQ(q.rewardExperience, 60);
        EXPECT_EQ(q.specialId, 1);
    }
    EXPECT_EQ(themes.size(), 3u);
    EXPECT_EQ(models, (std::set<int>{2, 9})) << "drawn among the hired models";
}

TEST_F(QuestRules, DiamondItemsOnlyFromLevel27UnlessOwned) {
    // Only the wedding theme free: the accessory is a bouquet (515..523, 521..523 for diamonds).
    auto drawBouquets = [&](int level, bool catalogOwnership) {
        std::set<int> seen;
        for (uint32_t seed = 0; seed < 200; ++seed) {
            setList({quest(QuestType::FashionShow, 0, 0), quest(QuestType::FashionShow, 0, 1),
                     quest(QuestType::FashionShow, 0, 2), quest(QuestType::FashionShow, 0, 3)});
            for (int id = 515; id <= 523; ++id) {
                // With true the items get their catalogue state, prices included; with false they
                // are all owned. Levels 26 and 27 can then be compared on equal terms, and
                // ownership tested apart from the level.
                dm->items[id].state = catalogOwnership ? itemCatalog()[id].state : kItemOwned;
            }
            dm->fameLevel = level;
            seedQuestRandom(seed);
            dm->addSpecialQuest(QuestType::ItemShow, -1);
            EXPECT_EQ(dm->quests[0].theme, 4);
            EXPECT_EQ(dm->quests[0].slot, static_cast<int>(ItemSlot::Bouquet));
            seen.insert(dm->quests[0].item);
        }
        return seen;
    };
    // Below level 27 the draw is limited to 515 to 520, and 520 itself must still turn up. From
    // level 27 on the diamond items 521 to 523 join in.
    const std::set<int> belowWithPrices = drawBouquets(26, true);
    EXPECT_EQ(*belowWithPrices.rbegin(), 520);
    EXPECT_GE(*belowWithPrices.begin(), 515);
    EXPECT_GT(*drawBouquets(27, true).rbegin(), 520);
    // Owned diamond items (every wedding item in a new game) are fair game at any level.
    EXPECT_GT(*drawBouquets(5, false).rbegin(), 520);
}

TEST_F(QuestRules, ThemeDrawWithEveryThemeTakenStillMakesAQuest) {
    setList({quest(QuestType::FashionShow, 0, 0), quest(QuestType::FashionShow, 0, 1),
             quest(QuestType::FashionShow, 0, 2), quest(QuestType::FashionShow, 0, 3),
             quest(QuestType::ThemeShow, 0, 4)});
    std::set<int> themes;
    for (uint32_t seed = 0; seed < 40; ++seed) {
        seedQuestRandom(seed);
        dm->addSpecialQuest(QuestType::ThemeShow, -1);
        EXPECT_EQ(dm->quests[0].type, t(QuestType::ThemeShow));
        themes.insert(dm->quests[0].theme);
        // Shifts the list up by one to remove the quest just added, so each seed starts with the
        // same five taken themes. Copying forwards is correct here because the target begins
        // before the source.
        std::copy(dm->quests + 1, dm->quests + kQuestListSize, dm->quests);
    }
    EXPECT_EQ(themes, (std::set<int>{0, 1, 2, 3, 4}));
}

TEST_F(QuestRules, ModelSelectionQuest) {
    dm->models[5].hired = 1;
    dm->addSpecialQuest(QuestType::ModelSelection, 5);
    EXPECT_TRUE(saved());
    const QuestRecord q = dm->quests[0];
    EXPECT_EQ(q.type, t(QuestType::ModelSelection));
    EXPECT_EQ(q.model, 5);
    EXPECT_EQ(q.theme, 6);
    EXPECT_EQ(q.item, -1);
    // The reward is that of the model's hire template. The quest is also cleared like a hire, by
    // passing the model's number to questCheck, so 4 leaves it open and 5 clears it.
    EXPECT_EQ(q.rewardCoins, 150); // Alice's hire template (16)
    EXPECT_EQ(q.rewardExperience, 60);
    EXPECT_EQ(q.specialId, 1);
    EXPECT_EQ(dm->questCheck(4), 0);
    ASSERT_EQ(dm->questCheck(5), 1);
    EXPECT_EQ(dm->pendingRewardQuestType, t(QuestType::ModelSelection));
    EXPECT_EQ(dm->pendingReward, 1);
    EXPECT_EQ(dm->quests[0].type, t(QuestType::ModelHire)) << "no successor, no replacement";
}

TEST_F(QuestRules, FullListDropsItsLastRecord) {
    for (int i = 0; i < kQuestListSize; ++i) dm->quests[i] = quest(QuestType::FashionShow, 0, 0, 0, 1, 0);
    // The highest specialId sits in the record about to be dropped. Getting 42 on top shows that
    // the number is worked out before the list moves down and its last record is lost.
    dm->quests[kQuestListSize - 1].specialId = 41;
    dm->addSpecialQuest(QuestType::FrameChange, -1);
    EXPECT_EQ(dm->quests[0].type, t(QuestType::FrameChange));
    EXPECT_EQ(dm->quests[0].specialId, 42);
    EXPECT_EQ(dm->quests[kQuestListSize - 1].specialId, 0);
}

TEST_F(QuestRules, TutorialCounterAndCurrency) {
    dm->addQuestCounter();
    EXPECT_TRUE(saved());
    dm->addQuestCounter();
    EXPECT_EQ(dm->tutorialStage, 2);
    dropSave();
    // The stage ends at 2. A further call changes nothing and writes no save, unlike the two
    // before it.
    dm->addQuestCounter();
    EXPECT_EQ(dm->tutorialStage, 2);
    EXPECT_FALSE(saved());

    dm->addCoin(80);
    EXPECT_TRUE(saved());
    dm->addCoin(-30);
    EXPECT_EQ(dm->coins, 50);
    dropSave();
    dm->addDia(-10); // the purchase popup checks balances, the store does not
    EXPECT_EQ(dm->diamonds, -10);
    EXPECT_TRUE(saved());

    EXPECT_FALSE(dm->isRewardLevelCheck_over());
    dm->fameLevel = 42;
    EXPECT_FALSE(dm->isRewardLevelCheck_over());
    // Level 43 is also the level that adds the first special photo shoot, so the two limits agree.
    dm->fameLevel = 43;
    EXPECT_TRUE(dm->isRewardLevelCheck_over());
}

} // namespace
