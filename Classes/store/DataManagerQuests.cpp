// The store's quest, fame-level and currency rules.

#include <algorithm>
#include <vector>

#include "common/GameTags.h"
#include "engine/Log.h"
#include "store/DataManager.h"
#include "store/QuestTables.h"
#include "store/_PreDefine.h"

namespace {

// Stands for "no theme" in quests that are not tied to one: the template places past the table's
// rows, and special quests other than shows.
constexpr int32_t kAnyTheme = static_cast<int32_t>(ThemeType::Makeup);
// The last model of the table; clearing any of her quests ends the template chain.
constexpr int32_t kLastModel = 23;

// Inserts at index 0; the last record falls off.
void pushFront(QuestRecord* list, const QuestRecord& r) {
    // The two ranges overlap and move toward the end, so the copy runs from the back; a forward
    // copy would smear the first record over the list.
    std::copy_backward(list, list + kQuestListSize - 1, list + kQuestListSize);
    list[0] = r;
}

// The sum in 64 bits, kept within the largest balance either way. Below zero is not
// refused: the purchase popup checks a balance before it spends, and the store never did;
// the bound only keeps a damaged value from wrapping around.
int32_t boundedBalance(int32_t balance, int32_t change, const char* what) {
    // Widened before adding, since two int32 values can overflow: 2,000,000,000 plus 2,000,000,000
    // only fits in 64 bits.
    const int64_t sum = int64_t{balance} + change;
    const int64_t bounded = std::clamp<int64_t>(sum, -int64_t{kMaxBalance}, kMaxBalance);
    if (bounded != sum) {
        engine::log("%s balance %lld kept at %lld", what, static_cast<long long>(sum), static_cast<long long>(bounded));
    }
    return static_cast<int32_t>(bounded);
}

// Both tests are needed: questListReplace blanks trimmed history by its type alone, and leaves the
// other fields as they were.
bool isOpen(const QuestRecord& r) { return r.cleared == 0 && r.type != static_cast<int32_t>(QuestType::None); }

// Accessory slots an item show may ask for, per theme: the slots 2..10 of the theme's items
// in catalog order, less the ones its show never asks for.
std::vector<int32_t> itemShowSlots(int32_t theme) {
    // Names the slots left out, so theme 0 can ask for 2, 5, 8, 9 and 10, and theme 4 for slot 7
    // alone. An unknown theme drops every slot.
    auto dropped = [theme](int32_t slot) {
        switch (theme) {
        case 0: return slot == 3 || slot == 4 || slot == 6 || slot == 7;
        case 1: return slot == 2 || slot == 3 || slot == 6 || slot == 7 || slot == 8;
        case 2:
        case 3: return slot == 2 || slot == 4 || slot == 7 || slot == 8;
        case 4: return slot != 7;
        default: return true;
        }
    };
    std::vector<int32_t> slots;
    for (const CatalogItem& it : itemCatalog()) {
        if (it.theme != theme || it.slot < 2 || it.slot > 10 || dropped(it.slot)) continue;
        // Each slot is listed once, so a random pick weighs slots equally however many items each
        // one has.
        if (std::find(slots.begin(), slots.end(), it.slot) == slots.end()) slots.push_back(it.slot);
    }
    return slots;
}

} // namespace

