#include "SaveTarget.h"

#include "FuzzSupport.h"
#include "store/DataManager.h"
#include "store/QuestTables.h"

namespace fuzz {

void loadSaveFiles(const std::vector<uint8_t>& first, const std::vector<uint8_t>& second,
                   const std::vector<uint8_t>* firstPrevious, const std::vector<uint8_t>* secondPrevious) {
    clearDataDir();
    writeFile(kSaveFileName, first);
    writeFile(kSecondSaveFileName, second);
    if (firstPrevious != nullptr) writeFile(kSaveFilePrevious, *firstPrevious);
    if (secondPrevious != nullptr) writeFile(kSecondSaveFilePrevious, *secondPrevious);
    restartStore();
    requireSoundStore();
    requireStableRoundTrip();

    // The rules that index tables with loaded values and add to loaded sums.
    DataManager* dm = DataManager::getInstance();
    dm->currentRoom = 4;
    dm->showKind = 3;
    dm->questCheck(dm->currentModel);
    dm->showKind = 2;
    dm->questCheck(dm->currentModel);
    dm->questCheck(0);
    dm->setLevel(10);
    dm->addCoin(dm->rewardCoins);
    // Spent as the purchase popup spends: only what the balance holds.
    if (dm->diamonds >= 5) dm->addDia(-5);
    dm->addQuestCounter();
    dm->addSpecialQuest(QuestType::SpecialPhotoShoot, -1);
    dm->addSpecialQuest(QuestType::ModelSelection, dm->currentModel);
    requireSoundStore();
}

} // namespace fuzz
