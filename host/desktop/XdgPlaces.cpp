#include "XdgPlaces.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace xdg {

namespace {

std::string env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string withSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') {
        dir += '/';
    }
    return dir;
}

std::string home() {
    std::string h = env("HOME");
    // No home at all (a bare container): beside the working directory, as the saves are.
    return h.empty() ? std::string(".") : h;
}

} // namespace

std::string configHome() {
    // Relative values are invalid by the base-directory rules and are ignored.
    std::string dir = env("XDG_CONFIG_HOME");
    if (dir.empty() || dir.front() != '/') {
        dir = home() + "/.config";
    }
    return withSlash(dir);
}

std::string programConfigDir() { return configHome() + kProgramName + "/"; }

std::string userDirFromText(const std::string& text, const std::string& key, const std::string& homeDir) {
    // Lines are KEY="$HOME/sub" or KEY="/absolute"; later lines win, as the shell would have it.
    std::istringstream lines(text);
    std::string line;
    std::string found;
    while (std::getline(lines, line)) {
        size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#' || line.compare(start, key.size(), key) != 0) {
            continue;
        }
        size_t eq = start + key.size();
        if (eq >= line.size() || line[eq] != '=') {
            continue;
        }
        std::string value = line.substr(eq + 1);
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t' || value.back() == '\r')) {
            value.pop_back();
        }
        if (value.size() < 2 || value.front() != '"' || value.back() != '"') {
            continue;
        }
        value = value.substr(1, value.size() - 2);
        if (value.rfind("$HOME", 0) == 0 && (value.size() == 5 || value[5] == '/')) {
            value = homeDir + value.substr(5);
        } else if (value.empty() || value.front() != '/') {
            continue;
        }
        found = value;
    }
    return found.empty() ? found : withSlash(found);
}

std::string picturesDir() {
    std::string dir = env("XDG_PICTURES_DIR");
    if (!dir.empty() && dir.front() == '/') {
        return withSlash(dir);
    }
    std::ifstream in(configHome() + "user-dirs.dirs");
    if (in) {
        std::stringstream text;
        text << in.rdbuf();
        dir = userDirFromText(text.str(), "XDG_PICTURES_DIR", home());
        // The user-dirs file names the home folder itself when the desktop has no pictures
        // folder; our pictures would then land loose in the home folder, so take the default.
        if (!dir.empty() && dir != withSlash(home())) {
            return dir;
        }
    }
    return home() + "/Pictures/";
}

} // namespace xdg
