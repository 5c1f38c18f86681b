/*
 * Turns the window's settings into key=value text and back. Loading reads the whole file and hands
 * it to parse(), which starts from the defaults and overwrites only the keys whose values hold up.
 * Saving writes what text() builds, in a form parse() reads back.
 */
#include "WindowSettings.h"

#include "XdgPlaces.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

std::string trimmed(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) {
        return {};
    }
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

std::optional<int> side(const std::string& value) {
    char* end = nullptr;
    long n = std::strtol(value.c_str(), &end, 10);
    // The whole value must be a number: "960px" stops at the p and is refused. A number too big
    // for long comes back clamped, so the range check refuses it too, and the cast to int below
    // cannot overflow.
    if (value.empty() || !end || *end || n < WindowSettings::kMinSide || n > WindowSettings::kMaxSide) {
        return std::nullopt;
    }
    return int(n);
}

} // namespace

std::string WindowSettings::defaultPath() { return xdg::programConfigDir() + "window.ini"; }

WindowSettings WindowSettings::parse(const std::string& text) {
    WindowSettings s;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        line = trimmed(line);
        size_t eq = line.find('=');
        if (line.empty() || line[0] == '#' || eq == std::string::npos) {
            continue;
        }
        std::string key = trimmed(line.substr(0, eq));
        std::string value = trimmed(line.substr(eq + 1));
        if (key == "width") {
            // A refused value keeps what is already there, so width=700 followed by width=abc
            // stays 700.
            s.width = side(value).value_or(s.width);
        } else if (key == "height") {
            s.height = side(value).value_or(s.height);
        } else if (key == "fullscreen" && (value == "true" || value == "false")) {
            s.fullscreen = value == "true";
        }
    }
    return s;
}

WindowSettings WindowSettings::load(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        return {};
    }
    std::stringstream text;
    text << in.rdbuf();
    return parse(text.str());
}

std::string WindowSettings::text() const {
    std::ostringstream out;
    out << "# The Glamdrift window as it was last closed.\n"
        << "width=" << width << "\n"
        << "height=" << height << "\n"
        << "fullscreen=" << (fullscreen ? "true" : "false") << "\n";
    return out.str();
}

bool WindowSettings::save(const std::string& path) const {
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::path(path).parent_path();
    if (!dir.empty()) {
        // With ec passed, a failure here does not throw; the write below decides what is returned.
        std::filesystem::create_directories(dir, ec);
    }
    std::string body = text();
    if (!engine::FileUtils::getInstance()->writeFileAtomically(path, body.data(), body.size())) {
        engine::log("window settings could not be written to %s", path.c_str());
        return false;
    }
    return true;
}
