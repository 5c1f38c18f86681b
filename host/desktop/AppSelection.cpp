#include "AppSelection.h"

#include "DesktopHost.h"
#include "EngineDemo.h"
#include "shell/GameApplication.h"
#include "shell/SceneFactory.h"
#include "store/DataManager.h"

#include "engine/AudioEngine.h"
#include "engine/MessageBox.h"

#include <SDL.h>

namespace {
// Kept for the rest of the process: the bridge registry calls into it until the very end,
// and the registry itself is a static that may be gone before any static of ours.
DesktopHost* s_host = nullptr;
} // namespace

std::unique_ptr<engine::Application> createApplication(const AppChoice& choice) {
    if (choice.demo) {
        return std::make_unique<EngineDemoApplication>();
    }
    // A window has a GL context of SDL's making; a headless run has none.
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    if (window) {
        engine::MessageBoxes::setUseWindow(true);
        engine::AudioEngine::getInstance()->useMixer();
    }
    if (!s_host && !choice.javaHost) {
        s_host = new DesktopHost(DesktopHost::settingsFromEnvironment(window));
        s_host->registerMethods();
    }
    return std::make_unique<GameApplication>();
}

DesktopHost* desktopHost() { return s_host; }

bool goToStartScene(const std::string& name) {
    if (name == "office") {
        SceneFactory::replace(SceneId::Office);
    } else if (name == "show") {
        SceneFactory::replace(SceneId::FashionShow);
    } else if (name == "camera") {
        SceneFactory::replace(SceneId::CameraUI);
    } else if (name == "photo-frames") {
        SceneFactory::replace(SceneId::PhotoFrames);
    } else if (name == "dress-room") {
        // As the show popup's attend button leaves the store for a styling run.
        DataManager* dm = DataManager::getInstance();
        dm->standardLook = 0;
        dm->fittingMode = 0;
        SceneFactory::replace(SceneId::DressRoom);
    } else {
        return false;
    }
    return true;
}
