/*
 * Supplies the fixed numbers for quests and fame, and the random draws that pick among quest
 * candidates. The reward and starting tables are built at compile time and handed out by
 * reference, so reading them copies nothing and depends on no set-up order. The only state that
 * changes is one generator, created on first use: seeding resets it, and each draw takes one
 * number from it, cuts that to 31 bits and passes it to a function that depends on its arguments
 * alone.
 */
#include "store/QuestTables.h"

#include <random>

namespace {

// model, theme, type, slot, coins, experience; the row index is the template id. Model 0
// has four rows (hire, couture show, makeup, photo), every other model but 19 three.
constexpr std::array<QuestTemplateRow, kQuestTemplateRowCount> kTemplateRows = {{
    {0, 6, 1, 0, 80, 40},    // 0
    {0, 0, 3, 0, 100, 40},   // 1
    {0, 6, 2, 0, 50, 30},    // 2
    {0, 6, 4, 0, 100, 30},   // 3
    {1, 6, 1, 0, 100, 40},   // 4
    {1, 0, 3, 0, 110, 40},   // 5
    {1, 6, 4, 0, 100, 40},   // 6
    {2, 6, 1, 0, 100, 50},   // 7
    {2, 0, 3, 0, 110, 40},   // 8
    {2, 6, 4, 0, 100, 40},   // 9
    {3, 6, 1, 0, 120, 50},   // 10
    {3, 1, 3, 0, 120, 50},   // 11
    {3, 6, 4, 0, 100, 40},   // 12
    {4, 6, 1, 0, 120, 60},   // 13
    {4, 3, 3, 0, 120, 50},   // 14
    {4, 6, 4, 0, 100, 50},   // 15
    {5, 6, 1, 0, 150, 60},   // 16
    {5, 4, 3, 0, 130, 50},   // 17
    {5, 6, 4, 0, 100, 50},   // 18
    {6, 6, 1, 0, 150, 60},   // 19
    {6, 2, 3, 0, 130, 60},   // 20
    {6, 6, 4, 0, 100, 50},   // 21
    {7, 6, 1, 0, 180, 60},   // 22
    {7, 0, 3, 0, 140, 60},   // 23
    {7, 6, 4, 0, 100, 50},   // 24
    {8, 6, 1, 0, 180, 60},   // 25
    {8, 3, 3, 0, 140, 60},   // 26
    {8, 6, 4, 0, 100, 60},   // 27
    {9, 6, 1, 0, 200, 60},   // 28
    {9, 4, 3, 0, 150, 70},   // 29
    {9, 6, 4, 0, 100, 60},   // 30
    {10, 6, 1, 0, 200, 60},  // 31
    {10, 1, 3, 0, 150, 70},  // 32
    {10, 6, 4, 0, 100, 60},  // 33
    {11, 6, 1, 0, 220, 60},  // 34
    {11, 4, 3, 0, 160, 70},  // 35
    {11, 6, 4, 0, 100, 60},  // 36
    {12, 6, 1, 0, 220, 70},  // 37
    {12, 2, 3, 0, 160, 80},  // 38
    {12, 6, 4, 0, 100, 60},  // 39
    {13, 6, 1, 0, 240, 70},  // 40
    {13, 3, 3, 0, 170, 80},  // 41
    {13, 6, 4, 0, 100, 60},  // 42
    {14, 6, 1, 0, 240, 70},  // 43
    {14, 4, 3, 0, 170, 80},  // 44
    {14, 6, 4, 0, 100, 60},  // 45
    {15, 6, 1, 0, 260, 80},  // 46
    {15, 1, 3, 0, 180, 90},  // 47
    {15, 6, 4, 0, 100, 60},  // 48
    {16, 6, 1, 0, 260, 80},  // 49
    {16, 0, 3, 0, 180, 90},  // 50
    {16, 6, 4, 0, 100, 60},  // 51
    {17, 6, 1, 0, 280, 90},  // 52
    {17, 2, 3, 0, 190, 100}, // 53
    {17, 6, 4, 0, 100, 70},  // 54
    {18, 6, 1, 0, 300, 90},  // 55
    {18, 1, 3, 0, 190, 100}, // 56
    {18, 6, 4, 0, 100, 70},  // 57
    {20, 6, 1, 0, 300, 90},  // 58
    {20, 3, 3, 0, 200, 100}, // 59
    {20, 6, 4, 0, 100, 70},  // 60
    {21, 6, 1, 0, 320, 100}, // 61
    {21, 3, 3, 0, 200, 110}, // 62
    {21, 6, 4, 0, 100, 70},  // 63
    {22, 6, 1, 0, 320, 100}, // 64
    {22, 2, 3, 0, 210, 110}, // 65
    {22, 6, 4, 0, 100, 120}, // 66
    {23, 6, 1, 0, 330, 100}, // 67
    {23, 1, 3, 0, 210, 110}, // 68
    {23, 6, 4, 0, 100, 120}, // 69
}};

// The digit in each parameter name is the QuestType value: 6 theme show, 7 item show, 5 frame
// change. The order follows the fields of SpecialRewardRow; as all are int32_t, a swapped pair
// would still compile and give wrong rewards.
constexpr SpecialRewardRow row(int32_t c6, int32_t e6, int32_t c7, int32_t e7, int32_t c5, int32_t e5) {
    // Special photo shoots only appear above fame level 42, always for 100 coins and 80 experience.
    return {c6, e6, c7, e7, c5, e5, 100, 80};
}

constexpr std::array<SpecialRewardRow, kSpecialRewardRowCount> buildSpecialRewards() {
    std::array<SpecialRewardRow, kSpecialRewardRowCount> rows{};
    for (int r = 0; r < kSpecialRewardRowCount; ++r) {
        // Each test relies on the earlier ones having failed, so the limits must stay in ascending
        // order. Row 13 fails r <= 10 and r == 11, then r <= 14 gives it 120/60, 130/70 and 50/30.
        // The final else takes rows 40 to 42.
        if (r <= 10)
            rows[r] = row(100, 50, 110, 60, 50, 30);
        else if (r == 11)
            rows[r] = row(100, 60, 110, 60, 50, 30);
        else if (r <= 14)
            rows[r] = row(120, 60, 130, 70, 50, 30);
        else if (r == 15)
            rows[r] = row(120, 70, 130, 70, 50, 30);
        else if (r <= 20)
            rows[r] = row(120, 70, 150, 80, 50, 30);
        else if (r <= 25)
            rows[r] = row(150, 80, 180, 90, 50, 30);
        else if (r == 26)
            rows[r] = row(150, 80, 180, 90, 50, 40);
        else if (r <= 28)
            rows[r] = row(150, 80, 180, 90, 50, 50);
        else if (r <= 30)
            rows[r] = row(150, 90, 200, 100, 50, 50);
        else if (r <= 33)
            rows[r] = row(150, 90, 200, 100, 80, 60);
        else if (r <= 35)
            rows[r] = row(180, 100, 200, 100, 80, 60);
        else if (r <= 39)
            rows[r] = row(180, 100, 200, 110, 80, 70);
        else
            rows[r] = row(200, 110, 210, 120, 80, 70);
    }
    return rows;
}

constexpr std::array<SpecialRewardRow, kSpecialRewardRowCount> kSpecialRewards = buildSpecialRewards();

// Hire Lydia, her couture show, her makeup, her photo shoot, and one jeans theme show.
constexpr std::array<StartingQuest, kStartingQuestCount> kStartingQuests = {{
    {1, 0, 6, -1, 80, 40, 0, -1},
    {3, 0, 0, -1, 100, 40, 1, -1},
    {2, 0, 0, -1, 50, 30, 2, -1},
    {4, 0, 6, -1, 100, 30, 3, -1},
    {6, 0, 1, 0, 100, 50, -1, 0},
}};

std::mt19937& questRandom() {
    // Created on the first call with a nondeterministic seed, so unseeded runs differ. Later calls
    // return the same object and continue its sequence.
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

} // namespace

// Entries 0 to 98 rise in steps that grow from 110 to 500: level 2 begins at 110 and level 99 at
// 32530. The closing 0 breaks the order, so a search for a level has to stop at entry 98.
const float levelUp[100] = {
    0.f,     110.f,   220.f,   340.f,   460.f,   590.f,   720.f,   860.f,   1000.f,  1150.f,  1300.f,  1460.f,  1620.f,
    1790.f,  1960.f,  2140.f,  2320.f,  2510.f,  2700.f,  2900.f,  3100.f,  3310.f,  3520.f,  3740.f,  3960.f,  4190.f,
    4420.f,  4660.f,  4900.f,  5150.f,  5400.f,  5660.f,  5920.f,  6190.f,  6460.f,  6740.f,  7020.f,  7310.f,  7600.f,
    7900.f,  8200.f,  8510.f,  8820.f,  9140.f,  9460.f,  9790.f,  10120.f, 10450.f, 10790.f, 11130.f, 11480.f, 11830.f,
    12190.f, 12550.f, 12920.f, 13290.f, 13660.f, 14040.f, 14420.f, 14810.f, 15200.f, 15600.f, 16000.f, 16400.f, 16810.f,
    17220.f, 17630.f, 18050.f, 18470.f, 18900.f, 19330.f, 19760.f, 20200.f, 20640.f, 21080.f, 21530.f, 21980.f, 22430.f,
    22890.f, 23350.f, 23810.f, 24270.f, 24740.f, 25210.f, 25680.f, 26160.f, 26640.f, 27120.f, 27600.f, 28080.f, 28570.f,
    29060.f, 29550.f, 30040.f, 30530.f, 31030.f, 31530.f, 32030.f, 32530.f, 0.f,
};

const std::array<QuestTemplateRow, kQuestTemplateRowCount>& questTemplateRows() { return kTemplateRows; }

const std::array<SpecialRewardRow, kSpecialRewardRowCount>& specialRewardRows() { return kSpecialRewards; }

// The first four quests repeat the coins and experience of template rows 0 to 3, which their
// templateId names; a change to one table does not reach the other.
const std::array<StartingQuest, kStartingQuestCount>& startingQuests() { return kStartingQuests; }

void seedQuestRandom(uint32_t seed) { questRandom().seed(seed); }

int questPickFrom(uint32_t r31, int n) {
    const float x = static_cast<float>(r31 & 0x7fffffffu) * (1.0f / 2147483648.0f);
    // Only the values 0 to 10 can result, so the draw is uneven: with n = 3, candidate 0 gets 0,
    // 3, 6 and 9, the others three tenths each. With n above 11, candidates from 11 on are not
    // reached. For r31 = 0x40000000, x is 0.5, d is 5 and n = 3 gives 2.
    const int d = static_cast<int>(10.0f * x);
    return d % n;
}

// The generator yields 32 bits; the shift drops the lowest one to leave the 31-bit number the rule
// expects.
int questRandomPick(int n) { return questPickFrom(questRandom()() >> 1, n); }
