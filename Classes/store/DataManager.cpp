#include "store/DataManager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "common/GameTags.h"
#include "common/Room.h"
#include "engine/Device.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/MessageBox.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"

namespace {

DataManager* s_instance = nullptr;

// The scrambler's key stream. Any fixed table works, but it can never change again: every
// file already written can only be read back with these exact bytes. They come from a
// fixed xorshift sequence rather than a literal so the table cannot be mistyped.
constexpr std::array<uint8_t, 256> makeKeyTable() {
    std::array<uint8_t, 256> key{};
    uint32_t x = 0x6A1D3F27u;
    for (auto& k : key) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        k = static_cast<uint8_t>(x >> 11);
    }
    return key;
}
constexpr std::array<uint8_t, 256> kKeyTable = makeKeyTable();

// Seed bytes for the scrambler. A new seed never equals the one before it, so two saves of
// the same state always differ on disk.
uint8_t nextSeed() {
    static std::mt19937 engine{std::random_device{}()};
    static int last = -1;
    int s;
    do {
        s = static_cast<int>(engine() & 0xFFu);
    } while (s == last);
    last = s;
    return static_cast<uint8_t>(s);
}

bool inRange(int32_t v, int32_t low, int32_t high) { return v >= low && v <= high; }

bool isTheme(int32_t t) { return (t >= 0 && t < kWearableThemeCount) || t == static_cast<int32_t>(ThemeType::Makeup); }

// A quest whose fields would send the rules or the quest list outside their tables.
bool questIsUsable(const QuestRecord& q) {
    if (q.type < 0 || q.type > static_cast<int32_t>(QuestType::ModelSelection)) return false;
    if (q.type == static_cast<int32_t>(QuestType::None)) return true;
    return q.model >= -1 && q.model < kModelCount && isTheme(q.theme) && q.slot >= 0 &&
           q.slot <= static_cast<int32_t>(ItemSlot::Lips) && q.item >= -1 && q.item < kItemCount &&
           q.templateId >= -1 && q.templateId < kQuestListSize;
}

// A save file as read and unscrambled: whole when all its bytes were there, intact when its
// checksum matched as well.
struct ScrambledFile {
    engine::FileUtils::ReadResult read = engine::FileUtils::ReadResult::Missing;
    std::vector<uint8_t> bytes;
    bool whole = false;
    bool intact = false;
    bool fromCopy = false;
};

ScrambledFile readScrambled(const std::string& path, int fileSize, int blockSize) {
    ScrambledFile f;
    f.read = engine::FileUtils::getInstance()->readFile(path, f.bytes, static_cast<size_t>(fileSize));
    f.whole = f.read == engine::FileUtils::ReadResult::Read && f.bytes.size() >= static_cast<size_t>(fileSize);
    if (f.whole) f.intact = DataManager::EncryptData(1, f.bytes.data(), blockSize);
    return f;
}

// The file, or the copy its last save replaced when the file is damaged (cut short, or its
// checksum off) and the copy is not: the player then loses at most that last save.
ScrambledFile readWithFallback(const DataManager& dm, const char* name, const char* previous, int fileSize,
                               int blockSize, bool& damaged) {
    ScrambledFile f = readScrambled(dm.getFilePath(name), fileSize, blockSize);
    damaged = f.read == engine::FileUtils::ReadResult::Read && !f.intact;
    if (!damaged) return f;
    ScrambledFile copy = readScrambled(dm.getFilePath(previous), fileSize, blockSize);
    if (!copy.intact) return f;
    engine::log("save file %s is damaged: its previous copy %s is loaded", name, previous);
    copy.fromCopy = true;
    return copy;
}

} // namespace

DataManager* DataManager::getInstance() {
    if (s_instance == nullptr) {
        s_instance = new DataManager();
        s_instance->userDataInit();
    }
    return s_instance;
}

void DataManager::resetForTests() {
    if (s_instance == nullptr) return;
    for (engine::Texture* t :
         {s_instance->capturedTexture, s_instance->savedFrameTexture23, s_instance->savedFrameTexture32}) {
        if (t != nullptr) t->release();
    }
    delete s_instance;
    s_instance = nullptr;
}

void DataManager::setInterruptSaveForTests(bool interrupt) {
    engine::FileUtils::getInstance()->setInterruptAtomicWritesForTests(interrupt);
}

