// What `make run` does without a display: host/desktop/tours/run.sh plays its tours headless
// and leaves their screenshots where it says.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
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

fs::path toursDir() { return fs::path(__FILE__).parent_path().parent_path().parent_path() / "host/desktop/tours"; }

std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Pixels of the rectangle (top-left origin) that differ clearly between two frames.
int differingPixels(const Image& a, const Image& b, int x0, int y0, int x1, int y1) {
    int count = 0;
    for (int y = y0; y < y1; y += 2) {
        for (int x = x0; x < x1; x += 2) {
            Color4B p = a.pixelAt(x, y), q = b.pixelAt(x, y);
            if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 60) {
                ++count;
            }
        }
    }
    return count;
}

TEST(Tours, HeadlessRunShowsTheOfficesTheStylingRoomsTheRunwayAndThePhotoStudio) {
    // A build tree of its own that holds the real programs, so the run writes nowhere else.
    char pattern[] = "/tmp/glamdrift-tours-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    fs::path root = pattern;
    fs::create_directories(root / "host/desktop");
    fs::create_directories(root / "tools/savegen");
    fs::create_symlink(buildDir() / "host/desktop/glamdrift", root / "host/desktop/glamdrift");
    fs::create_symlink(buildDir() / "tools/savegen/savegen", root / "tools/savegen/savegen");

    std::string log = (root / "run.txt").string();
    std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY bash '" + (toursDir() / "run.sh").string() + "' '" +
                          root.string() + "' > '" + log + "' 2>&1";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << readFile(log);

    const fs::path out = fs::canonical(root) / "tour";
    std::string said = readFile(log);
    EXPECT_NE(said.find("screenshots are in " + (out / "new-game").string() + "/, " + (out / "agency").string() +
                        "/, " + (out / "styling").string() + "/, " + (out / "runway").string() + "/, " +
                        (out / "photo-studio").string() + "/ and " + (out / "photo-restart").string() +
                        "/, the dress rooms' in " + (out / "dress-*").string() + "/, the popups' in " +
                        (out / "popups").string()),
              std::string::npos)
        << said;
    for (const char* shot : {"new-game/logo1.png",
                             "new-game/logo2.png",
                             "new-game/title.png",
                             "new-game/office-entering.png",
                             "new-game/office.png",
                             "agency/title.png",
                             "agency/office-entering.png",
                             "agency/office.png",
                             "styling/makeup-model-select.png",
                             "styling/makeup-room.png",
                             "styling/makeup-eyes.png",
                             "styling/makeup-brows.png",
                             "styling/makeup-painted.png",
                             "styling/hair-room.png",
                             "styling/hair-worn.png",
                             "styling/hair-page-2.png",
                             "styling/hair-theme-select.png",
                             "styling/hair-hiphop-picker.png",
                             "styling/hair-hiphop.png",
                             "styling/dress-room.png",
                             "runway/show-popup.png",
                             "runway/makeup-reward.png",
                             "runway/dress-room.png",
                             "runway/finalize.png",
                             "runway/opening.png",
                             "runway/bar-sliding.png",
                             "runway/reward.png",
                             "runway/counting.png",
                             "runway/runway.png",
                             "runway/flash.png",
                             "runway/saving.png",
                             "runway/saved.png",
                             "runway/office.png",
                             "runway/office-rewarded.png",
                             "photo-studio/camera.png",
                             "photo-studio/camera-posed.png",
                             "photo-studio/camera-switched.png",
                             "photo-studio/result.png",
                             "photo-studio/result-saving.png",
                             "photo-studio/result-saved.png",
                             "photo-studio/frames.png",
                             "photo-studio/editor.png",
                             "photo-studio/editor-moved.png",
                             "photo-studio/office-framed.png",
                             "photo-restart/office.png",
                             "photo-restart/frames.png",
                             "tutorial/00-title.png",
                             "tutorial/01-office-step-0.png",
                             "tutorial/02-office-step-1.png",
                             "tutorial/05-office-step-6.png",
                             "tutorial/11-office-step-11.png",
                             "tutorial/13-makeup-step-1.png",
                             "tutorial/16-hair-step-0.png",
                             "tutorial/18-dress-step-0.png",
                             "tutorial/28-dress-step-10.png",
                             "tutorial/30-show-step-1.png",
                             "tutorial/32-office-tutorial-over.png"}) {
        EXPECT_NE(said.find("screenshot: " + (out / shot).string()), std::string::npos) << shot;
        Image image;
        EXPECT_TRUE(image.initWithFile((out / shot).string())) << shot;
        EXPECT_EQ(image.getWidth(), 960) << shot;
        EXPECT_EQ(image.getHeight(), 640) << shot;
    }

    // The tutorial played itself to its end.
    EXPECT_NE(readFile(out / "tutorial.log").find("demo-tutorial: the tutorial is over, back in the office"),
              std::string::npos);
    Image title, fresh, agency;
    ASSERT_TRUE(title.initWithFile((out / "new-game/title.png").string()));
    ASSERT_TRUE(fresh.initWithFile((out / "new-game/office.png").string()));
    ASSERT_TRUE(agency.initWithFile((out / "agency/office.png").string()));
    // The tap on the start button got to the office.
    EXPECT_GT(differingPixels(title, fresh, 0, 0, 960, 640), 20000);
    // The agency's office has its model on the left, where the new game's has none, and other
    // numbers in the top bar; the rest of the room is the same.
    EXPECT_GT(differingPixels(fresh, agency, 40, 120, 230, 480), 5000);
    EXPECT_GT(differingPixels(fresh, agency, 60, 0, 620, 50), 200);
    EXPECT_LT(differingPixels(fresh, agency, 560, 120, 900, 320), 200);
    // The office the tutorial left has its rewards in the counters and the level badge,
    // where the new game's showed none.
    Image afterTutorial;
    ASSERT_TRUE(afterTutorial.initWithFile((out / "tutorial/32-office-tutorial-over.png").string()));
    EXPECT_GT(differingPixels(fresh, afterTutorial, 60, 0, 620, 50), 200);

    // The fitting button led to the makeup room, where the face took its new colours; then to
    // the hair room, where she took a hair style and the picker (a fitting: no frames) stayed.
    Image makeup, painted, hair, worn;
    ASSERT_TRUE(makeup.initWithFile((out / "styling/makeup-room.png").string()));
    ASSERT_TRUE(painted.initWithFile((out / "styling/makeup-painted.png").string()));
    ASSERT_TRUE(hair.initWithFile((out / "styling/hair-room.png").string()));
    ASSERT_TRUE(worn.initWithFile((out / "styling/hair-worn.png").string()));
    EXPECT_GT(differingPixels(agency, makeup, 0, 120, 960, 640), 20000);
    EXPECT_GT(differingPixels(makeup, painted, 120, 290, 360, 480), 300);
    EXPECT_GT(differingPixels(makeup, hair, 0, 120, 960, 640), 5000);
    EXPECT_GT(differingPixels(hair, worn, 60, 140, 360, 640), 3000);
    EXPECT_LT(differingPixels(hair, worn, 420, 160, 900, 520), 50);
    // The theme select put the hip-hop styles in the picker and left her hair on; a tap then
    // changed it.
    Image page2, hipPicker, hip;
    ASSERT_TRUE(page2.initWithFile((out / "styling/hair-page-2.png").string()));
    ASSERT_TRUE(hipPicker.initWithFile((out / "styling/hair-hiphop-picker.png").string()));
    ASSERT_TRUE(hip.initWithFile((out / "styling/hair-hiphop.png").string()));
    EXPECT_GT(differingPixels(page2, hipPicker, 420, 160, 900, 520), 3000);
    EXPECT_LT(differingPixels(page2, hipPicker, 60, 140, 360, 640), 50);
    EXPECT_GT(differingPixels(hipPicker, hip, 60, 140, 360, 640), 3000);
    // Its next went on into the dress room.
    Image dressRoom;
    ASSERT_TRUE(dressRoom.initWithFile((out / "styling/dress-room.png").string()));
    EXPECT_GT(differingPixels(hip, dressRoom, 0, 0, 960, 640), 20000);

    // Each theme's dress room: every tab was opened, and the tabs that dress the face zoomed
    // the model in (the left of the screen changes from the small whole model to the face).
    const std::vector<std::pair<std::string, std::vector<std::string>>> rooms = {
        {"dress-couture",
         {"dress-tab", "complete-notice", "dress-worn", "jewel-tab", "mask-tab", "shoes-tab", "crown-tab", "outfit"}},
        {"dress-jeans",
         {"dress-tab", "dress-worn", "jewel-tab", "shoes-tab", "glasses-tab", "bag-tab", "outfit", "finalize"}},
        {"dress-hiphop",
         {"dress-tab", "dress-worn", "jewel-tab", "shoes-tab", "glasses-tab", "bag-tab", "hat-tab", "outfit"}},
        {"dress-punk",
         {"dress-tab", "dress-worn", "jewel-tab", "shoes-tab", "glasses-tab", "bag-tab", "hat-tab", "outfit"}},
        {"dress-wedding", {"dress-tab", "dress-worn", "jewel-tab", "shoes-tab", "crown-tab", "bouquet-tab", "outfit"}},
    };
    for (const auto& [room, shots] : rooms) {
        for (const std::string& shot : shots) {
            const fs::path file = out / room / (shot + ".png");
            EXPECT_NE(said.find("screenshot: " + file.string()), std::string::npos) << file;
        }
        Image dressed, jewels, outfit;
        ASSERT_TRUE(dressed.initWithFile((out / room / "dress-worn.png").string())) << room;
        ASSERT_TRUE(jewels.initWithFile((out / room / "jewel-tab.png").string())) << room;
        ASSERT_TRUE(outfit.initWithFile((out / room / "outfit.png").string())) << room;
        EXPECT_GT(differingPixels(dressed, jewels, 20, 140, 340, 640), 8000) << room;
        // Back on the dress tab the model is whole again, now with her accessories.
        EXPECT_LT(differingPixels(dressed, outfit, 20, 140, 340, 640), 4000) << room;
        EXPECT_GT(differingPixels(dressed, outfit, 20, 140, 340, 640), 100) << room;
    }
    // The runway, reached from the dress room's finalize question; the flash whitens the whole
    // stage; while the picture is saved the buttons (bottom right) are gone, and they are back
    // once it is; home leads to the office, which pays the photo quest into its coin counter.
    Image finalize, runway, flash, showSaving, showSaved, after, paid;
    ASSERT_TRUE(finalize.initWithFile((out / "runway/finalize.png").string()));
    ASSERT_TRUE(runway.initWithFile((out / "runway/runway.png").string()));
    ASSERT_TRUE(flash.initWithFile((out / "runway/flash.png").string()));
    ASSERT_TRUE(showSaving.initWithFile((out / "runway/saving.png").string()));
    ASSERT_TRUE(showSaved.initWithFile((out / "runway/saved.png").string()));
    ASSERT_TRUE(after.initWithFile((out / "runway/office.png").string()));
    EXPECT_GT(differingPixels(finalize, runway, 0, 0, 960, 640), 40000);
    EXPECT_GT(differingPixels(runway, flash, 0, 0, 960, 640), 40000);
    EXPECT_GT(differingPixels(runway, showSaving, 700, 540, 940, 620), 1000);
    EXPECT_LT(differingPixels(runway, showSaved, 700, 540, 940, 620), 100);
    EXPECT_GT(differingPixels(showSaved, after, 0, 0, 960, 640), 40000);
    // The stored picture is the runway without its buttons and without the flash.
    Image stored;
    ASSERT_TRUE(stored.initWithFile((out / "runway/saved-picture.png").string()));
    EXPECT_GT(differingPixels(runway, stored, 700, 540, 940, 620), 1000);
    EXPECT_LT(differingPixels(runway, stored, 0, 180, 960, 520), 3000);
    ASSERT_TRUE(paid.initWithFile((out / "runway/office-rewarded.png").string()));
    EXPECT_GT(differingPixels(after, paid, 280, 5, 360, 45), 20);

    // The complete button's popups stand over the middle of the room; the notice's OK closed it.
    Image bare, notice, gown, dressFinalize;
    ASSERT_TRUE(bare.initWithFile((out / "dress-couture/dress-tab.png").string()));
    ASSERT_TRUE(notice.initWithFile((out / "dress-couture/complete-notice.png").string()));
    ASSERT_TRUE(gown.initWithFile((out / "dress-couture/dress-worn.png").string()));
    ASSERT_TRUE(dressFinalize.initWithFile((out / "dress-jeans/finalize.png").string()));
    EXPECT_GT(differingPixels(bare, notice, 280, 240, 680, 400), 3000);
    EXPECT_LT(differingPixels(bare, gown, 380, 260, 580, 380), 2000);
    Image jeansOutfit;
    ASSERT_TRUE(jeansOutfit.initWithFile((out / "dress-jeans/outfit.png").string()));
    EXPECT_GT(differingPixels(jeansOutfit, dressFinalize, 280, 240, 680, 400), 3000);
    // The photo studio: the pose changed the camera view, the switch brought another picture,
    // the save hid the buttons, and the framed photo hangs on the wall again after a restart
    // where the agency's office shows the placeholder.
    Image camera, posed, switched, result, saving, framed, restarted;
    ASSERT_TRUE(camera.initWithFile((out / "photo-studio/camera.png").string()));
    ASSERT_TRUE(posed.initWithFile((out / "photo-studio/camera-posed.png").string()));
    ASSERT_TRUE(switched.initWithFile((out / "photo-studio/camera-switched.png").string()));
    ASSERT_TRUE(result.initWithFile((out / "photo-studio/result.png").string()));
    ASSERT_TRUE(saving.initWithFile((out / "photo-studio/result-saving.png").string()));
    ASSERT_TRUE(framed.initWithFile((out / "photo-studio/office-framed.png").string()));
    ASSERT_TRUE(restarted.initWithFile((out / "photo-restart/office.png").string()));
    EXPECT_GT(differingPixels(camera, posed, 0, 0, 740, 640), 2000);
    EXPECT_GT(differingPixels(posed, switched, 0, 0, 740, 640), 20000);
    EXPECT_GT(differingPixels(result, saving, 850, 80, 950, 560), 1000);
    EXPECT_GT(differingPixels(agency, framed, 355, 135, 435, 255), 500);
    EXPECT_LT(differingPixels(framed, restarted, 355, 135, 435, 255), 50);
    Image saved;
    EXPECT_TRUE(saved.initWithFile((out / "photo-studio/saved-picture.png").string()));
    EXPECT_EQ(saved.getWidth(), 640);
    EXPECT_EQ(saved.getHeight(), 960);

    // The popups' tours, in both languages: every step left its picture.
    for (const char* tour : {"popups", "popups-ko"}) {
        for (const char* shot :
             {"quest-list", "quest-list-dragged", "quest-wrong-model", "model-scout", "model-scout-scrolled",
              "hire-question", "reward", "reward-coins-flying", "reward-counted", "level-up", "unlock-silhouette",
              "unlock-portrait", "unlock-notice", "scout-after-hire", "sound-options", "sound-music-off", "show-popup",
              "show-swiped", "show-right-arrow"}) {
            const fs::path file = out / tour / (std::string(shot) + ".png");
            EXPECT_NE(said.find("screenshot: " + file.string()), std::string::npos) << file;
        }
    }
    for (const char* tour : {"purchases", "purchases-ko"}) {
        for (const char* shot : {"hire-question", "coins-short", "diamonds-short", "scout-emma-molly", "both-short",
                                 "level-notice", "scout-after"}) {
            const fs::path file = out / tour / (std::string(shot) + ".png");
            EXPECT_NE(said.find("screenshot: " + file.string()), std::string::npos) << file;
        }
    }
    Image list, listKo, dragged, coinsShort, diamondsShort;
    ASSERT_TRUE(list.initWithFile((out / "popups/quest-list.png").string()));
    ASSERT_TRUE(listKo.initWithFile((out / "popups-ko/quest-list.png").string()));
    ASSERT_TRUE(dragged.initWithFile((out / "popups/quest-list-dragged.png").string()));
    ASSERT_TRUE(coinsShort.initWithFile((out / "purchases/coins-short.png").string()));
    ASSERT_TRUE(diamondsShort.initWithFile((out / "purchases/diamonds-short.png").string()));
    // The quest list covers the office; its title is lettered in each language; dragged, it
    // shows other rows; the two shortfall notices say different things.
    EXPECT_GT(differingPixels(agency, list, 0, 60, 960, 580), 20000);
    EXPECT_GT(differingPixels(list, listKo, 300, 70, 660, 120), 300);
    EXPECT_LT(differingPixels(list, listKo, 0, 0, 960, 60), 200);
    EXPECT_GT(differingPixels(list, dragged, 60, 150, 900, 560), 5000);
    EXPECT_GT(differingPixels(coinsShort, diamondsShort, 300, 240, 660, 320), 200);

    fs::remove_all(root);
}

} // namespace
