/*
 * Turns the command line into a DesktopOptions, or into a message for the user at the first thing
 * that does not fit. One pass over argv sets flags directly and sends numbers and sizes through
 * small strict parsers, which accept a word only when all of it is used up. Rules between options
 * are tested after the pass, so the order of the words does not matter to them. Nothing is printed
 * here and no file or directory is looked up: a path is stored just as it was typed.
 */
#include "DesktopOptions.h"

#include <charconv>
#include <cstdlib>
#include <string_view>
#include <system_error>

namespace {

// The whole word must be a number: "12s" stops at the "s" and fails. The empty string needs its
// own test, since strtof then leaves end on the terminator and the first check passes. Negative
// values fail the last test, and so does NaN, which compares false with everything. A failed parse
// may still have changed out.
bool parseFloat(const std::string& s, float& out) {
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    return end && *end == '\0' && !s.empty() && out >= 0;
}

// A whole decimal number and nothing else; the digits are read where they stand, so no
// pointer ever refers into a temporary copy.
bool parseDimension(std::string_view s, long& out) {
    const char* first = s.data();
    const char* last = s.data() + s.size();
    auto [end, ec] = std::from_chars(first, last, out);
    // A number too large for long comes back as an error code, not as a wrapped value. from_chars
    // takes no leading space or plus sign; a minus sign does pass here and is left to the range
    // check in parseSize.
    return ec == std::errc() && end == last && first != last;
}

// Splits at the first x of either case, so "960x640" gives "960" and "640". In "960x640x2" the
// second half is "640x2", which parseDimension refuses. Both w and h are written only after every
// check, so a refused size leaves them as they were.
bool parseSize(const std::string& s, std::optional<int>& w, std::optional<int>& h) {
    const size_t x = s.find_first_of("xX");
    if (x == std::string::npos) {
        return false;
    }
    const std::string_view all(s);
    long lw = 0;
    long lh = 0;
    // With "960x" the x is the last character; substr at exactly the length gives an empty view
    // rather than throwing, and parseDimension refuses that.
    if (!parseDimension(all.substr(0, x), lw) || !parseDimension(all.substr(x + 1), lh)) {
        return false;
    }
    // Done while the values are still long, so the casts to int below cannot lose anything.
    if (lw < 16 || lh < 16 || lw > 8192 || lh > 8192) {
        return false;
    }
    w = int(lw);
    h = int(lh);
    return true;
}

} // namespace

// Written by hand, apart from the parser: a new option or scene has to be added here as well as in
// parseOptions.
const char* usageText() {
    return "usage: glamdrift [--headless] [--seconds N] [--script FILE] [--shots DIR] [--size WxH]\n"
           "                 [--fullscreen] [--data DIR] [--assets DIR] [--lang CODE] [--reset [--yes]]\n"
           "                 [--demo] [--fps] [--java-host [CLASSPATH]] [--start-scene NAME]\n"
           "                 [--startup-report] [--help]\n"
           "  --headless      no window (also when there is no display or no window can open)\n"
           "  --seconds N     stop after N seconds (headless: the script's length, else 8 with a\n"
           "                  screenshot every 2)\n"
           "  --script FILE   play input lines: tap, drag, pinch, turn, back, wait, screenshot\n"
           "  --shots DIR     where screenshots go; one is taken when the run ends\n"
           "  --size WxH      window size (default: as it was last closed, else 960x640;\n"
           "                  headless: frame size in pixels, default 960x640)\n"
           "  --fullscreen    start in full screen (F11 or Alt+Enter switches in the window)\n"
           "  --data DIR      writable directory for saves and pictures\n"
           "                  (default $XDG_DATA_HOME/glamdrift, else ~/.local/share/glamdrift)\n"
           "  --assets DIR    generated assets root (holds the \"hd\" folder; default: the\n"
           "                  installed ones beside the program, else the build's)\n"
           "  --lang CODE     device language, e.g. en, ko, ja (default from $LANG)\n"
           "  --reset         start a new game; the saved one is kept in a backup folder of the\n"
           "                  writable directory. Asks first in a window\n"
           "  --yes           answer the --reset question with yes (needed headless)\n"
           "  --demo          run the engine demo instead of the game\n"
           "  --fps           show the frame-rate readout in the bottom-left corner\n"
           "  --java-host [CLASSPATH]\n"
           "                  the game's host calls go to the Java host class in a JVM started\n"
           "                  here, which prints each one (default: the classes of this build)\n"
           "  --start-scene NAME\n"
           "                  once launched, go straight to a scene: office, show (the fashion\n"
           "                  show), camera (the photo studio's live camera), photo-frames or\n"
           "                  dress-room (a styling run's dress room in the saved theme)\n"
           "  --startup-report\n"
           "                  once the first frame is drawn, print how long each step of the start\n"
           "                  took and the monotonic clock (ns) at that moment\n"
           "  --help, -h      this list\n";
}

