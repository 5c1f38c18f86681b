#include "AppSelection.h"

#include "EngineDemo.h"

std::unique_ptr<engine::Application> createApplication(const AppChoice& choice) {
    // Until the game's own application exists, both choices show the engine demo.
    return std::make_unique<EngineDemoApplication>();
}
