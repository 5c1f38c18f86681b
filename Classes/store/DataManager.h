#pragma once

// The one record of game state. Scenes read and write its public fields directly; the
// fields between `currentModel` and `specialQuestStep` are, byte for byte, the block the
// file "Catwalkery" holds, and `themeOpen` with its padding and reserved word the block of
// "Catwalkery2". The static_asserts below the class pin that layout down: a field moved
// or resized here would silently break every save file already on a device.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Image.h"
#include "store/QuestTables.h"
#include "store/_PreDefine.h"

namespace engine {
class RenderTexture;
class Sprite;
class Texture;
} // namespace engine

class Room;

// Ownership and price of one catalog item.
struct ItemRecord {
    int32_t theme; // ThemeType
    int32_t slot;  // ItemSlot
    int32_t state; // kItemOwned, kItemForCoins or kItemForDiamonds
    int32_t coinPrice;
    int32_t diamondPrice;
};

// Hiring state and price of one model.
struct ModelRecord {
    int32_t requiredLevel;
    int32_t diamondPrice;
    int32_t coinPrice;
    uint8_t hired;
    uint8_t padding[3];
};

struct QuestRecord {
    uint8_t cleared;
    uint8_t padding[3];
    int32_t type; // QuestType
    int32_t model;
    int32_t item;
    int32_t theme; // ThemeType; 6 = any theme
    int32_t slot;  // ItemSlot
    int32_t rewardCoins;
    int32_t rewardExperience;
    int32_t templateId;
    int32_t specialId;
};

// Rewards of special quests created at one fame level: coins and experience of quest types
// 6, 7, 5 and 8, in that order, then the level itself.
struct SpecialRewardRecord {
    int32_t rewards[8];
    int32_t index;
};

// A free place of the quest list: no type, model, item or reward, any theme.
[[nodiscard]] QuestRecord emptyQuestRecord();

static_assert(sizeof(ItemRecord) == 20);
static_assert(sizeof(ModelRecord) == 16 && offsetof(ModelRecord, hired) == 12);
static_assert(sizeof(QuestRecord) == 40 && offsetof(QuestRecord, type) == 4 && offsetof(QuestRecord, specialId) == 36);
static_assert(sizeof(SpecialRewardRecord) == 36 && offsetof(SpecialRewardRecord, index) == 32);

constexpr int kSavedBlockSize = 53140;
constexpr int kSecondBlockSize = 12;
// Each file holds its block followed by a checksum byte and a seed byte.
constexpr int kSaveFileSize = kSavedBlockSize + 2;
constexpr int kSecondSaveFileSize = kSecondBlockSize + 2;
constexpr const char* kSaveFileName = "Catwalkery";
constexpr const char* kSecondSaveFileName = "Catwalkery2";
// The file each save replaces stays under these names, for a damaged file to fall back to.
constexpr const char* kSaveFilePrevious = "Catwalkery.bak";
constexpr const char* kSecondSaveFilePrevious = "Catwalkery2.bak";

// Bounds no play comes near, which keep every sum the rules make inside int32: a coin or
// diamond balance, an item or model price, a quest reward, and the running numbers of the
// tutorial counter and of special quests.
constexpr int32_t kMaxBalance = 999999999;
constexpr int32_t kMaxQuestReward = 1000000;
constexpr int32_t kMaxRunningNumber = 1000000;

class DataManager {
public:
    // Created on first use, loading or creating the save files; lives for the process.
    static DataManager* getInstance();
    // Tests only: drops the instance so that the next getInstance() builds a fresh one from
    // whatever the writable directory holds, exactly as a new process would.
    static void resetForTests();
    // Tests only: when set, saves stop after the temporary file is written and flushed,
    // before it replaces the real file, as if the process died there. The save reports false.
    static void setInterruptSaveForTests(bool interrupt);

    // Scrambles (mode 0) or unscrambles (mode 1) `length` bytes in place; buffer[length] is
    // the checksum byte and buffer[length + 1] the seed. Unscrambling returns whether the
    // checksum matched; scrambling always returns true.
    static bool EncryptData(int mode, unsigned char* buffer, int length);

    void userDataInit();
    void initAppData();
    void initAppData2();
    void initSoundOption();
    // Takes off everything worn, makeup included.
    void itemInit();
    // Takes off the worn items but keeps the makeup.
    void dressRoomItemInit();

    // False without writing anything when the load could not read that file. A save that
    // fails is logged, shown to the player once per run, and tried again at the next save.
    bool saveAppData();
    bool saveAppData2();
    // False when a save file is there but cannot be read; that file is left as it is for the
    // whole run (nothing saved replaces it).
    bool loadAppData();

    [[nodiscard]] std::string getFilePath() const;
    // The writable directory immediately followed by `name`.
    [[nodiscard]] std::string getFilePath(const std::string& name) const;
    [[nodiscard]] bool existFile(const std::string& name) const;