bool DataManager::EncryptData(int mode, unsigned char* buffer, int length) {
    if (mode == 0) {
        const uint8_t seed = nextSeed();
        buffer[length + 1] = seed;
        uint8_t sum = 0;
        for (int i = 0; i < length; ++i) {
            buffer[i] = static_cast<unsigned char>(buffer[i] ^ kKeyTable[(seed + i) & 0xFF]);
            sum = static_cast<uint8_t>(sum + buffer[i]);
        }
        buffer[length] = sum;
        return true;
    }
    const uint8_t seed = buffer[length + 1];
    uint8_t sum = 0;
    for (int i = 0; i < length; ++i) {
        sum = static_cast<uint8_t>(sum + buffer[i]);
        buffer[i] = static_cast<unsigned char>(buffer[i] ^ kKeyTable[(seed + i) & 0xFF]);
    }
    return sum == buffer[length];
}

void DataManager::userDataInit() {
    setLanguage();
    numberGateOpen = 0;
    savedFrameTexture23 = nullptr;
    savedFrameTexture32 = nullptr;
    loadAppData();
    cameraSwitchUnavailable = 0;
    cameraType = 0;
    showKind = 0;
    levelUpShown = 0;
    capturedTexture = nullptr;
    pictureRotationOffset = 0;
    frontCamera = 0;
    setQuestInfo();
    mixedThemeOutfit = 0;
    pendingReward = -1;
    tutorialTouchBlocked = 0;
    cameraStarted = 0;
    deviceType = 3;
    pictureFlipFlag = 0;
    rewardAnimationDone = 0;
    tutorialPhotoSaved = 0;
    popupOpen = 0;
}

void DataManager::setLanguage() {
    switch (engine::Device::getCurrentLanguage()) {
    case engine::LanguageType::Korean: languageIndex = 0; break;
    case engine::LanguageType::Japanese: languageIndex = 2; break;
    default: languageIndex = 1; break;
    }
}

void DataManager::initAppData() {
    currentModel = -1;
    itemInit();

    const auto& catalog = itemCatalog();
    for (int id = 0; id < kItemCount; ++id) {
        const CatalogItem& c = catalog[id];
        items[id] = ItemRecord{c.theme, c.slot, c.state, c.coinPrice, c.diamondPrice};
    }
    // Every wearable theme starts open: its items owned and its flag set, as opening it
    // in play would do (no room is showing yet, and the callers save).
    for (int theme = 0; theme < kWearableThemeCount; ++theme) {
        for (ItemRecord& it : items) {
            if (it.theme == theme) it.state = kItemOwned;
        }
        themeOpen[theme] = 1;
    }

    const auto& table = modelTable();
    for (int m = 0; m < kModelCount; ++m) {
        models[m] = ModelRecord{table[m].requiredLevel, table[m].diamondPrice, table[m].coinPrice, 0, {0, 0, 0}};
    }

    const QuestRecord empty = emptyQuestRecord();
    std::fill(std::begin(quests), std::end(quests), empty);
    const auto& start = startingQuests();
    for (int i = 0; i < kStartingQuestCount; ++i) {
        const StartingQuest& s = start[i];
        QuestRecord& q = quests[i];
        q = QuestRecord{};
        q.type = s.type;
        q.model = s.model;
        q.theme = s.theme;
        q.item = s.item;
        q.slot = 0;
        q.rewardCoins = s.rewardCoins;
        q.rewardExperience = s.rewardExperience;
        q.templateId = s.templateId;
        q.specialId = s.specialId;
    }

    tutorialStage = 0;
    reserved1 = 0;
    fameLevel = 1;
    coins = 0;
    diamonds = 0;
    experience = 0;
    levelPercent = 0;
    previousLevelPercent = 0;
    adsEnabled = 1;
    ratePromptPending = 1;
    tutorialActive = 1;
    specialQuestStep = -1;
}

void DataManager::initAppData2() {
    std::fill(std::begin(themeOpen), std::end(themeOpen), uint8_t{1});
    std::fill(std::begin(secondPadding), std::end(secondPadding), uint8_t{0});
    secondReserved = 0;
}

void DataManager::initSoundOption() {
    musicOn = 1;
    effectsOn = 1;
}

void DataManager::itemInit() {
    dressRoomItemInit();
    eyeIndex = 0;
    eyebrowIndex = 0;
    lipsIndex = 0;
}

void DataManager::dressRoomItemInit() {
    for (int32_t* slot : {&hairIndex, &dressIndex, &maskIndex, &earringIndex, &necklaceIndex, &braceletIndex,
                          &shoesIndex, &crownIndex, &bagIndex, &bouquetIndex, &gloveIndex, &veilIndex, &downcloIndex,
                          &glassesIndex, &uppercloIndex, &socksIndex}) {
        *slot = -1;
    }
}

std::string DataManager::getFilePath() const { return engine::FileUtils::getInstance()->getWritablePath(); }

