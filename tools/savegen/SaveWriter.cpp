#include "SaveWriter.h"

#include "store/DataManager.h"
#include "store/QuestTables.h"

#include "engine/FileUtils.h"

#include <filesystem>
#include <system_error>

bool writeSave(const SaveRequest& request, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(request.dataDir, ec);
    if (!std::filesystem::is_directory(request.dataDir, ec)) {
        error = "cannot create the directory " + request.dataDir;
        return false;
    }
    engine::FileUtils::getInstance()->setWritablePath(request.dataDir);

    // Whatever the directory held is loaded first, as the game would; it is then replaced by
    // a new game so that nothing of it leaks into the state asked for.
    DataManager* dm = DataManager::getInstance();
    dm->initAppData();
    dm->initSoundOption();
    dm->initAppData2();

    if (request.model >= 0) {
        dm->models[request.model].hired = 1;
        dm->currentModel = request.model;
    }
    dm->coins = request.coins;
    dm->diamonds = request.diamonds;

    dm->currentTheme = request.theme;
    dm->fameLevel = request.level;
    // Level 99 is the last: its threshold row is empty and it has no bar to fill.
    const float progress = request.level < kMaxFameLevel ? request.progress : 0.f;
    const float from = levelUp[request.level - 1];
    const float to = request.level < kMaxFameLevel ? levelUp[request.level] : from;
    dm->experience = from + (to - from) * progress / 100.f;
    dm->levelPercent = progress;
    dm->previousLevelPercent = progress;

    if (request.tutorialDone) {
        // As the tutorial's last step leaves them when it saves.
        dm->tutorialActive = 0;
        dm->tutorialStage = 5;
        dm->tutorialSubStep = 2;
    }

    if (!dm->saveAppData() || !dm->saveAppData2()) {
        error = "cannot write the save files into " + request.dataDir;
        return false;
    }
    return true;
}