// Fills the template and reward tables from the static rows. A template's index is also its
// templateId, which questListReplace uses to find the next quest of the chain, so the order of the
// rows is the order of play.
void DataManager::setQuestInfo() {
    const auto& rows = questTemplateRows();
    for (int t = 0; t < kQuestListSize; ++t) {
        QuestRecord r{};
        r.templateId = t;
        if (t < kQuestTemplateRowCount) {
            const QuestTemplateRow& row = rows[t];
            r.type = row.type;
            r.model = row.model;
            r.theme = row.theme;
            r.slot = row.slot;
            r.rewardCoins = row.rewardCoins;
            r.rewardExperience = row.rewardExperience;
        } else {
            r.type = static_cast<int32_t>(QuestType::None);
            r.model = -1;
            r.theme = kAnyTheme;
        }
        questTemplates[t] = r;
    }

    const auto& rewards = specialRewardRows();
    for (int level = 0; level < kQuestListSize; ++level) {
        SpecialRewardRecord s{};
        if (level < kSpecialRewardRowCount) {
            const SpecialRewardRow& row = rewards[level];
            // The order is fixed by addSpecialQuest, which reads coins and experience in pairs: 0
            // and 1 for a theme show, 2 and 3 for an item show, 4 and 5 for a frame change, 6 and
            // 7 for a special photo shoot.
            const int32_t values[8] = {row.themeShowCoins,     row.themeShowExperience, row.itemShowCoins,
                                       row.itemShowExperience, row.frameChangeCoins,    row.frameChangeExperience,
                                       row.photoShootCoins,    row.photoShootExperience};
            std::copy(values, values + 8, s.rewards);
        }
        s.index = level;
        specialQuestTable[level] = s;
    }
}

// Clears at most one quest per call, the first open one from the front whose condition holds in
// the current room and look, and returns 1 for it or 0 for none. The reward is only noted in the
// pending fields, not paid here. value matters to the hire and selection quests alone, as the
// model's number.
int DataManager::questCheck(int value) {
    for (int i = 0; i < kQuestListSize; ++i) {
        const QuestRecord r = quests[i];
        // Type None marks the end of the list; records behind it are leftovers and must not be
        // checked.
        if (r.type == static_cast<int32_t>(QuestType::None)) return 0;
        if (r.cleared != 0) continue;

        const int32_t m = r.model;
        // The test for m >= 0 keeps a quest without a model (-1) from matching a currentModel of
        // -1.
        const bool isModel = m >= 0 && currentModel == m;
        const bool inShow = currentRoom == kRoomFashionShow && isModel && currentTheme == r.theme;
        bool done = false;
        switch (static_cast<QuestType>(r.type)) {
        case QuestType::ModelHire:
        case QuestType::ModelSelection: done = m >= 0 && m < kModelCount && models[m].hired != 0 && m == value; break;
        case QuestType::Makeup: done = currentRoom == kRoomMakeup && isModel; break;
        case QuestType::FashionShow: done = inShow && showKind == 1; break;
        case QuestType::PhotoShoot:
        case QuestType::SpecialPhotoShoot:
            // Two ways to pass: being in the camera room with the model, or having saved a photo
            // of her during a show. The show's theme does not matter here.
            done = (currentRoom == kRoomCamera && isModel) ||
                   (currentRoom == kRoomFashionShow && isModel && showPhotoSaved != 0);
            break;
        case QuestType::FrameChange: done = currentRoom == kRoomPhotoFrames; break;
        case QuestType::ThemeShow: done = inShow && showKind == 2; break;
        case QuestType::ItemShow:
            if (inShow && showKind == 3) {
                bool worn = true;
                // Any item in the asked slot counts, as an index of -1 means nothing is worn
                // there. Jewelry is judged as a set: a quest for one piece needs earring, necklace
                // and bracelet together.
                switch (static_cast<ItemSlot>(r.slot)) {
                case ItemSlot::Sunglasses: worn = glassesIndex != -1; break;
                case ItemSlot::Mask:
                case ItemSlot::Hat: worn = maskIndex != -1; break;
                case ItemSlot::Bag: worn = bagIndex != -1; break;
                case ItemSlot::Bouquet: worn = bouquetIndex != -1; break;
                case ItemSlot::Crown: worn = crownIndex != -1; break;
                case ItemSlot::Earring:
                case ItemSlot::Necklace:
                case ItemSlot::Bracelet: worn = earringIndex != -1 && necklaceIndex != -1 && braceletIndex != -1; break;
                default: break;
                }
                // A show missing the accessory ends the whole check: later quests wait for the next show.
                if (!worn) return 0;
                done = true;
            }
            break;
        default: break;
        }
        if (!done) continue;

        const auto type = static_cast<QuestType>(r.type);
        if (type == QuestType::FrameChange) specialQuestStep = 0;
        pendingRewardQuestType = r.type;
        // Relies on the enum's order: types numbered up to PhotoShoot are identified by their
        // template, later ones by their running specialId.
        pendingReward = r.type <= static_cast<int32_t>(QuestType::PhotoShoot) ? r.templateId : r.specialId;
        rewardCoins = r.rewardCoins;
        rewardExperience = r.rewardExperience;

        quests[i].cleared = 1;
        // Must come before addSpecialQuest, which inserts at index 0 and would leave i pointing at
        // a different quest.
        questListReplace(i);
        // These kinds have no template chain, so each cleared one draws its own successor.
        if (type == QuestType::ThemeShow || type == QuestType::ItemShow || type == QuestType::SpecialPhotoShoot) {
            addSpecialQuest(type, -1);
        }
        addQuestCounter();
        if (type == QuestType::ThemeShow || type == QuestType::ItemShow) {
            // Counts cleared shows toward the next frame change. From 0, the first show gives 1;
            // the second gives 2, which becomes 3 and adds the quest. Step 3 then holds until a
            // cleared frame change sets it back to 0, so two quests cannot pile up from here; -1
            // keeps the count off.
            if (specialQuestStep != -1 && specialQuestStep < 3) {
                ++specialQuestStep;
                if (specialQuestStep == 2) {
                    specialQuestStep = 3;
                    addSpecialQuest(QuestType::FrameChange, -1);
                }
            }
            // At -1 none of the three show-kind tests above can pass until showKind is set again.
            if (type == QuestType::ThemeShow) showKind = -1;
        }
        return 1;
    }
    return 0;
}