std::string DataManager::getFilePath(const std::string& name) const { return getFilePath() + name; }

bool DataManager::existFile(const std::string& name) const {
    return engine::FileUtils::getInstance()->isFileExist(getFilePath(name));
}

bool DataManager::writeFileAtomically(const std::string& name, const unsigned char* data, size_t size) const {
    return engine::FileUtils::getInstance()->writeFileAtomically(getFilePath(name), data, size);
}

void DataManager::reportSaveFailure(const char* name) {
    engine::log("save of %s failed: the game goes on and saves it again at the next save", name);
    if (saveFailureShown) return;
    saveFailureShown = true;
    // The one place the player learns the game is not being kept; once a run is enough.
    static const char* const kMessages[] = {
        "게임을 저장하지 못했습니다. 다음에 저장할 때 다시 시도합니다.",
        "Your game could not be saved. It will be saved again the next time the game saves.",
        "ゲームを保存できませんでした。次に保存するときにもう一度保存します。",
    };
    const int language = std::clamp(languageIndex, 0, 2);
    engine::MessageBox(kMessages[language], "Glamdrift");
}

void DataManager::retryPendingSaves(int justSaved) {
    if (firstSavePending && justSaved != 1) saveAppData();
    if (secondSavePending && justSaved != 2) saveAppData2();
    if (!pendingFrame23.empty()) writeFrameFile(2, pendingFrame23);
    if (!pendingFrame32.empty()) writeFrameFile(3, pendingFrame32);
}

bool DataManager::saveAppData() {
    if (firstFileUnreadable) {
        reportSaveFailure(kSaveFileName);
        return false;
    }
    std::vector<unsigned char> buffer(kSaveFileSize);
    std::memcpy(buffer.data(), savedBlock(), kSavedBlockSize);
    EncryptData(0, buffer.data(), kSavedBlockSize);
    // A damaged file is not kept as the previous copy: the one kept before it is better.
    const std::string previous = firstFileDamaged ? std::string() : getFilePath(kSaveFilePrevious);
    firstSavePending = !engine::FileUtils::getInstance()->writeFileAtomically(getFilePath(kSaveFileName), buffer.data(),
                                                                              buffer.size(), previous);
    if (firstSavePending) {
        reportSaveFailure(kSaveFileName);
        return false;
    }
    firstFileDamaged = false;
    retryPendingSaves(1);
    return true;
}

bool DataManager::saveAppData2() {
    if (secondFileUnreadable) {
        reportSaveFailure(kSecondSaveFileName);
        return false;
    }
    unsigned char buffer[kSecondSaveFileSize];
    std::memcpy(buffer, secondBlock(), kSecondBlockSize);
    EncryptData(0, buffer, kSecondBlockSize);
    const std::string previous = secondFileDamaged ? std::string() : getFilePath(kSecondSaveFilePrevious);
    secondSavePending = !engine::FileUtils::getInstance()->writeFileAtomically(getFilePath(kSecondSaveFileName), buffer,
                                                                               sizeof buffer, previous);
    if (secondSavePending) {
        reportSaveFailure(kSecondSaveFileName);
        return false;
    }
    secondFileDamaged = false;
    retryPendingSaves(2);
    return true;
}