    // The room layer on the running scene, or null when that room is not showing.
    [[nodiscard]] Room* getOfficeRoom() const;
    [[nodiscard]] Room* getMakeupRoom() const;
    [[nodiscard]] Room* getHairRoom() const;
    [[nodiscard]] Room* getDressRoom() const;

    // Picks the text column from the device language.
    void setLanguage();

    // Quest, fame-level and currency rules.
    void setQuestInfo();
    int questCheck(int value);
    void questListReplace(int index);
    void addSpecialQuest(QuestType type, int value);
    void addQuestCounter();
    void setLevel(float gain);
    bool isRewardLevelCheck_over();
    void addCoin(int n);
    void addDia(int n);

    void openTheme(ThemeType theme);

    // The two saved photo-frame pictures; `cameraType` 2 is the 2x3 frame, otherwise 3x2.
    // Writes the picture drawn into `renderTexture` as that frame's file and shows it at once.
    void saveFrame(engine::Size size, int cameraType, engine::RenderTexture* renderTexture);
    // None when the file cannot be read or no image can be built from it.
    std::optional<engine::Image> loadFrameImage(engine::Size size, int cameraType);
    void loadFrame();

    // The saved blocks as the raw memory images the files hold.
    [[nodiscard]] unsigned char* savedBlock() { return reinterpret_cast<unsigned char*>(&currentModel); }
    [[nodiscard]] unsigned char* secondBlock() { return reinterpret_cast<unsigned char*>(themeOpen); }

    // Per-run fields.
    int32_t pendingRewardQuestType = 0;
    int32_t pendingReward = 0;
    int32_t purchaseItem = 0;
    int32_t purchaseItemPart = 0;
    int32_t showKind = 0;
    int32_t purchaseHighlight = 0;
    uint8_t numberGateOpen = 0;
    uint8_t popupOpen = 0;
    uint8_t rewardOpen = 0;
    uint8_t purchasePopupOpen = 0;
    uint8_t showPhotoSaved = 0;
    uint8_t levelUpPending = 0;
    uint8_t levelBarPending = 0;
    uint8_t attendFromPopup = 0;
    uint8_t officeMusicPlaying = 0;
    uint8_t roomMusicPlaying = 0;
    uint8_t runwayMusicPlaying = 0;
    QuestRecord questTemplates[1000] = {};
    SpecialRewardRecord specialQuestTable[1000] = {};
    int32_t cameraType = 0; // CameraType

    // Saved block ("Catwalkery"), from here to specialQuestStep.
    int32_t currentModel = 0;
    int32_t eyeIndex = 0;
    int32_t eyebrowIndex = 0;
    int32_t lipsIndex = 0;
    int32_t hairIndex = 0;
    int32_t dressIndex = 0;
    int32_t maskIndex = 0;
    int32_t earringIndex = 0;
    int32_t necklaceIndex = 0;
    int32_t braceletIndex = 0;
    int32_t shoesIndex = 0;
    int32_t crownIndex = 0;
    int32_t bagIndex = 0;
    int32_t bouquetIndex = 0;
    int32_t gloveIndex = 0;
    int32_t veilIndex = 0;
    int32_t downcloIndex = 0;
    int32_t glassesIndex = 0;
    int32_t uppercloIndex = 0;
    int32_t socksIndex = 0;
    ItemRecord items[kItemCount] = {};
    int32_t currentTheme = 0; // ThemeType
    ModelRecord models[kModelCount] = {};
    QuestRecord quests[kQuestListSize] = {};
    int32_t tutorialStage = 0;
    int32_t reserved1 = 0;
    int32_t fameLevel = 0;
    int32_t coins = 0;
    int32_t diamonds = 0;
    float experience = 0;
    uint8_t reserved2[4] = {};
    float levelPercent = 0;
    float previousLevelPercent = 0;
    int32_t tutorialSubStep = 0;
    uint8_t tutorialActive = 0;
    uint8_t musicOn = 0;
    uint8_t effectsOn = 0;
    uint8_t adsEnabled = 0;
    uint8_t ratePromptPending = 0;
    uint8_t savedPadding[3] = {};
    int32_t specialQuestStep = 0;

