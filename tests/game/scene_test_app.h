#pragma once

// A bare application for tests that build one scene or layer of the game by hand: the
// launch step's display set-up (480 x 320 design space, content scale 2, the "hd" art) and
// an empty running scene, with the store reset to a new game.

#include <memory>

#include "AppHarness.h"
#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "store/DataManager.h"

class SceneTestApp : public engine::Application {
public:
    bool applicationDidFinishLaunching() override {
        engine::Director* d = engine::Director::getInstance();
        d->setDesignResolutionSize(480, 320, engine::ResolutionPolicy::ShowAll);
        d->setContentScaleFactor(2);
        engine::FileUtils::getInstance()->setSearchPaths({"hd"});
        d->runWithScene(engine::Scene::create());
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

// Boots the bare application and puts the store in the state of a fresh game whose
// tutorial is over, with nothing worn and no modal layer open.
inline std::unique_ptr<harness::AppHarness> bootScene() {
    auto h = harness::boot<SceneTestApp>();
    DataManager* dm = DataManager::getInstance();
    dm->initAppData();
    dm->initSoundOption();
    dm->itemInit();
    dm->tutorialActive = 0;
    dm->popupOpen = 0;
    dm->rewardOpen = 0;
    dm->purchasePopupOpen = 0;
    dm->numberGateOpen = 0;
    dm->mixedThemeOutfit = 0;
    dm->fittingMode = 0;
    dm->hairRoomVisited = 0;
    dm->standardLook = 0;
    dm->currentRoom = 3;
    dm->currentTheme = 0;
    dm->currentModel = 0;
    dm->pendingReward = -1;
    dm->levelBarPending = 0;
    dm->levelUpPending = 0;
    return h;
}
