// The glamdrift program as a player starts it: its option list and refusals, --reset with and
// without the answer (headless, and in a window under Xvfb, answering its dialog with the
// keyboard), and an installed tree under a temporary prefix that finds its own assets.

#include <gtest/gtest.h>

#include "Processes.h"
#include "XServer.h"

#include "engine/Image.h"

#include <cstdlib>
#include <filesystem>
#include <thread>

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using harness::readTextFile;
using harness::run;

namespace {

using harness::buildDir;
std::string program() { return (buildDir() / "host/desktop/glamdrift").string(); }

// A saved game further on than a new one, written by savegen through the game's own store.
void writeSavedGame(const std::string& data) {
    ASSERT_EQ(run({(buildDir() / "tools/savegen/savegen").string(), "--data", data, "--model", "3", "--coins", "4321",
                   "--level", "9", "--tutorial", "done"}),
              0);
}

const char* kGameFiles[] = {"Catwalkery", "Catwalkery2"};

TEST(Program, HelpListsTheOptionsAndBadOnesStopWithStatusTwo) {
    harness::TempDir dir;
    std::string out = dir.path + "out.txt";
    ASSERT_EQ(run({program(), "--help"}, {}, out), 0);
    std::string help = readTextFile(out);
    for (const char* option : {"--reset", "--yes", "--fullscreen", "--size", "--data", "--headless", "--help"}) {
        EXPECT_NE(help.find(option), std::string::npos) << option;
    }
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        {{"--bogus"}, "glamdrift: unknown option --bogus"},
        {{"--yes"}, "glamdrift: --yes only answers the question of --reset"},
        {{"--size", "wide"}, "glamdrift: --size needs"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> argv{program()};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        EXPECT_EQ(run(argv, {}, out), 2) << c.args[0];
        EXPECT_NE(readTextFile(out).find(c.message), std::string::npos) << readTextFile(out);
    }
}

TEST(Program, HeadlessResetNeedsYesAndKeepsTheOldGame) {
    harness::TempDir dir;
    std::string data = dir.path + "data/";
    writeSavedGame(data);
    // The copies of the saves before these, as the store keeps them.
    for (const char* f : kGameFiles) {
        fs::copy_file(data + f, data + f + ".bak", fs::copy_options::overwrite_existing);
    }
    std::vector<std::string> before;
    for (const char* f : kGameFiles) {
        before.push_back(readTextFile(data + f));
        ASSERT_FALSE(before.back().empty()) << f;
    }
    std::string out = dir.path + "out.txt";

    // Nobody to ask: nothing happens without --yes.
    EXPECT_EQ(run({program(), "--headless", "--reset", "--data", data, "--seconds", "0.1"}, {}, out), 2);
    EXPECT_NE(readTextFile(out).find("--reset cannot ask its question without a window; --yes"), std::string::npos)
        << readTextFile(out);
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_TRUE(readTextFile(data + kGameFiles[i]) == before[i]);
    }

    ASSERT_EQ(run({program(), "--headless", "--reset", "--yes", "--data", data, "--seconds", "0.1"}, {}, out), 0)
        << readTextFile(out);
    std::string log = readTextFile(out);
    size_t at = log.find("a new game starts; the old one is kept in ");
    ASSERT_NE(at, std::string::npos) << log;
    std::string backup = log.substr(at + 42, log.find('\n', at) - at - 42);
    EXPECT_EQ(fs::path(backup).parent_path().parent_path(), fs::path(data).parent_path());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_TRUE(readTextFile(backup + kGameFiles[i]) == before[i]) << "the old game, byte for byte";
        EXPECT_TRUE(readTextFile(backup + kGameFiles[i] + ".bak") == before[i]) << "and the copies the store kept";
        std::string now = readTextFile(data + kGameFiles[i]);
        EXPECT_FALSE(now.empty()) << "the new game is saved in its place";
    }
    // Not the old game again, from a copy left behind.
    EXPECT_TRUE(readTextFile(data + kGameFiles[0]) != before[0]);
    EXPECT_TRUE(readTextFile(data + kGameFiles[0] + ".bak") != before[0]);

    // A second reset keeps the second game beside the first.
    ASSERT_EQ(run({program(), "--headless", "--reset", "--yes", "--data", data, "--seconds", "0.1"}, {}, out), 0);
    int backups = 0;
    for (const auto& entry : fs::directory_iterator(data)) {
        backups += entry.path().filename().string().rfind("backup-", 0) == 0;
    }
    EXPECT_EQ(backups, 2);

    // With nothing saved there is nothing to ask or keep.
    std::string empty = dir.path + "empty/";
    ASSERT_EQ(run({program(), "--headless", "--reset", "--data", empty, "--seconds", "0.1"}, {}, out), 0);
    EXPECT_NE(readTextFile(out).find("there is no saved game in"), std::string::npos) << readTextFile(out);
}