void DataManager::repairLoadedState() {
    if (currentModel < -1 || currentModel >= kModelCount) currentModel = -1;
    for (int32_t* makeup : {&eyeIndex, &eyebrowIndex, &lipsIndex}) {
        if (*makeup < 0 || *makeup > 5) *makeup = 0;
    }
    if (currentTheme < 0 || currentTheme >= kWearableThemeCount) currentTheme = 0;
    // A worn index is a place in the current theme's run for its slot (the wedding-only
    // pieces in the wedding runs); past the end of the run it names no item. The dress
    // field holds a top in the themes that have tops, the mask field a hat.
    using S = ItemSlot;
    const auto theme = static_cast<ThemeType>(currentTheme);
    constexpr ThemeType wedding = ThemeType::Wedding;
    struct Worn {
        int32_t* field;
        ThemeType theme;
        S kind;
        S otherKind;
    };
    const Worn worn[] = {
        {&hairIndex, theme, S::Hair, S::Hair},
        {&dressIndex, theme, S::Dress, S::Upclo},
        {&maskIndex, theme, S::Mask, S::Hat},
        {&earringIndex, theme, S::Earring, S::Earring},
        {&necklaceIndex, theme, S::Necklace, S::Necklace},
        {&braceletIndex, theme, S::Bracelet, S::Bracelet},
        {&shoesIndex, theme, S::Shoes, S::Shoes},
        {&crownIndex, theme, S::Crown, S::Crown},
        {&bagIndex, theme, S::Bag, S::Bag},
        {&bouquetIndex, wedding, S::Bouquet, S::Bouquet},
        {&gloveIndex, wedding, S::Gloves, S::Gloves},
        {&veilIndex, wedding, S::Veil, S::Veil},
        {&downcloIndex, theme, S::Downclo, S::Downclo},
        {&glassesIndex, theme, S::Sunglasses, S::Sunglasses},
        {&uppercloIndex, theme, S::Upperclo, S::Upperclo},
        {&socksIndex, theme, S::Socks, S::Socks},
    };
    for (const Worn& w : worn) {
        const int length = std::max(itemRunLength(w.theme, w.kind), itemRunLength(w.theme, w.otherKind));
        if (*w.field < -1 || *w.field >= length) *w.field = -1;
    }

    // Theme and slot of an item never change in play; the catalog is the authority.
    const auto& catalog = itemCatalog();
    for (int id = 0; id < kItemCount; ++id) {
        ItemRecord& it = items[id];
        it.theme = catalog[id].theme;
        it.slot = catalog[id].slot;
        if (it.state < kItemOwned || it.state > kItemForDiamonds) it.state = catalog[id].state;
        if (!inRange(it.coinPrice, 0, kMaxBalance)) it.coinPrice = catalog[id].coinPrice;
        if (!inRange(it.diamondPrice, 0, kMaxBalance)) it.diamondPrice = catalog[id].diamondPrice;
    }
    const auto& table = modelTable();
    for (int m = 0; m < kModelCount; ++m) {
        ModelRecord& model = models[m];
        model.hired = model.hired != 0 ? 1 : 0;
        if (!inRange(model.coinPrice, 0, kMaxBalance)) model.coinPrice = table[m].coinPrice;
        if (!inRange(model.diamondPrice, 0, kMaxBalance)) model.diamondPrice = table[m].diamondPrice;
    }

    // Drop unusable quests and close the gaps, so the list keeps its open-first order. The
    // first empty record ends the list, as every reader of it stops there.
    auto boundValues = [](QuestRecord& q) {
        q.cleared = q.cleared != 0 ? 1 : 0;
        // Rewards are paid into the balances and ids counted up from the largest one.
        if (!inRange(q.rewardCoins, -1, kMaxQuestReward)) q.rewardCoins = 0;
        if (!inRange(q.rewardExperience, -1, kMaxQuestReward)) q.rewardExperience = 0;
        if (!inRange(q.specialId, -1, kMaxRunningNumber)) q.specialId = -1;
    };
    int kept = 0;
    int i = 0;
    for (; i < kQuestListSize; ++i) {
        QuestRecord q = quests[i];
        if (q.type == static_cast<int32_t>(QuestType::None)) break;
        if (!questIsUsable(q)) continue;
        boundValues(q);
        quests[kept++] = q;
    }
    // Behind the end lies the history the list trimmed off: never shown, but its cleared
    // records still count when a cleared quest is moved, and a cleared one of the last model
    // still ends the template chain. Dropping them would make the loaded game play on
    // differently from the one that was saved, so they stay, in their order, made safe.
    for (; i < kQuestListSize; ++i) {
        QuestRecord q = quests[i];
        q.type = static_cast<int32_t>(QuestType::None);
        boundValues(q);
        if (!inRange(q.model, -1, kModelCount - 1)) q.model = -1;
        if (!inRange(q.item, -1, kItemCount - 1)) q.item = -1;
        if (!isTheme(q.theme)) q.theme = static_cast<int32_t>(ThemeType::Makeup);
        if (!inRange(q.slot, 0, static_cast<int32_t>(ItemSlot::Lips))) q.slot = 0;
        if (!inRange(q.templateId, -1, kQuestListSize - 1)) q.templateId = -1;
        quests[kept++] = q;
    }
    std::fill(quests + kept, quests + kQuestListSize, emptyQuestRecord());

    fameLevel = std::clamp(fameLevel, 1, kMaxFameLevel);
    if (!std::isfinite(experience) || experience < 0) experience = levelUp[fameLevel - 1];
    if (!std::isfinite(levelPercent)) levelPercent = 0;
    if (!std::isfinite(previousLevelPercent)) previousLevelPercent = levelPercent;
    if (specialQuestStep < -1 || specialQuestStep > 3) specialQuestStep = -1;
    coins = std::clamp(coins, 0, kMaxBalance);
    diamonds = std::clamp(diamonds, 0, kMaxBalance);
    // Past the tutorial's own stages the counter only counts cleared quests.
    tutorialStage = std::clamp(tutorialStage, 0, kMaxRunningNumber);
}

