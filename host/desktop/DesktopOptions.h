#pragma once

#include <optional>
#include <string>

// What the command line asked for. Parsing never exits; main decides what to do with an
// error or --help.
struct DesktopOptions {
    bool headless = false;
    bool demo = false;
    bool help = false;
    bool fps = false;
    // --reset: a new game, the old one kept in a backup folder; --yes answers its question.
    bool reset = false;
    bool yes = false;
    bool fullscreen = false;
    // --startup-report: say how long the start took, once the first frame is drawn.
    bool startupReport = false;
    std::optional<float> seconds;
    std::string script;
    std::string shots;
    // --size; unset, a window opens as it was last closed (headless: 960 x 640).
    std::optional<int> width;
    std::optional<int> height;
    std::string data;
    std::string assets;
    std::string lang;
    // --java-host: the class path of the Java host class; empty for the build's own classes.
    std::optional<std::string> javaHost;
    // --start-scene: a scene the game moves to once it has launched (see startSceneNames()).
    std::string startScene;
};

// The scenes --start-scene knows, for its help line.
const char* startSceneNames();

// Null error on success; otherwise a message for the user. Options that only make sense
// together are checked here too.
std::optional<std::string> parseOptions(int argc, char** argv, DesktopOptions& out);
const char* usageText();
