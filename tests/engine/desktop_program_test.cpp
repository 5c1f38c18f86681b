// The glamdrift program itself: a scripted headless run, and a real window under Xvfb
// that takes a mouse click.
#include "engine/Image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;
using engine::Color4B;
using engine::Image;

namespace {

// The program sits beside the tests in the build tree: <build>/host/desktop/glamdrift.
std::string programPath() {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return (self.parent_path().parent_path() / "host" / "desktop" / "glamdrift").string();
}

std::string findOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string all = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= all.size()) {
        size_t end = all.find(':', start);
        std::string dir = all.substr(start, end == std::string::npos ? std::string::npos : end - start);
        fs::path candidate = fs::path(dir.empty() ? "." : dir) / name;
        if (access(candidate.c_str(), X_OK) == 0) {
            return candidate.string();
        }
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    return {};
}

struct TempDir {
    TempDir() {
        char pattern[] = "/tmp/glamdrift-program-XXXXXX";
        path = mkdtemp(pattern);
        path += "/";
    }
    ~TempDir() { fs::remove_all(path); }
    std::string path;
};

// Starts `argv` with extra environment entries; returns the pid or -1.
pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv,
            const std::string& outputFile = "/dev/null") {
    // An extra entry replaces the inherited one of the same name (getenv takes the first).
    auto named = [](const std::string& entry, const std::string& other) {
        size_t eq = other.find('=');
        return entry.compare(0, eq + 1, other, 0, eq + 1) == 0;
    };
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        if (std::none_of(extraEnv.begin(), extraEnv.end(), [&](const std::string& x) { return named(entry, x); })) {
            env.push_back(entry);
        }
    }
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    std::vector<char*> cargv, cenv;
    for (const auto& a : argv) {
        cargv.push_back(const_cast<char*>(a.c_str()));
    }
    cargv.push_back(nullptr);
    for (const auto& e : env) {
        cenv.push_back(const_cast<char*>(e.c_str()));
    }
    cenv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    int rc = posix_spawn(&pid, cargv[0], &actions, nullptr, cargv.data(), cenv.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

// Exit status, or -1 if it had to be killed after `timeout`.
int waitFor(pid_t pid, std::chrono::seconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid) {
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
}

int run(const std::vector<std::string>& argv, const std::vector<std::string>& env, const std::string& out,
        int timeoutSeconds = 120) {
    pid_t pid = spawn(argv, env, out);
    return pid < 0 ? -2 : waitFor(pid, std::chrono::seconds(timeoutSeconds));
}

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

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