bool DataManager::loadAppData() {
    using Read = engine::FileUtils::ReadResult;
    bool loaded = true;

    const ScrambledFile first =
        readWithFallback(*this, kSaveFileName, kSaveFilePrevious, kSaveFileSize, kSavedBlockSize, firstFileDamaged);
    bool startNewGame = first.read == Read::Missing;
    if (first.read == Read::Unreadable) {
        // The player's game may still be in there (wrong permissions, a restored backup...):
        // this run plays a new game held only in memory and writes neither file, so nothing
        // replaces it. A zero-filled store would not be playable (fame level 0).
        engine::log("save file %s exists but cannot be read: this run will not be saved", kSaveFileName);
        firstFileUnreadable = true;
        secondFileUnreadable = true;
        initAppData();
        initSoundOption();
        initAppData2();
        loaded = false;
    } else if (first.read == Read::Read) {
        if (!first.whole) {
            // Without the trailing seed byte nothing of the file can be unscrambled, and no
            // intact previous copy was there to take its place.
            engine::log("save file %s is %zu bytes, not %d: starting a new game", kSaveFileName, first.bytes.size(),
                        kSaveFileSize);
            startNewGame = true;
        } else {
            if (!first.intact) engine::log("save file %s: checksum mismatch", kSaveFileName);
            std::memcpy(savedBlock(), first.bytes.data(), kSavedBlockSize);
        }
    }

    if (startNewGame) {
        initAppData();
        initSoundOption();
        saveAppData();
        initAppData2();
        saveAppData2();
    } else if (loaded) {
        const ScrambledFile second = readWithFallback(*this, kSecondSaveFileName, kSecondSaveFilePrevious,
                                                      kSecondSaveFileSize, kSecondBlockSize, secondFileDamaged);
        if (second.read == Read::Unreadable) {
            // The progress is loaded; only the theme flags are not. They start as in a new game
            // for this run, and the file keeps whatever it holds.
            engine::log("save file %s exists but cannot be read: theme flags not saved this run", kSecondSaveFileName);
            secondFileUnreadable = true;
            initAppData2();
            loaded = false;
        } else if (!second.whole) {
            if (second.read == Read::Read) {
                engine::log("save file %s is damaged: theme flags restored", kSecondSaveFileName);
            }
            initAppData2();
            saveAppData2();
        } else {
            if (!second.intact) engine::log("save file %s: checksum mismatch", kSecondSaveFileName);
            std::memcpy(secondBlock(), second.bytes.data(), kSecondBlockSize);
        }

        repairLoadedState();

        // An interrupted tutorial always starts over; only the sound options survive.
        if (tutorialActive != 0) {
            initAppData();
            saveAppData();
            initAppData2();
            saveAppData2();
        } else {
            // A game taken from the previous copy is written back at once, so the damaged
            // file does not stay in its place until the next save.
            if (first.fromCopy) saveAppData();
            if (second.fromCopy) saveAppData2();
        }
    }

    // The frame pictures are stored turned a quarter, so their sizes are kept exchanged.
    if (engine::RefPtr<engine::Sprite> s = engine::Sprite::create("frame_white2x3_line.png")) {
        const engine::Size sz = s->boundingBox().size;
        frame2x3Size = engine::Size(sz.height, sz.width);
    }
    if (engine::RefPtr<engine::Sprite> s = engine::Sprite::create("frame_white3x2_line.png")) {
        const engine::Size sz = s->boundingBox().size;
        frame3x2Size = engine::Size(sz.height, sz.width);
    }
    loadFrame();
    return loaded;
}

Room* DataManager::getOfficeRoom() const { return roomWithTag(kOfficeTag); }
Room* DataManager::getMakeupRoom() const { return roomWithTag(kMakeupRoomTag); }
Room* DataManager::getHairRoom() const { return roomWithTag(kHairRoomTag); }
Room* DataManager::getDressRoom() const { return roomWithTag(kDressRoomTag); }

Room* runningRoom() { return roomWithTag(roomTag(DataManager::getInstance()->currentRoom)); }

QuestRecord emptyQuestRecord() {
    QuestRecord r{};
    r.type = static_cast<int32_t>(QuestType::None);
    r.model = -1;
    r.item = -1;
    r.theme = static_cast<int32_t>(ThemeType::Makeup);
    r.slot = 0;
    r.rewardCoins = -1;
    r.rewardExperience = -1;
    r.templateId = -1;
    r.specialId = -1;
    return r;
}
