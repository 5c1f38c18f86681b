#include "AppSelection.h"

#include "DesktopHost.h"
#include "EngineDemo.h"
#include "shell/GameApplication.h"

#include "engine/AudioEngine.h"
#include "engine/MessageBox.h"

#include <SDL.h>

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
    // Kept for the rest of the process: the bridge registry calls into it until the very end,
    // and the registry itself is a static that may be gone before any static of ours.
    static DesktopHost* host = nullptr;
    if (!host && !choice.javaHost) {
        host = new DesktopHost(DesktopHost::settingsFromEnvironment(window));
        host->registerMethods();
    }
    return std::make_unique<GameApplication>();
}