TEST(Program, ResetInAWindowAsksAndDoesWhatThePlayerAnswers) {
    std::string why;
    auto x = harness::XServer::start(1280, 800, true, why);
    if (!x) {
        GTEST_SKIP() << why;
    }
    harness::TempDir dir;
    std::string data = dir.path + "data/";
    writeSavedGame(data);
    std::string saved = readTextFile(data + "Catwalkery");
    std::vector<std::string> env = x->environment();
    env.push_back("SDL_AUDIODRIVER=dummy");
    env.push_back("XDG_CONFIG_HOME=" + dir.path + "config");
    // SDL unloads the X11 libraries it opened when it quits, and what they still held shows
    // as leaked from a module no longer there; these window runs go without leak checking.
    if (const char* asan = std::getenv("ASAN_OPTIONS")) {
        env.push_back(std::string("ASAN_OPTIONS=") + asan + ":detect_leaks=0");
    }

    auto answer = [&](const std::string& key, const std::string& out) {
        pid_t game = harness::spawn({program(), "--reset", "--data", data, "--seconds", "1"}, env, out);
        EXPECT_GT(game, 0);
        // The dialog is the window in front (its UTF-8 title is beyond xdotool's search).
        std::string box;
        for (int i = 0; i < 200 && box.empty(); ++i) {
            std::this_thread::sleep_for(50ms);
            std::string active = x->xdotoolOutput({"getactivewindow"});
            if (!active.empty() && harness::output({"xprop", "-id", active, "_NET_WM_NAME"}, x->environment())
                                           .find("Glamdrift: new game?") != std::string::npos) {
                box = active;
            }
        }
        EXPECT_FALSE(box.empty()) << "no question was asked: " << readTextFile(out);
        x->xdotool({"key", key});
        return harness::waitFor(game, 120s);
    };

    std::string out = dir.path + "no.txt";
    EXPECT_EQ(answer("Escape", out), 1) << readTextFile(out);
    EXPECT_NE(readTextFile(out).find("nothing was reset"), std::string::npos) << readTextFile(out);
    EXPECT_TRUE(readTextFile(data + "Catwalkery") == saved);

    out = dir.path + "yes.txt";
    EXPECT_EQ(answer("Return", out), 0) << readTextFile(out);
    std::string log = readTextFile(out);
    size_t at = log.find("the old one is kept in ");
    ASSERT_NE(at, std::string::npos) << log;
    std::string backup = log.substr(at + 23, log.find('\n', at) - at - 23);
    EXPECT_TRUE(readTextFile(backup + "Catwalkery") == saved);
    EXPECT_TRUE(readTextFile(data + "Catwalkery") != saved);
}

TEST(Program, AnInstalledTreeStartsAndFindsItsOwnAssetsWhereverItIs) {
    harness::TempDir dir;
    std::string prefix = dir.path + "prefix";
    std::string out = dir.path + "install.txt";
    ASSERT_EQ(run({"cmake", "--install", buildDir().string(), "--prefix", prefix}, {}, out, 300s), 0)
        << readTextFile(out);

    EXPECT_TRUE(fs::is_regular_file(prefix + "/bin/glamdrift"));
    EXPECT_TRUE(fs::is_regular_file(prefix + "/share/glamdrift/hd/title_1_bg.png"));
    EXPECT_FALSE(fs::exists(prefix + "/share/glamdrift/hd/.artgen-stamp"));
    std::string iconPath = prefix + "/share/icons/hicolor/256x256/apps/glamdrift.png";
    engine::Image icon;
    ASSERT_TRUE(icon.initWithFile(iconPath));
    EXPECT_EQ(icon.getWidth(), 256);
    EXPECT_EQ(icon.getHeight(), 256);
    std::string entryPath = prefix + "/share/applications/glamdrift.desktop";
    std::string entry = readTextFile(entryPath);
    EXPECT_NE(entry.find("Exec=\"" + prefix + "/bin/glamdrift\"\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("Icon=" + iconPath + "\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("Name=Glamdrift\n"), std::string::npos) << entry;
    if (!harness::findOnPath("desktop-file-validate").empty()) {
        EXPECT_EQ(run({"desktop-file-validate", entryPath}, {}, out), 0) << readTextFile(out);
    }

    // Moved elsewhere, as a tree copied to another machine: the assets are found beside it.
    std::string moved = dir.path + "elsewhere";
    fs::rename(prefix, moved);
    std::string log = dir.path + "run.txt";
    ASSERT_EQ(run({moved + "/bin/glamdrift", "--headless", "--seconds", "6", "--shots", dir.path + "shots", "--data",
                   dir.path + "data"},
                  {}, log),
              0)
        << readTextFile(log);
    std::string text = readTextFile(log);
    EXPECT_NE(text.find("assets: " + moved + "/share/glamdrift\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("missing asset"), std::string::npos) << text;
    engine::Image title;
    ASSERT_TRUE(title.initWithFile(dir.path + "shots/final.png"));
    // The title's art, not a black frame.
    engine::Color4B middle = title.pixelAt(480, 200);
    EXPECT_GT(int(middle.r) + middle.g + middle.b, 100);
}

TEST(Program, WithoutASoundDeviceTheWindowPlaysSilentAndSaysSo) {
    std::string why;
    auto x = harness::XServer::start(1280, 800, false, why);
    if (!x) {
        GTEST_SKIP() << why;
    }
    harness::TempDir dir;
    std::vector<std::string> env = x->environment();
    // No driver of that name: SDL's audio does not open, as on a machine without a device.
    env.push_back("SDL_AUDIODRIVER=nosuchdevice");
    env.push_back("XDG_CONFIG_HOME=" + dir.path + "config");
    if (const char* asan = std::getenv("ASAN_OPTIONS")) {
        env.push_back(std::string("ASAN_OPTIONS=") + asan + ":detect_leaks=0");
    }
    std::string log = dir.path + "log.txt";
    ASSERT_EQ(run({program(), "--data", dir.path + "data", "--seconds", "6.5"}, env, log), 0) << readTextFile(log);
    std::string text = readTextFile(log);
    EXPECT_NE(text.find("audio: no audio device; sounds are only recorded"), std::string::npos) << text;
    EXPECT_EQ(text.find("no window could be opened"), std::string::npos) << "it was a window: " << text;
}

} // namespace
