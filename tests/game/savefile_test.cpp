// The two save files: their exact bytes, the load order, what survives a restart, and what
// a damaged or half-written file does to the next start.

#include <gtest/gtest.h>

#include "TestDir.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/FileUtils.h"
#include "engine/MessageBox.h"
#include "store/DataManager.h"
#include "store/QuestTables.h"
#include "store/_PreDefine.h"

namespace {

namespace fs = std::filesystem;

using Bytes = std::vector<unsigned char>;

Bytes readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const fs::path& p, const Bytes& b) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

template <typename T> T at(const Bytes& b, size_t offset) {
    T v;
    std::memcpy(&v, b.data() + offset, sizeof v);
    return v;
}

// The file unscrambled: its block and the checksum verdict.
Bytes unscrambled(Bytes file, int blockSize, bool* checksumOk = nullptr) {
    const bool ok = DataManager::EncryptData(1, file.data(), blockSize);
    if (checksumOk) *checksumOk = ok;
    file.resize(blockSize);
    return file;
}

// A file holding `block` as the game would write it.
Bytes scrambled(Bytes block) {
    const int size = static_cast<int>(block.size());
    block.resize(size + 2);
    DataManager::EncryptData(0, block.data(), size);
    return block;
}

Bytes savedBlockOf(DataManager* dm) { return Bytes(dm->savedBlock(), dm->savedBlock() + kSavedBlockSize); }
Bytes secondBlockOf(DataManager* dm) { return Bytes(dm->secondBlock(), dm->secondBlock() + kSecondBlockSize); }

// A punk outfit (the game below plays theme 3), every slot's index different so that a
// field read from the wrong offset shows; punk has no crowns.
constexpr int32_t kWorn[16] = {11, 15, 6, 9, 12, 8, 13, -1, 10, 5, 3, 4, 14, 2, 1, 0};

class SaveFiles : public ::testing::Test {
protected:
    void SetUp() override {
        dir = harness::freshTestDir("glamdrift-save-");
        engine::FileUtils::getInstance()->setWritablePath(dir.string() + "/");
        DataManager::setInterruptSaveForTests(false);
        DataManager::resetForTests();
    }
    void TearDown() override {
        DataManager::setInterruptSaveForTests(false);
        DataManager::resetForTests();
        fs::remove_all(dir);
    }

    // What a new process finds in the writable directory.
    DataManager* restart() {
        DataManager::resetForTests();
        return DataManager::getInstance();
    }

    // A game well under way, every saved field away from its initial value.
    void playSomeGame(DataManager* dm) {
        dm->currentModel = 5;
        dm->eyeIndex = 1;
        dm->eyebrowIndex = 2;
        dm->lipsIndex = 3;
        int32_t* slots[] = {&dm->hairIndex,     &dm->dressIndex,    &dm->maskIndex,     &dm->earringIndex,
                            &dm->necklaceIndex, &dm->braceletIndex, &dm->shoesIndex,    &dm->crownIndex,
                            &dm->bagIndex,      &dm->bouquetIndex,  &dm->gloveIndex,    &dm->veilIndex,
                            &dm->downcloIndex,  &dm->glassesIndex,  &dm->uppercloIndex, &dm->socksIndex};
        for (int i = 0; i < 16; ++i) *slots[i] = kWorn[i];
        dm->items[614].state = kItemOwned;
        dm->items[620].coinPrice = 777;
        dm->currentTheme = 3;
        dm->models[0].hired = 1;
        dm->models[7].hired = 1;
        dm->models[7].coinPrice = 4321;
        dm->quests[0].cleared = 1;
        dm->quests[1].rewardCoins = 330;
        dm->quests[5] = dm->questTemplates[12];
        dm->tutorialStage = 2;
        dm->fameLevel = 12;
        dm->coins = 1234;
        dm->diamonds = 56;
        dm->experience = 789.5f;
        dm->levelPercent = 33.25f;
        dm->previousLevelPercent = 20.5f;
        dm->tutorialSubStep = 7;
        dm->tutorialActive = 0;
        dm->musicOn = 0;
        dm->effectsOn = 1;
        dm->adsEnabled = 1;
        dm->ratePromptPending = 0;
        dm->specialQuestStep = 2;
        dm->themeOpen[2] = 0;
    }

    fs::path file1() const { return dir / "Catwalkery"; }
    fs::path file2() const { return dir / "Catwalkery2"; }

    fs::path dir;
};

