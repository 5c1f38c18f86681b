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

bool isTheme(int32_t t) { return (t >= 0 && t < kWearableThemeCount) || t == static_cast<int32_t>(ThemeType::Makeup); }

// A quest whose fields would send the rules or the quest list outside their tables.
bool questIsUsable(const QuestRecord& q) {
    if (q.type < 0 || q.type > static_cast<int32_t>(QuestType::ModelSelection)) return false;
    if (q.type == static_cast<int32_t>(QuestType::None)) return true;
    return q.model >= -1 && q.model < kModelCount && isTheme(q.theme) && q.slot >= 0 &&
           q.slot <= static_cast<int32_t>(ItemSlot::Lips) && q.item >= -1 && q.item < kItemCount &&
           q.templateId >= -1 && q.templateId < kQuestListSize;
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

bool DataManager::saveAppData() {
    if (firstFileUnreadable) return false;
    std::vector<unsigned char> buffer(kSaveFileSize);
    std::memcpy(buffer.data(), savedBlock(), kSavedBlockSize);
    EncryptData(0, buffer.data(), kSavedBlockSize);
    return writeFileAtomically(kSaveFileName, buffer.data(), buffer.size());
}

bool DataManager::saveAppData2() {
    if (secondFileUnreadable) return false;
    unsigned char buffer[kSecondSaveFileSize];
    std::memcpy(buffer, secondBlock(), kSecondBlockSize);
    EncryptData(0, buffer, kSecondBlockSize);
    return writeFileAtomically(kSecondSaveFileName, buffer, sizeof buffer);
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
    }
    for (ModelRecord& m : models) m.hired = m.hired != 0 ? 1 : 0;

    // Drop unusable quests and close the gaps, so the list keeps its open-first order.
    int kept = 0;
    for (int i = 0; i < kQuestListSize; ++i) {
        QuestRecord q = quests[i];
        if (!questIsUsable(q)) continue;
        q.cleared = q.cleared != 0 ? 1 : 0;
        quests[kept++] = q;
    }
    std::fill(quests + kept, quests + kQuestListSize, emptyQuestRecord());

    fameLevel = std::clamp(fameLevel, 1, kMaxFameLevel);
    if (!std::isfinite(experience) || experience < 0) experience = levelUp[fameLevel - 1];
    if (!std::isfinite(levelPercent)) levelPercent = 0;
    if (!std::isfinite(previousLevelPercent)) previousLevelPercent = levelPercent;
    if (specialQuestStep < -1 || specialQuestStep > 3) specialQuestStep = -1;
}

bool DataManager::loadAppData() {
    using Read = engine::FileUtils::ReadResult;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    bool loaded = true;

    std::vector<uint8_t> first;
    const Read firstRead = files->readFile(getFilePath(kSaveFileName), first, kSaveFileSize);
    bool startNewGame = firstRead == Read::Missing;
    if (firstRead == Read::Unreadable) {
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
    } else if (firstRead == Read::Read) {
        if (first.size() < static_cast<size_t>(kSaveFileSize)) {
            // Without the trailing seed byte nothing of the file can be unscrambled.
            engine::log("save file %s is %zu bytes, not %d: starting a new game", kSaveFileName, first.size(),
                        kSaveFileSize);
            startNewGame = true;
        } else {
            if (!EncryptData(1, first.data(), kSavedBlockSize)) {
                engine::log("save file %s: checksum mismatch", kSaveFileName);
            }
            std::memcpy(savedBlock(), first.data(), kSavedBlockSize);
        }
    }

    if (startNewGame) {
        initAppData();
        initSoundOption();
        saveAppData();
        initAppData2();
        saveAppData2();
    } else if (loaded) {
        std::vector<uint8_t> second;
        const Read secondRead = files->readFile(getFilePath(kSecondSaveFileName), second, kSecondSaveFileSize);
        if (secondRead == Read::Unreadable) {
            // The progress is loaded; only the theme flags are not. They start as in a new game
            // for this run, and the file keeps whatever it holds.
            engine::log("save file %s exists but cannot be read: theme flags not saved this run", kSecondSaveFileName);
            secondFileUnreadable = true;
            initAppData2();
            loaded = false;
        } else if (second.size() < static_cast<size_t>(kSecondSaveFileSize)) {
            if (secondRead == Read::Read) {
                engine::log("save file %s is damaged: theme flags restored", kSecondSaveFileName);
            }
            initAppData2();
            saveAppData2();
        } else {
            if (!EncryptData(1, second.data(), kSecondBlockSize)) {
                engine::log("save file %s: checksum mismatch", kSecondSaveFileName);
            }
            std::memcpy(secondBlock(), second.data(), kSecondBlockSize);
        }

        repairLoadedState();

        // An interrupted tutorial always starts over; only the sound options survive.
        if (tutorialActive != 0) {
            initAppData();
            saveAppData();
            initAppData2();
            saveAppData2();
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
