#pragma once

#include <optional>
#include <string>

// The game state a generated save file holds: a new game changed only by what is asked for.
struct SaveRequest {
    // The writable directory the files "Catwalkery" and "Catwalkery2" are written into.
    std::string dataDir;
    // The hired model who stands in the office; -1 for none (a new game's state).
    int model = -1;
    int coins = 0;
    int diamonds = 0;
    // Fame level, 1 to 99, and how far the level bar is filled, in percent (below 100).
    int level = 1;
    float progress = 0;
    // The theme of the next styling visit (`currentTheme`), 0 couture to 4 wedding.
    int theme = 0;
    // A save whose tutorial is unfinished loads as a new game, so the default is finished.
    bool tutorialDone = true;
    bool help = false;
};

// Null on success; otherwise a message for the user.
std::optional<std::string> parseSaveRequest(int argc, char** argv, SaveRequest& out);
const char* saveGenUsage();