    // Per-run fields after the saved block.
    int32_t currentRoom = 0;
    int32_t cameraShotTaken = 0;
    uint8_t levelUpShown = 0;
    uint8_t cameraStarted = 0;
    uint8_t hairRoomVisited = 0;
    uint8_t standardLook = 0;
    uint8_t fittingMode = 0;
    uint8_t mixedThemeOutfit = 0;
    uint8_t tutorialTouchBlocked = 0;
    engine::Sprite* purchaseThumb = nullptr; // not owned; the purchase popup's thumbnail
    int32_t selectedQuest = 0;
    int32_t questModel = 0;
    uint8_t restoreQuestListPage = 0;
    uint8_t cameraSwitchUnavailable = 0;
    int32_t lastCoinGain = 0;
    int32_t languageIndex = 0;
    int32_t pendingPurchaseItem = 0;
    // Dress, upperclo, downclo, earring, necklace, hair, bracelet, shoes, crown, bag, glasses, socks, mask.
    int32_t slotTheme[13] = {};
    engine::Texture* capturedTexture = nullptr;     // holds one reference
    engine::Texture* savedFrameTexture23 = nullptr; // holds one reference
    engine::Texture* savedFrameTexture32 = nullptr; // holds one reference
    engine::Size frame2x3Size;
    engine::Size frame3x2Size;
    engine::Vec2 photoModelPos;
    float photoModelRotation = 0;
    float photoModelScale = 0;
    float pictureRotationOffset = 0;
    uint8_t frontCamera = 0;
    int32_t deviceType = 0;
    uint8_t pictureFlipFlag = 0;
    uint8_t rewardAnimationDone = 0;
    uint8_t tutorialPhotoSaved = 0;
    int32_t rewardCoins = 0;
    int32_t rewardExperience = 0;
    int32_t cameraResponse = 0;

    // Second saved block ("Catwalkery2").
    uint8_t themeOpen[5] = {};
    uint8_t secondPadding[3] = {};
    int32_t secondReserved = 0;

    // Set when the load found the file there but could not read it: saves of that file then
    // fail for the rest of the run instead of replacing what the player may still have in it.
    bool firstFileUnreadable = false;
    bool secondFileUnreadable = false;
    // Set while the file on the disk is known to be damaged: the next save then does not keep
    // it as the previous copy (the copy already there is the better one).
    bool firstFileDamaged = false;
    bool secondFileDamaged = false;
    // Saves that failed and are written again with the next save of any file.
    bool firstSavePending = false;
    bool secondSavePending = false;
    std::vector<uint8_t> pendingFrame23;
    std::vector<uint8_t> pendingFrame32;
    // The player has been told this run that the game could not be saved.
    bool saveFailureShown = false;

private:
    DataManager() = default;
    DataManager(const DataManager&) = delete;
    DataManager& operator=(const DataManager&) = delete;
    ~DataManager() = default;

    // Replaces `name` in the writable directory with `size` bytes of `data`, never leaving
    // a partly written file in its place.
    bool writeFileAtomically(const std::string& name, const unsigned char* data, size_t size) const;
    // Puts fields a damaged file may have left outside their tables back to usable values.
    void repairLoadedState();
    // Logs a failed save and tells the player, the first time in the run.
    void reportSaveFailure(const char* name);
    // Writes again what failed to save before; `justSaved` (1 or 2, 0 for a frame) names the
    // save file that has just been written.
    void retryPendingSaves(int justSaved);
    bool writeFrameFile(int cameraType, const std::vector<uint8_t>& bytes);
};

static_assert(offsetof(DataManager, eyeIndex) - offsetof(DataManager, currentModel) == 4);
static_assert(offsetof(DataManager, hairIndex) - offsetof(DataManager, currentModel) == 16);
static_assert(offsetof(DataManager, items) - offsetof(DataManager, currentModel) == 80);
static_assert(offsetof(DataManager, currentTheme) - offsetof(DataManager, currentModel) == 12700);
static_assert(offsetof(DataManager, models) - offsetof(DataManager, currentModel) == 12704);
static_assert(offsetof(DataManager, quests) - offsetof(DataManager, currentModel) == 13088);
static_assert(offsetof(DataManager, tutorialStage) - offsetof(DataManager, currentModel) == 53088);
static_assert(offsetof(DataManager, fameLevel) - offsetof(DataManager, currentModel) == 53096);
static_assert(offsetof(DataManager, experience) - offsetof(DataManager, currentModel) == 53108);
static_assert(offsetof(DataManager, levelPercent) - offsetof(DataManager, currentModel) == 53116);
static_assert(offsetof(DataManager, tutorialSubStep) - offsetof(DataManager, currentModel) == 53124);
static_assert(offsetof(DataManager, tutorialActive) - offsetof(DataManager, currentModel) == 53128);
static_assert(offsetof(DataManager, ratePromptPending) - offsetof(DataManager, currentModel) == 53132);
static_assert(offsetof(DataManager, specialQuestStep) - offsetof(DataManager, currentModel) == 53136);
static_assert(offsetof(DataManager, specialQuestStep) + sizeof(int32_t) - offsetof(DataManager, currentModel) ==
              kSavedBlockSize);
static_assert(offsetof(DataManager, secondReserved) + sizeof(int32_t) - offsetof(DataManager, themeOpen) ==
              kSecondBlockSize);
