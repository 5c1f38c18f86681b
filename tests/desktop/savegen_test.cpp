// savegen: what it writes is what the game loads, because the game's own store wrote it.

#include <gtest/gtest.h>

#include "TestDir.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "SaveRequest.h"
#include "SaveWriter.h"
#include "store/DataManager.h"
#include "store/QuestTables.h"

#include "engine/FileUtils.h"

namespace {

namespace fs = std::filesystem;

class SaveGen : public ::testing::Test {
protected:
    void SetUp() override {
        dir = harness::freshTestDir("glamdrift-savegen-");
        // Loading the store measures two picture frames from the game's art.
        engine::FileUtils::getInstance()->setAssetsRoot(GLAMDRIFT_TEST_ASSETS_DIR);
        engine::FileUtils::getInstance()->setSearchPaths({"hd"});
        DataManager::resetForTests();
    }
    void TearDown() override {
        DataManager::resetForTests();
        fs::remove_all(dir);
    }

    // What the game finds when it starts on the directory.
    DataManager* gameStart() {
        DataManager::resetForTests();
        engine::FileUtils::getInstance()->setWritablePath(dir.string());
        return DataManager::getInstance();
    }

    fs::path dir;
};

std::optional<std::string> parse(std::vector<std::string> args, SaveRequest& out) {
    args.insert(args.begin(), "savegen");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    return parseSaveRequest(int(argv.size()), argv.data(), out);
}

TEST_F(SaveGen, TheGameStartsInTheStateAskedFor) {
    SaveRequest request;
    ASSERT_EQ(parse({"--data", dir.string(), "--model", "3", "--coins", "1250", "--diamonds", "15", "--level", "7",
                     "--progress", "40", "--theme", "3"},
                    request),
              std::nullopt);
    std::string error;
    ASSERT_TRUE(writeSave(request, error)) << error;
    EXPECT_EQ(fs::file_size(dir / kSaveFileName), size_t(kSaveFileSize));
    EXPECT_EQ(fs::file_size(dir / kSecondSaveFileName), size_t(kSecondSaveFileSize));

    DataManager* dm = gameStart();
    EXPECT_EQ(dm->tutorialActive, 0);
    EXPECT_EQ(dm->currentModel, 3);
    for (int m = 0; m < kModelCount; ++m) EXPECT_EQ(dm->models[m].hired, m == 3 ? 1 : 0) << "model " << m;
    EXPECT_EQ(dm->coins, 1250);
    EXPECT_EQ(dm->diamonds, 15);
    EXPECT_EQ(dm->fameLevel, 7);
    EXPECT_FLOAT_EQ(dm->levelPercent, 40.f);
    EXPECT_EQ(dm->currentTheme, 3);
    // The experience sits inside level 7, so the next gain moves the bar from there.
    EXPECT_FLOAT_EQ(dm->experience, levelUp[6] + 0.4f * (levelUp[7] - levelUp[6]));
    dm->setLevel(0);
    EXPECT_EQ(dm->fameLevel, 7);
    EXPECT_NEAR(dm->levelPercent, 40.f, 1e-3);
    // Everything else is a new game's: the first quest still waits for its model.
    EXPECT_EQ(dm->quests[0].type, startingQuests()[0].type);
    EXPECT_EQ(dm->quests[0].cleared, 0);
    for (int theme = 0; theme < 5; ++theme) EXPECT_EQ(dm->themeOpen[theme], 1);
}

TEST_F(SaveGen, AnUnfinishedTutorialLoadsAsANewGame) {
    SaveRequest request;
    ASSERT_EQ(parse({"--data", dir.string(), "--coins", "500", "--level", "12", "--tutorial", "unfinished"}, request),
              std::nullopt);
    std::string error;
    ASSERT_TRUE(writeSave(request, error)) << error;
    DataManager* dm = gameStart();
    EXPECT_EQ(dm->tutorialActive, 1);
    EXPECT_EQ(dm->coins, 0);
    EXPECT_EQ(dm->fameLevel, 1);
}

TEST_F(SaveGen, ReplacesAGameAlreadyInTheDirectory) {
    {
        DataManager* dm = gameStart();
        dm->tutorialActive = 0;
        dm->models[5].hired = 1;
        dm->currentModel = 5;
        dm->coins = 9999;
        ASSERT_TRUE(dm->saveAppData());
    }
    DataManager::resetForTests();
    SaveRequest request;
    ASSERT_EQ(parse({"--data", dir.string(), "--level", "99", "--progress", "50"}, request), std::nullopt);
    std::string error;
    ASSERT_TRUE(writeSave(request, error)) << error;
    DataManager* dm = gameStart();
    EXPECT_EQ(dm->currentModel, -1);
    EXPECT_EQ(dm->models[5].hired, 0);
    EXPECT_EQ(dm->coins, 0);
    // The last level has no bar to fill.
    EXPECT_EQ(dm->fameLevel, 99);
    EXPECT_FLOAT_EQ(dm->levelPercent, 0.f);
}

TEST(SaveGenOptions, RejectsWhatNoSaveCanHold) {
    const std::vector<std::vector<std::string>> bad = {
        {},                                        // no directory
        {"--data", "/tmp/x", "--model", "24"},     // past the last model
        {"--data", "/tmp/x", "--model", "3x"},     // not a number
        {"--data", "/tmp/x", "--level", "0"},      // levels start at 1
        {"--data", "/tmp/x", "--level", "100"},    // and end at 99
        {"--data", "/tmp/x", "--coins", "-5"},     // no debt
        {"--data", "/tmp/x", "--progress", "100"}, // a full bar is the next level
        {"--data", "/tmp/x", "--progress", "nan"},
        {"--data", "/tmp/x", "--tutorial", "maybe"},
        {"--data", "/tmp/x", "--theme", "5"}, // 5 is no theme, 6 the makeup colours
        {"--data", "/tmp/x", "--coins"},      // value missing
        {"--data", "/tmp/x", "--frobnicate", "1"},
    };
    for (const auto& args : bad) {
        SaveRequest request;
        std::string line;
        for (const auto& a : args) line += a + " ";
        EXPECT_NE(parse(args, request), std::nullopt) << line;
    }
}

} // namespace
