/*
 * Checks the values of a DataManager against the limits of the tables they index and the balances
 * they may reach. storeViolations passes them through one Checker, which gathers a line for each
 * broken rule instead of stopping at the first, and hands the list back at the end. The store is
 * only read, so a caller can check it between any two events.
 */
#include "StoreInvariants.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "store/DataManager.h"
#include "store/QuestTables.h"
#include "store/_PreDefine.h"

namespace {

class Checker {
public:
    // Both ends are allowed. The 64-bit parameters let 32-bit store values and limits be compared
    // without narrowing.
    void range(const std::string& what, int64_t v, int64_t low, int64_t high) {
        if (v < low || v > high) {
            m_broken.push_back(what + " = " + std::to_string(v) + ", not in " + std::to_string(low) + ".." +
                               std::to_string(high));
        }
    }
    // The same for field `field` of record `index` of `table`; the name is made only when broken.
    void range(const char* table, int index, const char* field, int64_t v, int64_t low, int64_t high) {
        if (v < low || v > high) range(std::string(table) + " " + std::to_string(index) + " " + field, v, low, high);
    }
    // Catches NaN as well as both infinities, neither of which a plain range comparison would
    // describe well.
    void finite(const std::string& what, float v) {
        if (!std::isfinite(v)) m_broken.push_back(what + " is not a finite number");
    }
    void holds(const std::string& what, bool ok) {
        if (!ok) m_broken.push_back(what);
    }
    // Moves the list out, so it is the last call made on a Checker.
    std::vector<std::string> take() { return std::move(m_broken); }

private:
    std::vector<std::string> m_broken;
};

} // namespace

std::vector<std::string> storeViolations(const DataManager& dm) {
    Checker c;
    c.range("currentModel", dm.currentModel, -1, kModelCount - 1);
    c.range("eyeIndex", dm.eyeIndex, 0, 5);
    c.range("eyebrowIndex", dm.eyebrowIndex, 0, 5);
    c.range("lipsIndex", dm.lipsIndex, 0, 5);
    // The loop below counts to 16, the number of entries here, so a new slot needs both changed. A
    // failure names the position in this order: "worn slot 2 index" is maskIndex.
    const int32_t worn[] = {dm.hairIndex,     dm.dressIndex,    dm.maskIndex,     dm.earringIndex,
                            dm.necklaceIndex, dm.braceletIndex, dm.shoesIndex,    dm.crownIndex,
                            dm.bagIndex,      dm.bouquetIndex,  dm.gloveIndex,    dm.veilIndex,
                            dm.downcloIndex,  dm.glassesIndex,  dm.uppercloIndex, dm.socksIndex};
    for (int i = 0; i < 16; ++i) c.range("worn slot", i, "index", worn[i], -1, kItemCount - 1);
    c.range("currentTheme", dm.currentTheme, 0, kWearableThemeCount - 1);
    for (int id = 0; id < kItemCount; ++id) {
        const ItemRecord& it = dm.items[id];
        // Low and high are the same catalog value, which makes this a test for equality: the theme
        // and slot of an item must match the catalog exactly.
        c.range("item", id, "theme", it.theme, itemCatalog()[id].theme, itemCatalog()[id].theme);
        c.range("item", id, "slot", it.slot, itemCatalog()[id].slot, itemCatalog()[id].slot);
        c.range("item", id, "state", it.state, kItemOwned, kItemForDiamonds);
        c.range("item", id, "coin price", it.coinPrice, 0, kMaxBalance);
        c.range("item", id, "diamond price", it.diamondPrice, 0, kMaxBalance);
    }
    for (int m = 0; m < kModelCount; ++m) {
        const ModelRecord& model = dm.models[m];
        c.range("model", m, "hired", model.hired, 0, 1);
        c.range("model", m, "coin price", model.coinPrice, 0, kMaxBalance);
        c.range("model", m, "diamond price", model.diamondPrice, 0, kMaxBalance);
    }
    // The first quest of type None ends the list, and records of that type skip the field checks.
    // With None at 2 and a real quest at 5, quest 5 is reported as following the end, and its
    // fields are still checked.
    bool ended = false;
    for (int i = 0; i < kQuestListSize; ++i) {
        const QuestRecord& q = dm.quests[i];
        if (q.type == static_cast<int32_t>(QuestType::None)) {
            ended = true;
            continue;
        }
        if (ended) c.holds("quest " + std::to_string(i) + " follows the end of the list", false);
        c.range("quest", i, "type", q.type, 1, static_cast<int32_t>(QuestType::ModelSelection));
        c.range("quest", i, "cleared", q.cleared, 0, 1);
        c.range("quest", i, "model", q.model, -1, kModelCount - 1);
        c.range("quest", i, "item", q.item, -1, kItemCount - 1);
        c.range("quest", i, "templateId", q.templateId, -1, kQuestListSize - 1);
        c.range("quest", i, "specialId", q.specialId, -1, kMaxRunningNumber);
        c.range("quest", i, "rewardCoins", q.rewardCoins, -1, kMaxQuestReward);
        c.range("quest", i, "rewardExperience", q.rewardExperience, -1, kMaxQuestReward);
    }
    c.range("tutorialStage", dm.tutorialStage, 0, kMaxRunningNumber);
    c.range("fameLevel", dm.fameLevel, 1, kMaxFameLevel);
    c.range("coins", dm.coins, 0, kMaxBalance);
    c.range("diamonds", dm.diamonds, 0, kMaxBalance);
    c.finite("experience", dm.experience);
    // Written as a negated comparison so that NaN passes here; finite() has already reported it,
    // and one bad value gives one line.
    c.holds("experience is not negative", !(dm.experience < 0));
    c.finite("levelPercent", dm.levelPercent);
    c.finite("previousLevelPercent", dm.previousLevelPercent);
    c.range("specialQuestStep", dm.specialQuestStep, -1, 3);
    return c.take();
}
