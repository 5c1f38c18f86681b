// The glamdrift program itself: a scripted headless run, and a real window under Xvfb
// that takes a mouse click.
#include "Processes.h"
#include "engine/Image.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using engine::Color4B;
using engine::Image;

namespace {

// The program sits beside the tests in the build tree: <build>/host/desktop/glamdrift.
std::string programPath() { return (harness::buildDir() / "host" / "desktop" / "glamdrift").string(); }

using harness::findOnPath;
using harness::spawn;
using harness::TempDir;
using harness::waitFor;

int run(const std::vector<std::string>& argv, const std::vector<std::string>& env, const std::string& out,
        int timeoutSeconds = 120) {
    return harness::run(argv, env, out, std::chrono::seconds(timeoutSeconds));
}

std::string readFile(const std::string& path) { return harness::readTextFile(path); }

bool bluish(Color4B c) { return c.b > 150 && c.b > c.r + 40; }

// The demo's blue disc starts in the middle of the frame; a tap moves it to the tap.
constexpr int kTapX = 800, kTapY = 120; // frame pixels, top-left origin, of design point (400, 260)

} // namespace

TEST(DesktopProgram, HeadlessScriptTapsAndWritesEveryScreenshot) {
    std::string program = programPath();
    ASSERT_TRUE(fs::exists(program)) << program;
    TempDir dir;
    {
        std::ofstream script(dir.path + "script.txt");
        script << "# a comment line\n"
                  "screenshot start\n"
                  "tap 400 260\n"
                  "wait 0.5\n"
                  "screenshot moved\n";
    }
    std::string log = dir.path + "log.txt";
    int rc = run({program, "--headless", "--demo", "--script", dir.path + "script.txt", "--shots", dir.path + "shots",
                  "--data", dir.path + "data"},
                 {}, log);
    ASSERT_EQ(rc, 0) << readFile(log);
    Image start, moved, last;
    ASSERT_TRUE(start.initWithFile(dir.path + "shots/start.png"));
    ASSERT_TRUE(moved.initWithFile(dir.path + "shots/moved.png"));
    ASSERT_TRUE(last.initWithFile(dir.path + "shots/final.png"));
    EXPECT_EQ(moved.getWidth(), 960);
    EXPECT_EQ(moved.getHeight(), 640);
    EXPECT_FALSE(bluish(moved.pixelAt(480, 320)));
    EXPECT_TRUE(bluish(moved.pixelAt(kTapX, kTapY)));
    EXPECT_NE(readFile(log).find(dir.path + "shots/moved.png"), std::string::npos);
}

// What `make run` does without a display: no options at all beyond where the data goes.
TEST(DesktopProgram, BareHeadlessRunLeavesScreenshotsInTheDataDirectoryAndSaysWhere) {
    std::string program = programPath();
    ASSERT_TRUE(fs::exists(program)) << program;
    TempDir dir;
    std::string log = dir.path + "log.txt";
    ASSERT_EQ(run({program, "--headless", "--demo", "--data", dir.path + "data"}, {}, log), 0) << readFile(log);
    std::string shots = dir.path + "data/screenshots/";
    EXPECT_NE(readFile(log).find("screenshots are in " + shots), std::string::npos) << readFile(log);
    std::vector<Image> frames(4);
    const char* names[] = {"at-2s.png", "at-4s.png", "at-6s.png", "final.png"};
    for (size_t i = 0; i < frames.size(); ++i) {
        ASSERT_TRUE(frames[i].initWithFile(shots + names[i])) << names[i];
        EXPECT_EQ(frames[i].getWidth(), 960);
        EXPECT_EQ(frames[i].getHeight(), 640);
    }
    // The demo keeps moving, so pictures two seconds apart differ.
    EXPECT_NE(frames[0].getData(), frames[1].getData());
    EXPECT_FALSE(fs::exists(shots + "at-8s.png"));
}