// Used in the error messages for --start-scene. The comparison near the end of parseOptions holds
// the same five names separately, so the two must change together.
const char* startSceneNames() { return "office, show, camera, photo-frames, dress-room"; }

// Fills out as it goes, so after an error it still holds the options read before the bad word. A
// repeated option overwrites its earlier value. --help does not stop the pass; a later mistake is
// still reported as an error.
std::optional<std::string> parseOptions(int argc, char** argv, DesktopOptions& out) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // Takes the next word as the option's value and moves i past it, so the loop does not read
        // it again as an option. At the end of the line it returns false and leaves both dst and i
        // alone.
        auto value = [&](std::string& dst) -> bool {
            if (i + 1 >= argc) {
                return false;
            }
            dst = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--headless") {
            out.headless = true;
        } else if (arg == "--demo") {
            out.demo = true;
        } else if (arg == "--fps") {
            out.fps = true;
        } else if (arg == "--reset") {
            out.reset = true;
        } else if (arg == "--yes") {
            out.yes = true;
        } else if (arg == "--fullscreen") {
            out.fullscreen = true;
        } else if (arg == "--startup-report") {
            out.startupReport = true;
        } else if (arg == "--help" || arg == "-h") {
            out.help = true;
        } else if (arg == "--seconds") {
            float s = 0;
            if (!value(v) || !parseFloat(v, s)) {
                return "--seconds needs a number of seconds";
            }
            out.seconds = s;
        } else if (arg == "--script") {
            if (!value(out.script)) {
                return "--script needs a file";
            }
        } else if (arg == "--shots") {
            if (!value(out.shots)) {
                return "--shots needs a directory";
            }
        } else if (arg == "--size") {
            if (!value(v) || !parseSize(v, out.width, out.height)) {
                return "--size needs WIDTHxHEIGHT in pixels, e.g. 960x640";
            }
        } else if (arg == "--data") {
            if (!value(out.data)) {
                return "--data needs a directory";
            }
        } else if (arg == "--assets") {
            if (!value(out.assets)) {
                return "--assets needs a directory";
            }
        } else if (arg == "--lang") {
            if (!value(out.lang)) {
                return "--lang needs a language code";
            }
        } else if (arg == "--start-scene") {
            if (!value(out.startScene)) {
                return std::string("--start-scene needs a scene: ") + startSceneNames();
            }
        } else if (arg == "--java-host") {
            // The class path is optional: what follows may be the next option.
            bool given = i + 1 < argc && std::string_view(argv[i + 1]).substr(0, 2) != "--";
            // The optional is set in either case: an empty string means the option was given
            // without a class path, while an unset one means it was not given. "--java-host --fps"
            // therefore stores "" and leaves --fps for the next round.
            out.javaHost = given ? argv[++i] : "";
        } else {
            return "unknown option " + std::string(arg);
        }
    }
    // Comes before the name check, so with --demo even an unknown scene gets this message.
    if (out.demo && !out.startScene.empty()) {
        return "--start-scene names a scene of the game; the engine demo has none";
    }
    // An empty startScene stands for no request and must skip the comparison, or every run without
    // the option would fail here.
    if (!out.startScene.empty() && out.startScene != "office" && out.startScene != "show" &&
        out.startScene != "camera" && out.startScene != "photo-frames" && out.startScene != "dress-room") {
        return "--start-scene knows " + std::string(startSceneNames()) + ", not " + out.startScene;
    }
    // Tested after the loop so that "--yes --reset" is as good as "--reset --yes".
    if (out.yes && !out.reset) {
        return "--yes only answers the question of --reset";
    }
    return std::nullopt;
}
