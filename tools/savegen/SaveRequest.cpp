/*
 * Turns the command line into a SaveRequest and supplies the usage text. The parser walks the
 * arguments once, checks each value as it is met and stops at the first error, so fields set
 * before that keep their new values. Options that are not given leave the request's defaults
 * alone, and a repeated option overwrites the earlier value.
 */
#include "SaveRequest.h"

#include "store/QuestTables.h"
#include "store/_PreDefine.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace {

// Accepts a decimal number only if the whole text is used up and it lies in low to high, both
// included. On failure `out` is untouched. The bounds must fit an int, since the result is
// narrowed to one.
bool parseInt(const char* text, long low, long high, int& out) {
    char* end = nullptr;
    errno = 0;
    long value = std::strtol(text, &end, 10);
    // Each test catches a different input: errno a number too big for long, end == text an empty
    // or non-numeric text, *end a tail as in "12x".
    if (errno != 0 || end == text || *end != '\0' || value < low || value > high) {
        return false;
    }
    out = int(value);
    return true;
}

} // namespace

// The ranges here are plain text, while the parser takes several from constants, so change both
// together.
const char* saveGenUsage() {
    return "usage: savegen --data DIR [--model N] [--coins N] [--diamonds N] [--level N]\n"
           "               [--progress PERCENT] [--theme N] [--tutorial done|unfinished]\n"
           "Writes the save files \"Catwalkery\" and \"Catwalkery2\" of a new game, changed as asked,\n"
           "into DIR (created when missing; files already there are replaced).\n"
           "  --model N         hire model N (0 to 23) and make her the current model\n"
           "  --coins N         coins (default 0)\n"
           "  --diamonds N      diamonds (default 0)\n"
           "  --level N         fame level, 1 to 99 (default 1)\n"
           "  --progress P      how full the level bar is, 0 to 99.9 percent (default 0; level 99 has no bar)\n"
           "  --theme N         theme of the styling rooms: 0 couture (default), 1 jeans, 2 hip-hop, 3 punk,\n"
           "                    4 wedding\n"
           "  --tutorial T      done (default) or unfinished, which the game loads as a new game\n";
}

std::optional<std::string> parseSaveRequest(int argc, char** argv, SaveRequest& out) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            out.help = true;
            // Help takes no value, and parsing goes on, so a bad option after it is still
            // reported.
            continue;
        }
        if (i + 1 >= argc) {
            return arg.substr(0, 2) == "--" ? std::string(arg) + " needs a value"
                                            : "unknown option " + std::string(arg);
        }
        // The next argument is taken whatever it looks like, which lets "--model -1" through.
        const char* value = argv[++i];
        if (arg == "--data") {
            out.dataDir = value;
            if (out.dataDir.empty()) {
                return "--data needs a directory";
            }
        } else if (arg == "--model") {
            if (!parseInt(value, -1, kModelCount - 1, out.model)) {
                return "--model needs a model number from 0 to " + std::to_string(kModelCount - 1) + " (or -1)";
            }
        } else if (arg == "--coins") {
            if (!parseInt(value, 0, 99999999, out.coins)) {
                return "--coins needs a number from 0 to 99999999";
            }
        } else if (arg == "--diamonds") {
            if (!parseInt(value, 0, 99999999, out.diamonds)) {
                return "--diamonds needs a number from 0 to 99999999";
            }
        } else if (arg == "--level") {
            if (!parseInt(value, 1, kMaxFameLevel, out.level)) {
                return "--level needs a fame level from 1 to " + std::to_string(kMaxFameLevel);
            }
        } else if (arg == "--progress") {
            char* end = nullptr;
            float p = std::strtof(value, &end);
            // NaN compares false with both bounds, so isfinite has to reject it. 99.9 passes, 100
            // does not.
            if (end == value || *end != '\0' || !std::isfinite(p) || p < 0 || p >= 100) {
                return "--progress needs a percentage from 0 to below 100";
            }
            out.progress = p;
        } else if (arg == "--theme") {
            if (!parseInt(value, 0, kWearableThemeCount - 1, out.theme)) {
                return "--theme needs a theme number from 0 to " + std::to_string(kWearableThemeCount - 1);
            }
        } else if (arg == "--tutorial") {
            std::string_view t = value;
            if (t != "done" && t != "unfinished") {
                return "--tutorial is done or unfinished";
            }
            out.tutorialDone = t == "done";
        } else {
            return "unknown option " + std::string(arg);
        }
    }
    // An empty value was refused above, so this catches a missing --data; help works without one.
    if (!out.help && out.dataDir.empty()) {
        return "--data DIR is required";
    }
    return std::nullopt;
}
