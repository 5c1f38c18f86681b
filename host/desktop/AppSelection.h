#pragma once

#include "engine/Application.h"

#include <memory>
#include <string>

struct AppChoice {
    // --demo: the engine demo instead of the game.
    bool demo = false;
    // --java-host: the JVM's host class answers the game, so the desktop's answers stay out.
    bool javaHost = false;
};

// The application the desktop program runs. For the game this also puts the desktop's
// answers to every host method in place (and, with a window, real dialogs and sound), so it
// is called once the window or the headless context exists.
std::unique_ptr<engine::Application> createApplication(const AppChoice& choice);

class DesktopHost;
// The desktop's host answers the game's calls through, once createApplication made it (null
// for the engine demo and under --java-host).
DesktopHost* desktopHost();

// Moves the launched game to the scene --start-scene names ("office", "show", "camera",
// "photo-frames", "dress-room"); false for any other name.
bool goToStartScene(const std::string& name);