TEST_F(SaveFiles, FreshInstallWritesBothFilesWithTheInitialGame) {
    ASSERT_FALSE(fs::exists(file1()));
    DataManager* dm = DataManager::getInstance();
    EXPECT_EQ(dm->currentModel, -1);
    EXPECT_EQ(dm->fameLevel, 1);
    EXPECT_EQ(dm->coins, 0);
    EXPECT_EQ(dm->tutorialActive, 1);
    EXPECT_EQ(dm->musicOn, 1);
    EXPECT_EQ(dm->effectsOn, 1);
    EXPECT_EQ(dm->adsEnabled, 1);
    EXPECT_EQ(dm->ratePromptPending, 1);
    EXPECT_EQ(dm->specialQuestStep, -1);
    EXPECT_EQ(dm->pendingReward, -1);
    EXPECT_EQ(dm->deviceType, 3);
    for (int i = 0; i < kStartingQuestCount; ++i) EXPECT_EQ(dm->quests[i].templateId, startingQuests()[i].templateId);
    EXPECT_EQ(dm->quests[kStartingQuestCount].type, static_cast<int32_t>(QuestType::None));

    const Bytes f1 = readBytes(file1());
    const Bytes f2 = readBytes(file2());
    ASSERT_EQ(f1.size(), 53142u);
    ASSERT_EQ(f2.size(), 14u);
    EXPECT_EQ(unscrambled(f1, kSavedBlockSize), savedBlockOf(dm));
    EXPECT_EQ(unscrambled(f2, kSecondBlockSize), (Bytes{1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0}));
    // No temporary file is left behind by a save that went through.
    EXPECT_FALSE(fs::exists(dir / "Catwalkery.tmp"));
    EXPECT_FALSE(fs::exists(dir / "Catwalkery2.tmp"));
}

TEST_F(SaveFiles, FieldsSitAtTheirFileOffsets) {
    DataManager* dm = DataManager::getInstance();
    playSomeGame(dm);
    ASSERT_TRUE(dm->saveAppData());
    ASSERT_TRUE(dm->saveAppData2());

    const Bytes raw = readBytes(file1());
    ASSERT_EQ(raw.size(), 53142u);
    uint8_t sum = 0;
    for (int i = 0; i < kSavedBlockSize; ++i) sum = static_cast<uint8_t>(sum + raw[i]);
    EXPECT_EQ(raw[53140], sum) << "checksum is the 8-bit sum of the bytes as stored";

    bool checksumOk = false;
    const Bytes b = unscrambled(raw, kSavedBlockSize, &checksumOk);
    EXPECT_TRUE(checksumOk);
    EXPECT_NE(Bytes(raw.begin(), raw.begin() + kSavedBlockSize), b) << "the file is scrambled";

    EXPECT_EQ(at<int32_t>(b, 0), 5);
    EXPECT_EQ(at<int32_t>(b, 4), 1);
    EXPECT_EQ(at<int32_t>(b, 8), 2);
    EXPECT_EQ(at<int32_t>(b, 12), 3);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(at<int32_t>(b, 16 + 4 * i), kWorn[i]) << "worn slot " << i;
    // Item 614: theme, slot, state, coin price, diamond price.
    EXPECT_EQ(at<int32_t>(b, 80 + 20 * 614 + 0), itemCatalog()[614].theme);
    EXPECT_EQ(at<int32_t>(b, 80 + 20 * 614 + 4), itemCatalog()[614].slot);
    EXPECT_EQ(at<int32_t>(b, 80 + 20 * 614 + 8), kItemOwned);
    EXPECT_EQ(at<int32_t>(b, 80 + 20 * 620 + 12), 777);
    EXPECT_EQ(at<int32_t>(b, 12700), 3);
    EXPECT_EQ(at<int32_t>(b, 12704 + 16 * 7 + 4), modelTable()[7].diamondPrice);
    EXPECT_EQ(at<int32_t>(b, 12704 + 16 * 7 + 8), 4321);
    EXPECT_EQ(b[12704 + 16 * 7 + 12], 1);
    EXPECT_EQ(b[13088], 1) << "quest 0 cleared";
    EXPECT_EQ(at<int32_t>(b, 13088 + 40 * 1 + 24), 330) << "quest 1 coins";
    EXPECT_EQ(at<int32_t>(b, 13088 + 40 * 5 + 32), 12) << "quest 5 template";
    EXPECT_EQ(at<int32_t>(b, 53088), 2);
    EXPECT_EQ(at<int32_t>(b, 53096), 12);
    EXPECT_EQ(at<int32_t>(b, 53100), 1234);
    EXPECT_EQ(at<int32_t>(b, 53104), 56);
    EXPECT_EQ(at<float>(b, 53108), 789.5f);
    EXPECT_EQ(at<float>(b, 53116), 33.25f);
    EXPECT_EQ(at<float>(b, 53120), 20.5f);
    EXPECT_EQ(at<int32_t>(b, 53124), 7);
    EXPECT_EQ(b[53128], 0);
    EXPECT_EQ(b[53129], 0);
    EXPECT_EQ(b[53130], 1);
    EXPECT_EQ(b[53131], 1);
    EXPECT_EQ(b[53132], 0);
    EXPECT_EQ(at<int32_t>(b, 53136), 2);

    const Bytes raw2 = readBytes(file2());
    ASSERT_EQ(raw2.size(), 14u);
    EXPECT_EQ(raw2[12], static_cast<uint8_t>(raw2[0] + raw2[1] + raw2[2] + raw2[3] + raw2[4] + raw2[5] + raw2[6] +
                                             raw2[7] + raw2[8] + raw2[9] + raw2[10] + raw2[11]));
    EXPECT_EQ(unscrambled(raw2, kSecondBlockSize), (Bytes{1, 1, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0}));
}

