#pragma once

// Constant tables behind the quest and fame rules: the quest kinds, the 70 template rows,
// the special-quest rewards per fame level, the quests a new game starts with, the fame
// table `levelUp`, and the one random source every quest draw uses.

#include <array>
#include <cstdint>

enum class QuestType : int32_t {
    None = 0, // empty record; ends the list
    ModelHire = 1,
    Makeup = 2,
    FashionShow = 3,
    PhotoShoot = 4,
    FrameChange = 5,
    ThemeShow = 6,
    ItemShow = 7,
    SpecialPhotoShoot = 8,
    ModelSelection = 9,
};

constexpr int kQuestListSize = 1000;
constexpr int kQuestTemplateRowCount = 70;
// Rows 0..42 of the special-reward table; fame levels above 42 use row 42.
constexpr int kSpecialRewardRowCount = 43;
constexpr int kStartingQuestCount = 5;
constexpr int kMaxFameLevel = 99;

// One template row: the six values a template quest is built from.
struct QuestTemplateRow {
    int32_t model;
    int32_t theme;
    int32_t type;
    int32_t slot;
    int32_t rewardCoins;
    int32_t rewardExperience;
};

// Rewards of special quests created at one fame level, in the order the store's record keeps
// them: theme show (6), item show (7), frame change (5), special photo shoot (8).
struct SpecialRewardRow {
    int32_t themeShowCoins;
    int32_t themeShowExperience;
    int32_t itemShowCoins;
    int32_t itemShowExperience;
    int32_t frameChangeCoins;
    int32_t frameChangeExperience;
    int32_t photoShootCoins;
    int32_t photoShootExperience;
};

// A quest of the starting list; all start open with slot 0.
struct StartingQuest {
    int32_t type;
    int32_t model;
    int32_t theme;
    int32_t item;
    int32_t rewardCoins;
    int32_t rewardExperience;
    int32_t templateId;
    int32_t specialId;
};

[[nodiscard]] const std::array<QuestTemplateRow, kQuestTemplateRowCount>& questTemplateRows();
[[nodiscard]] const std::array<SpecialRewardRow, kSpecialRewardRowCount>& specialRewardRows();
// Index 0 first; list records 5..999 of a new game are empty (see the store's empty record).
[[nodiscard]] const std::array<StartingQuest, kStartingQuestCount>& startingQuests();

// Entry i is the experience at which fame level i + 1 begins; entry 99 is 0 and is never a
// threshold because the level stops at 99.
extern const float levelUp[100];

// Quest draws come from this one generator so a seeded test replays the same quests.
void seedQuestRandom(uint32_t seed);
// Picks one of n candidates (n > 0) the way the quest rules draw: a 31-bit number r becomes
// x = float(r) * 2^-31, d = floor(10 x), candidate d mod n. The float conversion can round x
// up to exactly 1, so d can be 10.
[[nodiscard]] int questRandomPick(int n);
// The same rule for a given 31-bit number, without touching the generator.
[[nodiscard]] int questPickFrom(uint32_t r31, int n);
