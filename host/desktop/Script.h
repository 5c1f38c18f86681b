#pragma once

#include "engine/Geometry.h"

#include <optional>
#include <string>
#include <vector>

// One line of an input script. Coordinates are design points, origin bottom-left.
struct ScriptCommand {
    enum class Kind { Tap, Drag, Pinch, Turn, Back, Wait, Screenshot };
    Kind kind = Kind::Wait;
    engine::Vec2 a, b;      // tap/drag points; pinch/turn centre in a
    float from = 0, to = 0; // pinch distances; turn radius in from, degrees in to
    float seconds = 0;      // drag/pinch/turn duration, wait length
    std::string name;       // screenshot file name
    int line = 0;
};

// Reads a whole script; on the first bad line, returns nothing and says why in `error`.
std::optional<std::vector<ScriptCommand>> parseScript(const std::string& text, std::string& error);
std::optional<std::vector<ScriptCommand>> loadScript(const std::string& path, std::string& error);
// Virtual seconds the script takes to play.
float scriptSeconds(const std::vector<ScriptCommand>& script);