// The key stream starts at the seed: byte i of a file is scrambled with key[(seed + i) mod 256].
TEST_F(SaveFiles, ScramblerKeyStreamIsIndexedFromTheSeed) {
    auto scrambleZeros = [](Bytes& buf) {
        buf.assign(514, 0);
        DataManager::EncryptData(0, buf.data(), 512);
    };
    Bytes a, b;
    scrambleZeros(a);
    do scrambleZeros(b);
    while (b[513] == a[513]);
    const int shift = (a[513] - b[513] + 256) % 256;
    for (int i = 0; i < 256; ++i) {
        ASSERT_EQ(a[i], a[i + 256]) << "the key table has 256 entries";
        ASSERT_EQ(a[i], b[(i + shift) % 256]) << i;
    }
    // The stream is not constant: a one-byte key would leave the pattern of the data visible.
    EXPECT_NE(std::count(a.begin(), a.begin() + 256, a[0]), 256);

    // Unscrambling undoes it; a changed byte fails the checksum but is still unscrambled.
    Bytes data(300);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<unsigned char>(i * 7);
    Bytes file = scrambled(data);
    Bytes copy = file;
    EXPECT_TRUE(DataManager::EncryptData(1, copy.data(), 300));
    EXPECT_EQ(Bytes(copy.begin(), copy.begin() + 300), data);
    file[10] ^= 0x40;
    EXPECT_FALSE(DataManager::EncryptData(1, file.data(), 300));
    EXPECT_EQ(file[10], data[10] ^ 0x40);
}

TEST_F(SaveFiles, EveryFieldSurvivesARestart) {
    DataManager* dm = DataManager::getInstance();
    playSomeGame(dm);
    ASSERT_TRUE(dm->saveAppData());
    ASSERT_TRUE(dm->saveAppData2());
    const Bytes block = savedBlockOf(dm);
    const Bytes second = secondBlockOf(dm);

    dm = restart();
    EXPECT_EQ(savedBlockOf(dm), block);
    EXPECT_EQ(secondBlockOf(dm), second);
    EXPECT_EQ(dm->coins, 1234);
    EXPECT_EQ(dm->themeOpen[2], 0);
}

TEST_F(SaveFiles, TwoSavesOfOneStateDifferOnDiskAndLoadAlike) {
    DataManager* dm = DataManager::getInstance();
    playSomeGame(dm);
    ASSERT_TRUE(dm->saveAppData());
    const Bytes first = readBytes(file1());
    ASSERT_TRUE(dm->saveAppData());
    const Bytes second = readBytes(file1());
    ASSERT_EQ(first.size(), second.size());
    EXPECT_NE(first[53141], second[53141]) << "a new seed for every save";
    EXPECT_NE(first, second);
    EXPECT_EQ(unscrambled(first, kSavedBlockSize), unscrambled(second, kSavedBlockSize));
}