// Moves the cleared quest at index behind the open ones, trims the history, and puts the next
// template of its kind in front. With open A, cleared Q, open B and older cleared C, the list A Q
// B C becomes A B Q C.
void DataManager::questListReplace(int index) {
    if (index < 0 || index >= kQuestListSize) return;
    quests[index].cleared = 1;
    const QuestRecord q = quests[index];
    int clearedCount = 0;
    for (const QuestRecord& r : quests) clearedCount += r.cleared != 0 ? 1 : 0;

    // Put the cleared quest right behind the open ones, ahead of the older cleared quests.
    int target = -1;
    // The count includes this quest, so more than one means an older cleared quest may mark the
    // place to insert at.
    if (clearedCount > 1) {
        for (int p = index; p < kQuestListSize - 1; ++p) {
            // Cleared records past the end are the history trimmed off. Play always keeps three
            // cleared quests in front of them, but a damaged file may not: the quest then
            // takes the end's place below instead of vanishing behind it.
            if (quests[p + 1].type == static_cast<int32_t>(QuestType::None)) break;
            if (quests[p + 1].cleared != 0) {
                // Opens a gap at p + 1 by moving the rest one place back; the last record drops
                // off.
                std::copy_backward(quests + p + 1, quests + kQuestListSize - 1, quests + kQuestListSize);
                target = p + 1;
                break;
            }
        }
    }
    // With no older cleared quest found, the first empty place takes the record. In a full list
    // target stays -1, and the shift below removes the quest altogether.
    if (target < 0) {
        for (int p = index; p < kQuestListSize; ++p) {
            if (quests[p].type == static_cast<int32_t>(QuestType::None)) {
                target = p;
                break;
            }
        }
    }
    if (target >= 0) quests[target] = q;

    // Closes the old place. The target lies behind index, so the moved quest slides forward by one
    // with the others.
    std::copy(quests + index + 1, quests + kQuestListSize, quests + index);
    quests[kQuestListSize - 1] = emptyQuestRecord();

    // Only the three latest cleared quests stay visible; the list ends after them.
    int seen = 0;
    for (int p = 0; p < kQuestListSize; ++p) {
        if (quests[p].cleared != 0 && ++seen == 4) {
            // Only the type is blanked. The cleared flag and model stay, so the last-model test
            // below still sees these records.
            for (int k = p; k < kQuestListSize; ++k) quests[k].type = static_cast<int32_t>(QuestType::None);
            break;
        }
    }
    for (const QuestRecord& r : quests) {
        if (r.cleared != 0 && r.model == kLastModel) {
            engine::log("_questInfo[_questInfoMax-1][0] : %d", quests[kQuestListSize - 1].cleared);
            return;
        }
    }

    const auto type = static_cast<QuestType>(q.type);
    if (type != QuestType::ModelHire && type != QuestType::FashionShow && type != QuestType::PhotoShoot) return;
    // Special quests carry templateId -1 and have no next template.
    if (q.templateId < 0 || q.templateId >= kQuestTemplateRowCount) return;
    int next = -1;
    // Each kind walks its own rows in table order, starting behind the template just cleared.
    for (int t = q.templateId + 1; t < kQuestListSize; ++t) {
        const QuestRecord& tmpl = questTemplates[t];
        if (tmpl.type != q.type) continue;
        next = t;
        if (type != QuestType::ModelHire) break;
        // Hire quests skip models the player already has; when all are hired the last one stays.
        const bool hired = tmpl.model >= 0 && tmpl.model < kModelCount && models[tmpl.model].hired != 0;
        if (!hired) break;
    }
    if (next < 0) return;
    // The last place was emptied above, so the insertion pushes no quest out.
    pushFront(quests, questTemplates[next]);
    saveAppData();
}

