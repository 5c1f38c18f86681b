// What the window remembers between runs, and the XDG places the desktop program uses.

#include <gtest/gtest.h>

#include "WindowSettings.h"
#include "XdgPlaces.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

namespace fs = std::filesystem;

namespace {

// Environment variables for one test, put back afterwards.
class ScopedEnv {
public:
    // The value from before the first call for a name is what gets restored, however often a test
    // sets that name again. Passing nullopt removes the variable, which is a different state from
    // setting it to an empty string.
    void set(const std::string& name, const std::optional<std::string>& value) {
        if (!m_saved.count(name)) {
            const char* old = std::getenv(name.c_str());
            m_saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value) {
            ::setenv(name.c_str(), value->c_str(), 1);
        } else {
            ::unsetenv(name.c_str());
        }
    }
    // Runs on every way out of the test body, including the early return of a failed ASSERT, so
    // later tests in the same process see the original environment.
    ~ScopedEnv() {
        for (const auto& [name, value] : m_saved) {
            if (value) {
                ::setenv(name.c_str(), value->c_str(), 1);
            } else {
                ::unsetenv(name.c_str());
            }
        }
    }

private:
    // A nullopt here means the variable did not exist at first; a missing key means it was never
    // touched.
    std::map<std::string, std::optional<std::string>> m_saved;
};

// The process id keeps test programs running at the same time apart. The same name in one process
// gives the same folder, emptied again, so the caller removes it when done.
fs::path freshDir(const std::string& name) {
    fs::path dir = fs::temp_directory_path() / ("glamdrift-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

TEST(WindowSettings, ReadsWhatItCanAndKeepsTheDefaultsForTheRest) {
    struct Case {
        const char* text;
        int width, height;
        bool fullscreen;
    };
    // Each bad line costs only its own setting: 15 and 9000 are out of range and "12ab" has
    // trailing letters, so 960 and 640 stay. Spaces and a carriage return around a value are
    // dropped, and of two good widths, 800 then 900, the later wins.
    const Case cases[] = {
        {"width=1280\nheight=720\nfullscreen=true\n", 1280, 720, true},
        {"", 960, 640, false},
        {"# a comment\n  width = 1024 \r\nheight=600\n", 1024, 600, false},
        {"width=15\nheight=9000\nfullscreen=yes\n", 960, 640, false},
        {"width=12ab\nheight=\nfullscreen\n=true\n", 960, 640, false},
        {"fullscreen=false\nwidth=800\nwidth=900\n", 900, 640, false},
        {"colour=pink\nheight=480\n", 960, 480, false},
    };
    for (const Case& c : cases) {
        WindowSettings s = WindowSettings::parse(c.text);
        EXPECT_EQ(s.width, c.width) << c.text;
        EXPECT_EQ(s.height, c.height) << c.text;
        EXPECT_EQ(s.fullscreen, c.fullscreen) << c.text;
    }
}

TEST(WindowSettings, ASavedWindowLoadsAsItWasAndAMissingFileIsTheDefault) {
    fs::path dir = freshDir("settings");
    // Nothing has created "deeper" yet, so the save has to make the parent folder itself.
    fs::path file = dir / "deeper" / "window.ini";
    EXPECT_EQ(WindowSettings::load(file.string()), WindowSettings{});

    WindowSettings s;
    // All three values differ from the defaults, so a load that quietly fell back to them would
    // fail the comparison below.
    s.width = 1100;
    s.height = 700;
    s.fullscreen = true;
    ASSERT_TRUE(s.save(file.string()));
    EXPECT_EQ(WindowSettings::load(file.string()), s);
    EXPECT_FALSE(fs::exists(file.string() + ".tmp"));

    // A folder in the way of the file: the save fails and says so, nothing is thrown.
    fs::create_directories(dir / "blocked" / "window.ini");
    EXPECT_FALSE(s.save((dir / "blocked" / "window.ini").string()));
    fs::remove_all(dir);
}

TEST(XdgPlaces, TheConfigFolderFollowsXdgConfigHomeElseHome) {
    ScopedEnv env;
    env.set("HOME", "/home/ada");
    // The machine running the test may have this set, and it would win over HOME.
    env.set("XDG_CONFIG_HOME", std::nullopt);
    EXPECT_EQ(xdg::configHome(), "/home/ada/.config/");
    EXPECT_EQ(WindowSettings::defaultPath(), "/home/ada/.config/glamdrift/window.ini");
    env.set("XDG_CONFIG_HOME", "/srv/conf");
    EXPECT_EQ(WindowSettings::defaultPath(), "/srv/conf/glamdrift/window.ini");
    // Relative values are not allowed by the base-directory rules.
    env.set("XDG_CONFIG_HOME", "conf");
    EXPECT_EQ(xdg::configHome(), "/home/ada/.config/");
}

TEST(XdgPlaces, UserDirsEntriesAreReadAsTheDesktopWritesThem) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // The name must match whole, so neither the _OLD entry nor $HOMEWORK counts. Unquoted and
    // relative values give an empty result, and the last valid entry wins.
    const Case cases[] = {
        {"XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", "/home/ada/Pictures/"},
        {"# XDG_PICTURES_DIR=\"$HOME/Old\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/home/ada/Bilder/"},
        {"XDG_PICTURES_DIR=\"/data/photos\"\n", "/data/photos/"},
        {"XDG_PICTURES_DIR=\"Pictures\"\n", ""},
        {"XDG_PICTURES_DIR=$HOME/Pictures\n", ""},
        {"XDG_PICTURES_DIR_OLD=\"/x\"\nXDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n", ""},
        {"XDG_PICTURES_DIR=\"$HOMEWORK/p\"\n", ""},
        {"XDG_PICTURES_DIR=\"$HOME/A\"\nXDG_PICTURES_DIR=\"$HOME/B\"\n", "/home/ada/B/"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(xdg::userDirFromText(c.text, "XDG_PICTURES_DIR", "/home/ada"), c.expected) << c.text;
    }
}

TEST(XdgPlaces, PicturesComeFromTheEnvironmentThenTheUserDirsFileThenTheDefault) {
    ScopedEnv env;
    fs::path home = freshDir("home");
    env.set("HOME", home.string());
    env.set("XDG_CONFIG_HOME", std::nullopt);
    env.set("XDG_PICTURES_DIR", std::nullopt);
    EXPECT_EQ(xdg::picturesDir(), home.string() + "/Pictures/");

    fs::create_directories(home / ".config");
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // picturesDir reads it.
    std::ofstream(home / ".config" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Fotos\"\n";
    EXPECT_EQ(xdg::picturesDir(), home.string() + "/Fotos/");

    // A desktop without a pictures folder names the home folder; pictures do not go there.
    std::ofstream(home / ".config" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/\"\n";
    EXPECT_EQ(xdg::picturesDir(), home.string() + "/Pictures/");

    // The file still names the home folder here, so this result can only come from the variable.
    env.set("XDG_PICTURES_DIR", "/srv/pictures");
    EXPECT_EQ(xdg::picturesDir(), "/srv/pictures/");
    fs::remove_all(home);
}

} // namespace