// The README's own example size: the run takes it and its final screenshot has that size.
TEST(DesktopProgram, SizeOptionSetsTheFrame) {
    std::string program = programPath();
    ASSERT_TRUE(fs::exists(program)) << program;
    TempDir dir;
    std::string log = dir.path + "log.txt";
    ASSERT_EQ(run({program, "--headless", "--demo", "--size", "1024x768", "--seconds", "0.2", "--shots",
                   dir.path + "shots", "--data", dir.path + "data"},
                  {}, log),
              0)
        << readFile(log);
    Image last;
    ASSERT_TRUE(last.initWithFile(dir.path + "shots/final.png")) << readFile(log);
    EXPECT_EQ(last.getWidth(), 1024);
    EXPECT_EQ(last.getHeight(), 768);
}

// A DISPLAY nobody answers on must not give a window nobody sees and nobody can close.
TEST(DesktopProgram, DisplayThatDoesNotAnswerRunsHeadless) {
    std::string program = programPath();
    ASSERT_TRUE(fs::exists(program)) << program;
    TempDir dir;
    std::string log = dir.path + "log.txt";
    ASSERT_EQ(run({program, "--demo", "--seconds", "0.5", "--data", dir.path + "data"},
                  {"DISPLAY=:64999", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER="}, log, 60),
              0)
        << readFile(log);
    Image last;
    EXPECT_TRUE(last.initWithFile(dir.path + "data/screenshots/final.png")) << readFile(log);
}

TEST(DesktopProgram, BadScriptOrOptionStopsBeforeRunning) {
    std::string program = programPath();
    ASSERT_TRUE(fs::exists(program)) << program;
    TempDir dir;
    {
        std::ofstream script(dir.path + "bad.txt");
        script << "tap 1 2\n"
                  "drag 1 2 3\n";
    }
    std::string log = dir.path + "log.txt";
    EXPECT_EQ(run({program, "--headless", "--script", dir.path + "bad.txt", "--data", dir.path}, {}, log), 2);
    EXPECT_NE(readFile(log).find("line 2"), std::string::npos) << readFile(log);
    EXPECT_EQ(run({program, "--size", "big"}, {}, log), 2);
    EXPECT_EQ(run({program, "--frobnicate"}, {}, log), 2);
    EXPECT_EQ(run({program, "--start-scene", "backstage"}, {}, log), 2);
    EXPECT_NE(readFile(log).find("office, show, camera, photo-frames"), std::string::npos) << readFile(log);
    EXPECT_EQ(run({program, "--demo", "--start-scene", "show"}, {}, log), 2);
    EXPECT_EQ(run({program, "--start-scene"}, {}, log), 2);
}

// --start-scene skips the logos and the title: the named scene is on screen from the first frame.
TEST(DesktopProgram, SceneOptionStartsTheGameInTheNamedScene) {
    std::string program = programPath();
    ASSERT_TRUE(fs::exists(program)) << program;
    TempDir dir;
    std::string log = dir.path + "log.txt";
    ASSERT_EQ(run({program, "--headless", "--start-scene", "show", "--seconds", "2.5", "--data", dir.path + "data",
                   "--shots", dir.path + "shots"},
                  {}, log),
              0)
        << readFile(log);
    Image last;
    ASSERT_TRUE(last.initWithFile(dir.path + "shots/final.png"));
    // The runway's pink camera button and lavender home button, bottom right, beside their icons.
    const Color4B camera = last.pixelAt(845, 584);
    const Color4B home = last.pixelAt(725, 584);
    EXPECT_TRUE(camera.r > 200 && camera.r > camera.b && camera.b > camera.g + 30)
        << int(camera.r) << "," << int(camera.g);
    EXPECT_TRUE(home.b > 200 && home.b > home.g + 20 && home.r > home.g)
        << int(home.r) << "," << int(home.g) << "," << int(home.b);
}

TEST(DesktopProgram, WindowUnderXvfbTakesAClickAndShowsAFrame) {
    std::string xvfb = findOnPath("Xvfb");
    if (xvfb.empty()) {
        GTEST_SKIP() << "Xvfb is not installed";
    }
    std::string xdotool = findOnPath("xdotool");
    ASSERT_FALSE(xdotool.empty()) << "xdotool is needed to click into the window";
    std::string program = programPath();
    ASSERT_TRUE(fs::exists(program)) << program;
    TempDir dir;

    // Xvfb picks a free display itself and writes its number to the pipe once it accepts
    // clients: a number chosen here could be taken by another run at the same moment, and
    // our clicks would then land in someone else's window.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    fcntl(ready[0], F_SETFD, FD_CLOEXEC);
    pid_t server =
        spawn({xvfb, "-displayfd", std::to_string(ready[1]), "-screen", "0", "1280x800x24", "-nolisten", "tcp"}, {},
              dir.path + "xvfb.txt");
    close(ready[1]);
    ASSERT_GT(server, 0);
    struct Stop {
        pid_t pid;
        ~Stop() {
            kill(pid, SIGTERM);
            waitFor(pid, std::chrono::seconds(10));
        }
    } stopServer{server};
    std::string number;
    pollfd wait{ready[0], POLLIN, 0};
    while (number.find('\n') == std::string::npos && poll(&wait, 1, 20000) > 0) {
        char chunk[16];
        ssize_t got = read(ready[0], chunk, sizeof chunk);
        if (got <= 0) {
            break;
        }
        number.append(chunk, size_t(got));
    }
    close(ready[0]);
    ASSERT_NE(number.find('\n'), std::string::npos) << readFile(dir.path + "xvfb.txt");
    std::string name = ":" + number.substr(0, number.find('\n'));
    // The window remembers its size in the config folder: this run's own, not the user's.
    std::vector<std::string> env{"DISPLAY=" + name, "SDL_AUDIODRIVER=dummy", "XDG_CONFIG_HOME=" + dir.path + "config"};
    // SDL unloads the X11 client libraries it opened when it quits, and what those still
    // held then shows as leaked from a module no longer there, which no suppression can
    // name. Only this window run goes without leak checking; every headless run keeps it.
    if (const char* asan = std::getenv("ASAN_OPTIONS")) {
        env.push_back(std::string("ASAN_OPTIONS=") + asan + ":detect_leaks=0");
    }
    bool up = run({xdotool, "getmouselocation"}, env, "/dev/null", 10) == 0;
    ASSERT_TRUE(up) << readFile(dir.path + "xvfb.txt");

    std::string log = dir.path + "log.txt";
    pid_t game = spawn(
        {program, "--demo", "--seconds", "8", "--shots", dir.path + "shots", "--data", dir.path + "data"}, env, log);
    ASSERT_GT(game, 0);
    std::string found = dir.path + "window.txt";
    int searched = -1;
    for (int i = 0; i < 100 && searched != 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // Only a mapped window takes the click: SDL names its window before it maps it.
        searched = run({xdotool, "search", "--onlyvisible", "--name", "Glamdrift"}, env, found, 10);
    }
    ASSERT_EQ(searched, 0) << readFile(log);
    std::string window = readFile(found);
    window = window.substr(0, window.find('\n'));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(
        run({xdotool, "mousemove", "--window", window, std::to_string(kTapX), std::to_string(kTapY), "click", "1"}, env,
            dir.path + "click.txt", 10),
        0)
        << readFile(dir.path + "click.txt");

    ASSERT_EQ(waitFor(game, std::chrono::seconds(120)), 0) << readFile(log);
    Image frame;
    ASSERT_TRUE(frame.initWithFile(dir.path + "shots/final.png")) << readFile(log);
    EXPECT_EQ(frame.getWidth(), 960);
    EXPECT_EQ(frame.getHeight(), 640);
    // Not blank: the background, the floor and the disc where the click put it.
    EXPECT_NE(frame.pixelAt(10, 10), frame.pixelAt(10, 630));
    EXPECT_TRUE(bluish(frame.pixelAt(kTapX, kTapY))) << readFile(log);
    EXPECT_FALSE(bluish(frame.pixelAt(480, 320)));
}