// Builds a quest outside the template chain and puts it at the front of the list. value is used by
// ModelSelection alone, as the model; a type without a case adds nothing.
void DataManager::addSpecialQuest(QuestType type, int value) {
    QuestRecord n{};
    n.cleared = 0;
    n.type = static_cast<int32_t>(type);
    n.templateId = -1;
    n.slot = 0;
    n.item = -1;
    n.theme = kAnyTheme;

    // Rewards follow the fame level; levels beyond the table use its last row.
    const int row = std::clamp(fameLevel, 0, kSpecialRewardRowCount - 1);
    const int32_t* reward = specialQuestTable[row].rewards;

    auto drawModel = [this]() {
        std::vector<int32_t> hired;
        for (int m = 0; m < kModelCount; ++m) {
            if (models[m].hired != 0) hired.push_back(m);
        }
        // Falls back to model 0 when nobody is hired, since a pick needs at least one entry.
        return hired.empty() ? 0 : hired[questRandomPick(static_cast<int>(hired.size()))];
    };

    switch (type) {
    case QuestType::ThemeShow:
    case QuestType::ItemShow: {
        std::vector<int32_t> themes;
        for (int32_t t = 0; t < kWearableThemeCount; ++t) {
            // A theme is taken while any open quest names it, template quests included; cleared
            // ones free it again.
            const bool held = std::any_of(quests, quests + kQuestListSize,
                                          [t](const QuestRecord& r) { return isOpen(r) && r.theme == t; });
            if (!held) themes.push_back(t);
        }
        // Every theme held by an open quest does not happen in play; drawing among all five
        // then keeps the new quest playable rather than dropping it.
        if (themes.empty()) {
            for (int32_t t = 0; t < kWearableThemeCount; ++t) themes.push_back(t);
        }
        n.theme = themes[questRandomPick(static_cast<int>(themes.size()))];
        n.model = drawModel();
        if (type == QuestType::ItemShow) {
            const std::vector<int32_t> slots = itemShowSlots(n.theme);
            // Relies on the catalog holding at least one askable slot for every theme, because the
            // pick indexes the list directly.
            n.slot = slots[questRandomPick(static_cast<int>(slots.size()))];
            const int first = firstItemId(static_cast<ThemeType>(n.theme), static_cast<ItemSlot>(n.slot));
            const int count = itemRunLength(static_cast<ThemeType>(n.theme), static_cast<ItemSlot>(n.slot));
            std::vector<int32_t> candidates;
            for (int id = first; id < first + count; ++id) {
                // Keeps diamond items the player does not own out of the draw until level 27. If
                // no item qualifies, item stays -1.
                if (items[id].diamondPrice == 0 || items[id].state == kItemOwned || fameLevel > 26) {
                    candidates.push_back(id);
                }
            }
            if (!candidates.empty()) n.item = candidates[questRandomPick(static_cast<int>(candidates.size()))];
            n.rewardCoins = reward[2];
            n.rewardExperience = reward[3];
        } else {
            n.rewardCoins = reward[0];
            n.rewardExperience = reward[1];
        }
        break;
    }
    case QuestType::FrameChange:
        n.model = -1;
        n.rewardCoins = reward[4];
        n.rewardExperience = reward[5];
        break;
    case QuestType::SpecialPhotoShoot:
        n.model = drawModel();
        // setLevel raises fameLevel to 43 before it adds this quest, so that one already gets the
        // fixed reward.
        if (fameLevel > 42) {
            n.rewardCoins = 100;
            n.rewardExperience = 80;
        } else {
            n.rewardCoins = reward[6];
            n.rewardExperience = reward[7];
        }
        break;
    case QuestType::ModelSelection:
        n.model = value;
        // Pays what hiring the same model would pay; without a matching hire template the reward
        // stays zero.
        for (int t = 0; t < kQuestListSize; ++t) {
            const QuestRecord& tmpl = questTemplates[t];
            if (tmpl.type == static_cast<int32_t>(QuestType::ModelHire) && tmpl.model == value) {
                n.rewardCoins = tmpl.rewardCoins;
                n.rewardExperience = tmpl.rewardExperience;
                break;
            }
        }
        break;
    default: return;
    }

    int32_t largest = -1;
    for (const QuestRecord& r : quests) largest = std::max(largest, r.specialId);
    // One above the largest id in the list: 4 and 7 give 8. Capping before the addition keeps the
    // sum from overflowing, so at the limit the id repeats.
    n.specialId = std::min(largest, kMaxRunningNumber - 1) + 1;
    pushFront(quests, n);
    saveAppData();
}