TEST_F(SaveFiles, MissingSecondFileIsRecreatedAloneAndProgressKept) {
    DataManager* dm = DataManager::getInstance();
    playSomeGame(dm);
    ASSERT_TRUE(dm->saveAppData());
    ASSERT_TRUE(dm->saveAppData2());
    fs::remove(file2());

    dm = restart();
    EXPECT_EQ(dm->fameLevel, 12);
    EXPECT_EQ(dm->coins, 1234);
    EXPECT_EQ(dm->themeOpen[2], 1) << "initial theme flags";
    const Bytes f2 = readBytes(file2());
    ASSERT_EQ(f2.size(), 14u);
    EXPECT_EQ(unscrambled(f2, kSecondBlockSize), (Bytes{1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(SaveFiles, UnfinishedTutorialStartsOverButKeepsTheSoundOptions) {
    DataManager* dm = DataManager::getInstance();
    playSomeGame(dm);
    dm->tutorialActive = 1;
    dm->musicOn = 0;
    dm->effectsOn = 0;
    ASSERT_TRUE(dm->saveAppData());
    ASSERT_TRUE(dm->saveAppData2());

    dm = restart();
    EXPECT_EQ(dm->fameLevel, 1);
    EXPECT_EQ(dm->coins, 0);
    EXPECT_EQ(dm->diamonds, 0);
    EXPECT_EQ(dm->currentModel, -1);
    EXPECT_EQ(dm->models[7].hired, 0);
    EXPECT_EQ(dm->quests[0].cleared, 0);
    EXPECT_EQ(dm->quests[kStartingQuestCount].type, static_cast<int32_t>(QuestType::None));
    EXPECT_EQ(dm->tutorialActive, 1);
    EXPECT_EQ(dm->themeOpen[2], 1);
    EXPECT_EQ(dm->musicOn, 0);
    EXPECT_EQ(dm->effectsOn, 0);
    // The reset was written back: both files now hold the new game.
    EXPECT_EQ(unscrambled(readBytes(file1()), kSavedBlockSize), savedBlockOf(dm));
    EXPECT_EQ(unscrambled(readBytes(file2()), kSecondBlockSize), secondBlockOf(dm));
}

TEST_F(SaveFiles, SaveCutOffBeforeTheRenameLeavesThePreviousGame) {
    DataManager* dm = DataManager::getInstance();
    playSomeGame(dm);
    ASSERT_TRUE(dm->saveAppData());
    ASSERT_TRUE(dm->saveAppData2());
    const Bytes before = readBytes(file1());

    dm->coins = 99999;
    dm->themeOpen[4] = 0;
    DataManager::setInterruptSaveForTests(true);
    EXPECT_FALSE(dm->saveAppData());
    EXPECT_FALSE(dm->saveAppData2());
    DataManager::setInterruptSaveForTests(false);
    EXPECT_EQ(readBytes(file1()), before);
    // The interrupted write reached the disk only as a temporary copy of its own.
    std::vector<fs::path> copies;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().filename().string().rfind("Catwalkery.tmp.", 0) == 0) copies.push_back(entry.path());
    }
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(fs::file_size(copies[0]), 53142u);

    dm = restart();
    EXPECT_EQ(dm->coins, 1234);
    EXPECT_EQ(dm->themeOpen[4], 1);

    // The next save goes through; the leftover is never taken for the game.
    dm->coins = 42;
    ASSERT_TRUE(dm->saveAppData());
    EXPECT_EQ(restart()->coins, 42);
}

TEST_F(SaveFiles, SaveWhereNoFileCanBeMadeFails) {
    DataManager* dm = DataManager::getInstance();
    // A "directory" that is a plain file: nothing can be created under it.
    writeBytes(dir / "plain", Bytes{1});
    engine::FileUtils::getInstance()->setWritablePath((dir / "plain").string() + "/");
    EXPECT_FALSE(dm->saveAppData());
    EXPECT_FALSE(dm->saveAppData2());
    engine::FileUtils::getInstance()->setWritablePath(dir.string() + "/");
    EXPECT_EQ(readBytes(file1()).size(), 53142u);
}

// A save that fails (here a full disk on the write, then a directory that cannot hold
// files) is logged each time, shown to the player once in the run, and written again with
// the next save that can be made, the other file included.
TEST_F(SaveFiles, FailedSaveIsToldOnceAndTriedAgainAtTheNextSave) {
    using engine::FileUtils;
    engine::MessageBoxes::clearShown();
    DataManager* dm = DataManager::getInstance();
    playSomeGame(dm);
    ASSERT_TRUE(dm->saveAppData());
    ASSERT_TRUE(dm->saveAppData2());
    EXPECT_TRUE(engine::MessageBoxes::shown().empty());

    FileUtils::getInstance()->setWriteFaultHookForTests([](const std::string&, FileUtils::WriteStep step) {
        return step == FileUtils::WriteStep::Write ? FileUtils::WriteFault::Fail : FileUtils::WriteFault::None;
    });
    dm->themeOpen[1] = 0;
    dm->coins = 77;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(dm->saveAppData2());
    EXPECT_FALSE(dm->saveAppData());
    const std::string log = testing::internal::GetCapturedStderr();
    FileUtils::getInstance()->setWriteFaultHookForTests(nullptr);
    EXPECT_NE(log.find("save of Catwalkery2 failed"), std::string::npos) << log;
    EXPECT_NE(log.find("save of Catwalkery failed"), std::string::npos) << log;
    ASSERT_EQ(engine::MessageBoxes::shown().size(), 1u);
    EXPECT_NE(engine::MessageBoxes::shown()[0].message.find("could not be saved"), std::string::npos);

    writeBytes(dir / "plain", Bytes{1});
    FileUtils::getInstance()->setWritablePath((dir / "plain").string() + "/");
    EXPECT_FALSE(dm->saveAppData());
    FileUtils::getInstance()->setWritablePath(dir.string() + "/");
    EXPECT_EQ(engine::MessageBoxes::shown().size(), 1u) << "told once a run";

    dm->diamonds = 5;
    ASSERT_TRUE(dm->saveAppData());
    dm = restart();
    EXPECT_EQ(dm->coins, 77);
    EXPECT_EQ(dm->diamonds, 5);
    EXPECT_EQ(dm->themeOpen[1], 0) << "the failed second file went with the next save";
    engine::MessageBoxes::clearShown();
}

// A save file that is there but cannot be read may still hold the player's game: the start
// is no fresh install, and nothing written during the run takes its place. Root reads any
// file whatever its mode, so the refusals used are ones root gets too: a link that loops
// (the open fails) and a directory (the read fails); as another user a mode-000 copy of the
// real game joins them.
TEST_F(SaveFiles, UnreadableSaveFileIsNeverWrittenOver) {
    struct Case {
        std::string what;
        bool firstFile;
        std::function<void(const fs::path&)> spoil;
    };
    std::vector<Case> cases;
    for (bool firstFile : {true, false}) {
        const std::string which = firstFile ? "first file " : "second file ";
        cases.push_back({which + "a link loop", firstFile, [](const fs::path& p) {
                             fs::remove(p);
                             fs::create_symlink(p, p);
                         }});
        cases.push_back({which + "a directory", firstFile, [](const fs::path& p) {
                             fs::remove(p);
                             fs::create_directory(p);
                         }});
        if (::geteuid() != 0) {
            cases.push_back({which + "without read permission", firstFile,
                             [](const fs::path& p) { fs::permissions(p, fs::perms::none); }});
        }
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DataManager* dm = restart();
        playSomeGame(dm);
        ASSERT_TRUE(dm->saveAppData());
        ASSERT_TRUE(dm->saveAppData2());
        const fs::path spoilt = c.firstFile ? file1() : file2();
        const Bytes before = readBytes(spoilt);
        c.spoil(spoilt);
        const fs::file_type type = fs::symlink_status(spoilt).type();

        testing::internal::CaptureStderr();
        dm = restart();
        EXPECT_FALSE(dm->loadAppData());
        // The run goes on, and its saves leave the file alone.
        dm->addCoin(10);
        EXPECT_FALSE(c.firstFile ? dm->saveAppData() : dm->saveAppData2());
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find("exists but cannot be read"), std::string::npos) << log;

        EXPECT_EQ(fs::symlink_status(spoilt).type(), type);
        EXPECT_FALSE(fs::exists(fs::path(spoilt.string() + ".tmp")));
        for (int t = 0; t < kWearableThemeCount; ++t) EXPECT_EQ(dm->themeOpen[t], 1);
        if (c.firstFile) {
            // A playable new game, in memory only.
            EXPECT_EQ(dm->fameLevel, 1);
            EXPECT_EQ(dm->coins, 10);
            EXPECT_EQ(dm->quests[0].type, startingQuests()[0].type);
        } else {
            EXPECT_EQ(dm->coins, 1234 + 10) << "the progress in the readable first file is played";
            EXPECT_TRUE(dm->saveAppData());
        }

        if (type == fs::file_type::regular) {
            fs::permissions(spoilt, fs::perms::owner_read | fs::perms::owner_write);
            EXPECT_EQ(readBytes(spoilt), before);
        }
        fs::remove_all(spoilt);
    }
}

// Whatever a damaged first file holds, the start-up neither crashes nor reads past its
// buffers, and every loaded value that indexes a table is inside it.
void expectUsableState(DataManager* dm) {
    EXPECT_GE(dm->currentModel, -1);
    EXPECT_LT(dm->currentModel, kModelCount);
    for (int32_t v : {dm->eyeIndex, dm->eyebrowIndex, dm->lipsIndex}) {
        EXPECT_GE(v, 0);
        EXPECT_LE(v, 5);
    }
    for (int32_t v : {dm->hairIndex, dm->dressIndex, dm->maskIndex, dm->earringIndex, dm->necklaceIndex,
                      dm->braceletIndex, dm->shoesIndex, dm->crownIndex, dm->bagIndex, dm->bouquetIndex, dm->gloveIndex,
                      dm->veilIndex, dm->downcloIndex, dm->glassesIndex, dm->uppercloIndex, dm->socksIndex}) {
        EXPECT_GE(v, -1);
        EXPECT_LT(v, kItemCount);
    }
    EXPECT_GE(dm->currentTheme, 0);
    EXPECT_LT(dm->currentTheme, kWearableThemeCount);
    for (int id = 0; id < kItemCount; ++id) {
        EXPECT_EQ(dm->items[id].theme, itemCatalog()[id].theme);
        EXPECT_EQ(dm->items[id].slot, itemCatalog()[id].slot);
        EXPECT_GE(dm->items[id].state, kItemOwned);
        EXPECT_LE(dm->items[id].state, kItemForDiamonds);
    }
    EXPECT_GE(dm->fameLevel, 1);
    EXPECT_LE(dm->fameLevel, kMaxFameLevel);
    EXPECT_TRUE(std::isfinite(dm->experience));
    EXPECT_TRUE(std::isfinite(dm->levelPercent));
    EXPECT_GE(dm->specialQuestStep, -1);
    EXPECT_LE(dm->specialQuestStep, 3);
    bool ended = false;
    for (const QuestRecord& q : dm->quests) {
        if (q.type == static_cast<int32_t>(QuestType::None)) {
            ended = true;
            continue;
        }
        EXPECT_FALSE(ended) << "quests after the end of the list";
        EXPECT_GT(q.type, 0);
        EXPECT_LE(q.type, static_cast<int32_t>(QuestType::ModelSelection));
        EXPECT_GE(q.model, -1);
        EXPECT_LT(q.model, kModelCount);
        EXPECT_GE(q.item, -1);
        EXPECT_LT(q.item, kItemCount);
        EXPECT_GE(q.templateId, -1);
        EXPECT_LT(q.templateId, kQuestListSize);
    }
}

TEST_F(SaveFiles, WrongLengthFirstFileStartsANewGame) {
    // A file that stops before its seed byte cannot be unscrambled at all.
    for (size_t size : {size_t{0}, size_t{1}, size_t{14}, size_t{53140}, size_t{53141}}) {
        SCOPED_TRACE(size);
        DataManager* dm = DataManager::getInstance();
        playSomeGame(dm);
        ASSERT_TRUE(dm->saveAppData());
        Bytes f = readBytes(file1());
        f.resize(size);
        writeBytes(file1(), f);

        dm = restart();
        EXPECT_EQ(dm->fameLevel, 1);
        EXPECT_EQ(dm->coins, 0);
        EXPECT_EQ(dm->tutorialActive, 1);
        EXPECT_EQ(dm->musicOn, 1) << "the sound options of an unreadable file are lost too";
        EXPECT_EQ(fs::file_size(file1()), 53142u) << "the new game replaced the damaged file";
    }
}

TEST_F(SaveFiles, OversizedFilesLoadTheirLeadingBytes) {
    DataManager* dm = DataManager::getInstance();
    playSomeGame(dm);
    ASSERT_TRUE(dm->saveAppData());
    ASSERT_TRUE(dm->saveAppData2());
    for (const fs::path& p : {file1(), file2()}) {
        Bytes f = readBytes(p);
        f.resize(f.size() + 5000, 0xAB);
        writeBytes(p, f);
    }
    dm = restart();
    EXPECT_EQ(dm->coins, 1234);
    EXPECT_EQ(dm->themeOpen[2], 0);
}

TEST_F(SaveFiles, ShortSecondFileRestoresTheThemeFlags) {
    DataManager* dm = DataManager::getInstance();
    playSomeGame(dm);
    ASSERT_TRUE(dm->saveAppData());
    ASSERT_TRUE(dm->saveAppData2());
    writeBytes(file2(), Bytes{1, 2, 3});
    dm = restart();
    EXPECT_EQ(dm->coins, 1234);
    for (int t = 0; t < kWearableThemeCount; ++t) EXPECT_EQ(dm->themeOpen[t], 1);
    EXPECT_EQ(fs::file_size(file2()), 14u);
}

// A file whose checksum is off is damaged: the copy its last save replaced is loaded when
// that copy is sound (the player loses the last save, not the game), and with no sound copy
// the damaged file is loaded anyway, as it always was.
TEST_F(SaveFiles, ChecksumMismatchFallsBackToThePreviousCopyElseIsLoadedAnyway) {
    DataManager* dm = DataManager::getInstance();
    playSomeGame(dm);
    ASSERT_TRUE(dm->saveAppData());
    dm->coins = 1500;
    ASSERT_TRUE(dm->saveAppData());
    Bytes f = readBytes(file1());
    f[53100] ^= 0x01; // lowest byte of the coins
    writeBytes(file1(), f);
    dm = restart();
    EXPECT_EQ(dm->coins, 1234) << "the previous save";
    EXPECT_EQ(dm->fameLevel, 12);
    bool sound = false;
    unscrambled(readBytes(file1()), kSavedBlockSize, &sound);
    EXPECT_TRUE(sound) << "the damaged file is replaced at once";

    writeBytes(file1(), f);
    fs::remove(dir / kSaveFilePrevious);
    dm = restart();
    EXPECT_EQ(dm->coins, 1500 ^ 1);
    EXPECT_EQ(dm->fameLevel, 12);
}

// A save cut short (the last byte missing, or nothing left) loads the game before the last
// save instead of a new game; the damaged file is replaced by it, and the previous copy
// stays the sound one. Without any copy a new game starts, as before.
TEST_F(SaveFiles, TruncatedSaveFallsBackToThePreviousCopy) {
    for (size_t size : {size_t{53141}, size_t{53000}, size_t{0}}) {
        SCOPED_TRACE(size);
        DataManager* dm = restart();
        playSomeGame(dm);
        ASSERT_TRUE(dm->saveAppData());
        ASSERT_TRUE(dm->saveAppData2());
        dm->coins = 2000;
        dm->themeOpen[2] = 1;
        dm->themeOpen[3] = 0;
        ASSERT_TRUE(dm->saveAppData());
        ASSERT_TRUE(dm->saveAppData2());
        for (const fs::path& p : {file1(), file2()}) {
            Bytes b = readBytes(p);
            b.resize(std::min(b.size() - 1, size));
            writeBytes(p, b);
        }
        dm = restart();
        EXPECT_EQ(dm->coins, 1234);
        EXPECT_EQ(dm->fameLevel, 12);
        EXPECT_EQ(dm->tutorialActive, 0);
        EXPECT_EQ(dm->themeOpen[2], 0);
        EXPECT_EQ(dm->themeOpen[3], 1);
        EXPECT_EQ(fs::file_size(file1()), 53142u);
        EXPECT_EQ(fs::file_size(file2()), 14u);
        // Saved again, the copy kept is the sound game, not the cut file.
        dm->coins = 3000;
        ASSERT_TRUE(dm->saveAppData());
        writeBytes(file1(), Bytes(10));
        EXPECT_EQ(restart()->coins, 1234);
    }
    Bytes cut = readBytes(file1());
    cut.pop_back();
    writeBytes(file1(), cut);
    fs::remove(dir / kSaveFilePrevious);
    DataManager* dm = restart();
    EXPECT_EQ(dm->fameLevel, 1);
    EXPECT_EQ(dm->tutorialActive, 1);
}

// Values a damaged but full-length file could carry, written as the game writes files.
TEST_F(SaveFiles, OutOfRangeValuesAreBroughtBackInsideTheirTables) {
    struct Case {
        const char* what;
        void (*damage)(DataManager*);
        bool (*check)(DataManager*);
    };
    const Case cases[] = {
        {"model past the table", [](DataManager* d) { d->currentModel = 24; },
         [](DataManager* d) { return d->currentModel == -1; }},
        {"negative model", [](DataManager* d) { d->currentModel = -7; },
         [](DataManager* d) { return d->currentModel == -1; }},
        {"makeup index", [](DataManager* d) { d->lipsIndex = 600; }, [](DataManager* d) { return d->lipsIndex == 0; }},
        {"worn slot", [](DataManager* d) { d->veilIndex = 1 << 30; },
         [](DataManager* d) { return d->veilIndex == -1; }},
        {"worn index one past its run",
         [](DataManager* d) {
             d->currentTheme = 4;
             d->dressIndex = 14; // the wedding dresses are 0..13
             d->shoesIndex = 12; // the last wedding shoes
         },
         [](DataManager* d) { return d->dressIndex == -1 && d->shoesIndex == 12; }},
        {"worn index of a run the theme lacks",
         [](DataManager* d) {
             d->currentTheme = 1;
             d->crownIndex = 0;   // jeans have no crowns
             d->dressIndex = 15;  // the last jeans top
             d->bouquetIndex = 8; // wedding-only pieces keep the wedding runs
         },
         [](DataManager* d) { return d->crownIndex == -1 && d->dressIndex == 15 && d->bouquetIndex == 8; }},
        {"theme", [](DataManager* d) { d->currentTheme = 6; }, [](DataManager* d) { return d->currentTheme == 0; }},
        {"worn index checked in the repaired theme",
         [](DataManager* d) {
             d->currentTheme = 77;
             d->dressIndex = 18; // the last couture dress
             d->socksIndex = 0;  // couture has no socks
         },
         [](DataManager* d) { return d->currentTheme == 0 && d->dressIndex == 18 && d->socksIndex == -1; }},
        {"item theme and slot", [](DataManager* d) { d->items[3].theme = 99, d->items[3].slot = -4; },
         [](DataManager* d) {
             return d->items[3].theme == itemCatalog()[3].theme && d->items[3].slot == itemCatalog()[3].slot;
         }},
        {"item state", [](DataManager* d) { d->items[620].state = 0; },
         [](DataManager* d) { return d->items[620].state == itemCatalog()[620].state; }},
        {"fame level zero", [](DataManager* d) { d->fameLevel = 0; }, [](DataManager* d) { return d->fameLevel == 1; }},
        {"fame level past 99", [](DataManager* d) { d->fameLevel = 500; },
         [](DataManager* d) { return d->fameLevel == 99; }},
        {"experience not a number", [](DataManager* d) { d->experience = std::numeric_limits<float>::quiet_NaN(); },
         [](DataManager* d) { return d->experience == levelUp[d->fameLevel - 1]; }},
        {"special quest step", [](DataManager* d) { d->specialQuestStep = 40; },
         [](DataManager* d) { return d->specialQuestStep == -1; }},
        {"quest with an unknown model", [](DataManager* d) { d->quests[1].model = 30; },
         [](DataManager* d) {
             // Dropped, and the quests behind it close the gap.
             return d->quests[1].templateId == startingQuests()[2].templateId &&
                    d->quests[3].templateId == startingQuests()[4].templateId &&
                    d->quests[4].type == static_cast<int32_t>(QuestType::None);
         }},
        {"quest of an unknown kind", [](DataManager* d) { d->quests[0].type = 12; },
         [](DataManager* d) { return d->quests[0].templateId == startingQuests()[1].templateId; }},
        {"coins past any play", [](DataManager* d) { d->coins = std::numeric_limits<int32_t>::max(); },
         [](DataManager* d) { return d->coins == kMaxBalance; }},
        {"negative balances", [](DataManager* d) { d->coins = -5, d->diamonds = std::numeric_limits<int32_t>::min(); },
         [](DataManager* d) { return d->coins == 0 && d->diamonds == 0; }},
        {"diamonds past any play", [](DataManager* d) { d->diamonds = 2000000000; },
         [](DataManager* d) { return d->diamonds == kMaxBalance; }},
        {"tutorial stage", [](DataManager* d) { d->tutorialStage = std::numeric_limits<int32_t>::max(); },
         [](DataManager* d) { return d->tutorialStage == kMaxRunningNumber; }},
        {"negative tutorial stage", [](DataManager* d) { d->tutorialStage = -3; },
         [](DataManager* d) { return d->tutorialStage == 0; }},
        {"special quest id", [](DataManager* d) { d->quests[0].specialId = std::numeric_limits<int32_t>::max(); },
         [](DataManager* d) { return d->quests[0].specialId == -1; }},
        {"quest rewards",
         [](DataManager* d) {
             d->quests[1].rewardCoins = std::numeric_limits<int32_t>::max();
             d->quests[1].rewardExperience = -9;
         },
         [](DataManager* d) { return d->quests[1].rewardCoins == 0 && d->quests[1].rewardExperience == 0; }},
        {"prices", [](DataManager* d) { d->items[620].coinPrice = -1, d->models[20].diamondPrice = -77; },
         [](DataManager* d) {
             return d->items[620].coinPrice == itemCatalog()[620].coinPrice &&
                    d->models[20].diamondPrice == modelTable()[20].diamondPrice;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DataManager* dm = DataManager::getInstance();
        dm->initAppData();
        dm->tutorialActive = 0;
        dm->fameLevel = 12;
        c.damage(dm);
        ASSERT_TRUE(dm->saveAppData());
        dm = restart();
        EXPECT_EQ(dm->tutorialActive, 0) << "the game was loaded, not restarted";
        EXPECT_TRUE(c.check(dm));
        expectUsableState(dm);
    }
}

// The rules that add to a loaded value run on the largest values a file can hold; in the
// sanitizer build a sum past int32 stops the test.
TEST_F(SaveFiles, RulesOnExtremeLoadedValuesStayInRange) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    DataManager* dm = DataManager::getInstance();
    dm->initAppData();
    dm->tutorialActive = 0;
    dm->coins = kMax;
    dm->diamonds = kMax;
    dm->tutorialStage = kMax;
    for (QuestRecord& q : dm->quests) q.specialId = kMax;
    ASSERT_TRUE(dm->saveAppData());
    dm = restart();
    dm->addCoin(kMax);
    dm->addDia(1);
    dm->addQuestCounter();
    dm->addSpecialQuest(QuestType::ThemeShow, -1);
    EXPECT_EQ(dm->coins, kMaxBalance);
    EXPECT_EQ(dm->diamonds, kMaxBalance);
    EXPECT_EQ(dm->tutorialStage, kMaxRunningNumber);
    EXPECT_GE(dm->quests[0].specialId, 0);
    EXPECT_LE(dm->quests[0].specialId, kMaxRunningNumber);
    dm->addCoin(-kMax);
    dm->addDia(std::numeric_limits<int32_t>::min());
    EXPECT_EQ(dm->coins, -kMaxBalance) << "a spend past the bound stops at it";
    EXPECT_EQ(dm->diamonds, -kMaxBalance);
}

TEST_F(SaveFiles, RandomFilesLoadWithoutACrash) {
    std::mt19937 random(20261222);
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        Bytes block(kSavedBlockSize);
        for (unsigned char& c : block) c = static_cast<unsigned char>(random());
        // Half the rounds claim a finished tutorial, so the damaged values are really used.
        if (round % 2 == 0) block[53128] = 0;
        const bool scrambleIt = round % 3 != 2;
        Bytes file = scrambleIt ? scrambled(block) : Bytes(kSaveFileSize);
        if (!scrambleIt) {
            for (unsigned char& c : file) c = static_cast<unsigned char>(random());
        }
        writeBytes(file1(), file);
        Bytes second(kSecondSaveFileSize);
        for (unsigned char& c : second) c = static_cast<unsigned char>(random());
        writeBytes(file2(), second);

        DataManager* dm = restart();
        expectUsableState(dm);
        // The rules that index tables with loaded values run on it.
        dm->currentRoom = 4;
        dm->showKind = 3;
        dm->questCheck(dm->currentModel);
        dm->setLevel(10);
        dm->addCoin(10);
        expectUsableState(dm);
    }
}

} // namespace
