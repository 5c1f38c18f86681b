/*
 * Reads input scripts, one command per line, into a list of ScriptCommand, and works out how long
 * such a list takes to play. Each line loses its comment, its first word picks the command, and
 * the rest is checked for count and range before any field is filled. The first bad line ends the
 * parse, so a caller gets either the complete script or none. The length is counted in whole
 * frames and turned into seconds at the end.
 */
#include "Script.h"

#include "engine/FrameDriver.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <sstream>

namespace {

// Reads numbers to the end of the line and replaces what `out` held. For "10 20 x" the stream
// stops at x before its end, which gives false. With 4 required and 1 optional, four or five
// numbers pass.
bool numbers(std::istringstream& in, std::vector<float>& out, size_t required, size_t optional) {
    out.clear();
    float v = 0;
    while (in >> v) {
        out.push_back(v);
    }
    if (!in.eof()) {
        return false; // something that is not a number
    }
    return out.size() >= required && out.size() <= required + optional;
}

// Longer than any run anyone scripts; a bigger number is a typo, and its frame count would
// not fit the counters that play it.
constexpr float kLongestSeconds = 24 * 60 * 60;

// Zero is allowed, as is exactly a day. A NaN fails both comparisons and is refused.
bool duration(float seconds) { return seconds >= 0 && seconds <= kLongestSeconds; }

} // namespace

std::optional<std::vector<ScriptCommand>> parseScript(const std::string& text, std::string& error) {
    std::vector<ScriptCommand> script;
    std::istringstream lines(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(lines, raw)) {
        ++lineNo;
        // Cuts from the first # wherever it stands, so a screenshot name cannot contain one.
        if (size_t hash = raw.find('#'); hash != std::string::npos) {
            raw.erase(hash);
        }
        std::istringstream in(raw);
        std::string word;
        // Blank and comment-only lines add no command, but they have been counted, so line numbers
        // match the file.
        if (!(in >> word)) {
            continue;
        }
        ScriptCommand cmd;
        cmd.line = lineNo;
        std::vector<float> n;
        // Writes the message and hands back the empty result, so each usage error can be reported
        // and returned in one statement.
        auto bad = [&](const char* usage) {
            error = "line " + std::to_string(lineNo) + ": expected \"" + usage + "\"";
            return std::nullopt;
        };
        if (word == "tap") {
            if (!numbers(in, n, 2, 0)) {
                return bad("tap X Y");
            }
            cmd.kind = ScriptCommand::Kind::Tap;
            cmd.a = {n[0], n[1]};
        } else if (word == "drag") {
            // The size is tested first because n[4] exists only when the optional duration was
            // given.
            if (!numbers(in, n, 4, 1) || (n.size() > 4 && !duration(n[4]))) {
                return bad("drag X1 Y1 X2 Y2 [SECONDS]");
            }
            cmd.kind = ScriptCommand::Kind::Drag;
            cmd.a = {n[0], n[1]};
            cmd.b = {n[2], n[3]};
            cmd.seconds = n.size() > 4 ? n[4] : 0.3f;
        } else if (word == "pinch") {
            if (!numbers(in, n, 4, 1) || (n.size() > 4 && !duration(n[4]))) {
                return bad("pinch X Y FROM_DISTANCE TO_DISTANCE [SECONDS]");
            }
            cmd.kind = ScriptCommand::Kind::Pinch;
            // "pinch 100 200 50 150" gives the centre (100, 200), from = 50, to = 150 and the
            // default half second.
            cmd.a = {n[0], n[1]};
            cmd.from = n[2];
            cmd.to = n[3];
            cmd.seconds = n.size() > 4 ? n[4] : 0.5f;
        } else if (word == "turn") {
            if (!numbers(in, n, 4, 1) || (n.size() > 4 && !duration(n[4]))) {
                return bad("turn X Y RADIUS DEGREES [SECONDS]");
            }
            cmd.kind = ScriptCommand::Kind::Turn;
            cmd.a = {n[0], n[1]};
            // Here from and to are not a start and an end: they hold the radius and the angle.
            cmd.from = n[2];
            cmd.to = n[3];
            cmd.seconds = n.size() > 4 ? n[4] : 0.5f;
        } else if (word == "back") {
            if (!numbers(in, n, 0, 0)) {
                return bad("back");
            }
            cmd.kind = ScriptCommand::Kind::Back;
        } else if (word == "wait") {
            if (!numbers(in, n, 1, 0) || !duration(n[0])) {
                return bad("wait SECONDS (at most a day)");
            }
            cmd.kind = ScriptCommand::Kind::Wait;
            cmd.seconds = n[0];
        } else if (word == "screenshot") {
            std::string extra;
            // Takes exactly one word: a missing name, a second word or a slash is an error.
            if (!(in >> cmd.name) || (in >> extra) || cmd.name.find('/') != std::string::npos) {
                return bad("screenshot NAME (a file name, no directories)");
            }
            cmd.kind = ScriptCommand::Kind::Screenshot;
        } else {
            error = "line " + std::to_string(lineNo) + ": unknown command \"" + word + "\"";
            return std::nullopt;
        }
        script.push_back(cmd);
    }
    return script;
}

std::optional<std::vector<ScriptCommand>> loadScript(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    return parseScript(text.str(), error);
}

// Has to agree with how the commands are really played, so a change in their frame counts belongs
// here too. A tap, a drag too short for a frame and a back make 2 + (1 + 2) + 1 = 6 frames.
float scriptSeconds(const std::vector<ScriptCommand>& script) {
    using engine::FrameDriver;
    // Every line may be a day long, so the sum is kept in 64 bits.
    int64_t frames = 0;
    for (const ScriptCommand& c : script) {
        switch (c.kind) {
        case ScriptCommand::Kind::Tap: frames += 2; break;
        case ScriptCommand::Kind::Drag:
        case ScriptCommand::Kind::Pinch:
        case ScriptCommand::Kind::Turn: frames += std::max(1, FrameDriver::framesFor(c.seconds)) + 2; break;
        case ScriptCommand::Kind::Back: frames += 1; break;
        // Unlike the gestures, a wait has no minimum and may add nothing.
        case ScriptCommand::Kind::Wait: frames += FrameDriver::framesFor(c.seconds); break;
        case ScriptCommand::Kind::Screenshot: break;
        }
    }
    return static_cast<float>(static_cast<double>(frames) * FrameDriver::kFrameSeconds);
}
