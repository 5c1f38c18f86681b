#pragma once

#include "engine/Application.h"

#include <memory>

struct AppChoice {
    // --demo: the engine demo instead of the game.
    bool demo = false;
};

// The application the desktop program runs.
std::unique_ptr<engine::Application> createApplication(const AppChoice& choice);