void DataManager::addQuestCounter() {
    // Stage 2 is not left from here, and the upper bound keeps the counter from overflowing.
    if (tutorialStage == 2 || tutorialStage >= kMaxRunningNumber) return;
    ++tutorialStage;
    saveAppData();
}

// Adds experience and raises the level by one at most per call, even if the gain spans several;
// the next call can then raise it again.
void DataManager::setLevel(float gain) {
    experience += gain;
    levelBarPending = 1;
    previousLevelPercent = levelPercent;

    // A level outside 1..99 can only come from a damaged save; keep the table reads inside it.
    const int level = std::clamp(fameLevel, 1, kMaxFameLevel);
    // Progress between the level's two thresholds: 150 experience between 100 and 300 gives 25. It
    // can exceed 100 when experience is already past the next threshold.
    auto percentAt = [this](int l) { return (experience - levelUp[l - 1]) / (levelUp[l] - levelUp[l - 1]) * 100.f; };
    levelPercent = percentAt(level);
    if (experience < levelUp[level]) {
        levelUpPending = 0;
        return;
    }
    if (level >= kMaxFameLevel) {
        levelUpPending = 0;
        return;
    }
    fameLevel = level + 1;
    levelUpPending = 1;
    levelPercent = percentAt(fameLevel);
    // Equality makes each of these fire on reaching the level, not on later gains. fameLevel is
    // already the new one, so the reward row matches it.
    if (fameLevel == 8) addSpecialQuest(QuestType::ItemShow, -1);
    if (fameLevel == 10) addSpecialQuest(QuestType::FrameChange, -1);
    if (fameLevel == 43) addSpecialQuest(QuestType::SpecialPhotoShoot, -1);
    saveAppData();
}

// True from level 43, the same bound at which addSpecialQuest switches to the fixed photo shoot
// reward.
bool DataManager::isRewardLevelCheck_over() { return fameLevel > 42; }

// A negative n spends coins; the result is bounded and saved at once.
void DataManager::addCoin(int n) {
    coins = boundedBalance(coins, n, "coin");
    saveAppData();
}

void DataManager::addDia(int n) {
    diamonds = boundedBalance(diamonds, n, "diamond");
    saveAppData();
}
