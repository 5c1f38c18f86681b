// Writes a save file of a chosen game state, for showing and checking the game in that state
// (the headless tour of `make run` uses it for an agency with a model, coins and fame).
#include "SaveRequest.h"
#include "SaveWriter.h"

#include "store/DataManager.h"

#include "engine/FileUtils.h"

#include <cstdio>

int main(int argc, char** argv) {
    SaveRequest request;
    if (auto error = parseSaveRequest(argc, argv, request)) {
        std::fprintf(stderr, "savegen: %s\n%s", error->c_str(), saveGenUsage());
        return 2;
    }
    if (request.help) {
        std::fputs(saveGenUsage(), stdout);
        return 0;
    }
    // Loading the store measures two picture frames from the game's art.
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setAssetsRoot(GLAMDRIFT_SAVEGEN_ASSETS_DIR);
    files->setSearchPaths({"hd"});
    std::string error;
    if (!writeSave(request, error)) {
        std::fprintf(stderr, "savegen: %s\n", error.c_str());
        return 1;
    }
    DataManager* dm = DataManager::getInstance();
    std::printf("save written: %s%s and %s (model %d, %d coins, %d diamonds, level %d, tutorial %s)\n",
                dm->getFilePath().c_str(), kSaveFileName, kSecondSaveFileName, dm->currentModel, dm->coins,
                dm->diamonds, dm->fameLevel, dm->tutorialActive ? "unfinished" : "done");
    return 0;
}
