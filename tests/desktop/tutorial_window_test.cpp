// The first-run tutorial played in the real window on a virtual X display with the real
// mouse: host/desktop/tours/tutorial-xvfb.sh moves and presses the X pointer where the game's
// hints say, so every touch comes through SDL's own events, and takes a picture of the
// screen at each step.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "Processes.h"
#include "engine/Image.h"

namespace fs = std::filesystem;
using engine::Color4B;
using engine::Image;

namespace {

using harness::buildDir;

fs::path script() {
    return fs::path(__FILE__).parent_path().parent_path().parent_path() / "host/desktop/tours/tutorial-xvfb.sh";
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool onPath(const std::string& program) {
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// The shot whose name holds `part`, or an empty path.
fs::path shotWith(const fs::path& dir, const std::string& part) {
    for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
        if (e.path().filename().string().find(part) != std::string::npos) return e.path();
    }
    return {};
}

int differingPixels(const Image& a, const Image& b, int x0, int y0, int x1, int y1) {
    int count = 0;
    for (int y = y0; y < y1; y += 2) {
        for (int x = x0; x < x1; x += 2) {
            Color4B p = a.pixelAt(x, y), q = b.pixelAt(x, y);
            if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 60) ++count;
        }
    }
    return count;
}

} // namespace

TEST(TutorialWindow, TheRealMouseFollowsTheFingerThroughTheWholeTutorial) {
    for (const char* tool : {"Xvfb", "xdotool", "xwininfo", "import"}) {
        if (!onPath(tool)) GTEST_SKIP() << tool << " is not installed";
    }
    char pattern[] = "/tmp/glamdrift-tutorial-window-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path out = fs::path(pattern) / "run";
    const std::string log = (fs::path(pattern) / "script.txt").string();
    // A slow build (the sanitizers) gets longer than the script's own four minutes.
    const std::string command = "XVFB_SECONDS=900 HOME='" + std::string(pattern) + "' bash '" + script().string() +
                                "' '" + buildDir().string() + "' '" + out.string() + "' > '" + log + "' 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << readFile(log) << "\n--- moves ---\n"
                                                               << readFile(out / "moves.log");
    EXPECT_NE(readFile(log).find("the tutorial is over; the game is back in the office"), std::string::npos);

    // The stick went to the eye by a drag of the pointer; everything else was a click.
    const std::string moves = readFile(out / "moves.log");
    EXPECT_NE(moves.find("makeup-step-1: drag "), std::string::npos) << moves;

    // A picture of every stage, the photo's Saved box and the office at the end.
    const fs::path shots = out / "shots";
    for (const char* step : {"-office-step-0", "-office-step-6", "-office-step-11", "-makeup-step-1", "-hair-step-0",
                             "-dress-step-0", "-dress-step-10", "-show-step-1", "-saved", "-done"}) {
        SCOPED_TRACE(step);
        const fs::path shot = shotWith(shots, step);
        ASSERT_FALSE(shot.empty());
        Image image;
        ASSERT_TRUE(image.initWithFile(shot.string()));
        EXPECT_EQ(image.getWidth(), 960);
        EXPECT_EQ(image.getHeight(), 640);
    }
    // The screen showed the game, not a black window: the office at the start and at the
    // end differ in their counters (the rewards were paid).
    Image first, last;
    ASSERT_TRUE(first.initWithFile(shotWith(shots, "-office-step-0").string()));
    ASSERT_TRUE(last.initWithFile(shotWith(shots, "-done").string()));
    EXPECT_GT(differingPixels(first, last, 60, 0, 620, 50), 200);
    EXPECT_LT(differingPixels(first, last, 0, 560, 960, 640), 2000) << "the office's buttons in both";

    // The photo was saved beside the screenshots.
    int pictures = 0;
    for (const fs::directory_entry& e : fs::directory_iterator(out / "pictures")) {
        pictures += e.path().extension() == ".png" ? 1 : 0;
    }
    EXPECT_EQ(pictures, 1);
    fs::remove_all(pattern);
}
