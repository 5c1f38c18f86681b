#include "AppSelection.h"

#include "DesktopHost.h"
#include "EngineDemo.h"
#include "GameApplication.h"

#include "engine/AudioEngine.h"
#include "engine/MessageBox.h"

#include <SDL.h>

namespace {

// The game's host for the rest of the process: the bridge registry calls into it.
std::unique_ptr<DesktopHost>& desktopHost() {
    static std::unique_ptr<DesktopHost> host;
    return host;
}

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
    desktopHost() = std::make_unique<DesktopHost>(DesktopHost::settingsFromEnvironment(window));
    desktopHost()->registerMethods();
    return std::make_unique<GameApplication>();
}
