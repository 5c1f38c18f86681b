// A new game played from the title through the whole first-run tutorial the way a player
// follows it: each tap goes where the finger points and the makeup stick is dragged where
// the step asks (both read from the tutorial's own state, never from fixed points), the
// rewards and notices that stand between steps are answered with their buttons. Then the
// game it leaves is checked, and a restart loads it.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "AppHarness.h"
#include "bridge/Modeljni.h"
#include "common/GameTags.h"
#include "engine/Bridge.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/FrameDriver.h"
#include "office/Office.h"
#include "shell/GameApplication.h"
#include "shell/MainScene.h"
#include "store/DataManager.h"
#include "store/QuestTables.h"
#include "tutorial/TutorialAutoplay.h"
#include "tutorial/TutorialLayer.h"

using namespace engine;

namespace {

namespace fs = std::filesystem;

constexpr Vec2 kStartButton{240, 50.5f};

// The host answers the photo save and records what the game asked of it.
void fakeHost(std::vector<std::string>& calls) {
    BridgeRegistry& reg = Bridge::registry();
    reg.registerStatic(
        kHostClass, "cppCall", "()Ljava/lang/Object;",
        [&reg](BridgeObject, const std::vector<BridgeValue>&) -> BridgeValue { return reg.newObject(kHostClass); });
    for (const char* name : {"startDialog", "endDialog", "addMob"}) {
        reg.registerMethod(kHostClass, name, "()V", [&calls, name](BridgeObject, const std::vector<BridgeValue>&) {
            calls.push_back(name);
            return BridgeValue{};
        });
    }
    reg.registerMethod(kHostClass, "savePhotoAlbum", "(I)V", [&calls](BridgeObject, const std::vector<BridgeValue>& a) {
        calls.push_back("savePhotoAlbum " + std::to_string(std::get<int32_t>(a.at(0))));
        return BridgeValue{};
    });
}

std::unique_ptr<harness::AppHarness> launch(harness::HarnessOptions options = {}) {
    DataManager::resetForTests();
    return std::make_unique<harness::AppHarness>(std::make_unique<GameApplication>(), std::move(options));
}

bool onTitle() {
    Scene* scene = Director::getInstance()->getRunningScene();
    return scene && !scene->getChildren().empty() &&
           dynamic_cast<MainScene*>(scene->getChildren().front().get()) != nullptr;
}

struct Played {
    bool finished = false;
    // Every place the tutorial was seen at, in order of first sight.
    std::vector<std::string> places;
    int taps = 0;
    int drags = 0;
    // Moves that were not the finger's (a reward's OK, the level-up's notice).
    int otherPresses = 0;
};

// Follows the tutorial until the office has nothing left to press, or `seconds` have gone.
Played follow(harness::AppHarness& h, float seconds) {
    Played out;
    std::set<std::string> seen;
    const int end = int(Director::getInstance()->getTotalFrames()) + FrameDriver::framesFor(seconds);
    while (int(Director::getInstance()->getTotalFrames()) < end) {
        const std::string where = tutorialWhere();
        if (seen.insert(where).second) out.places.push_back(where);
        const TutorialMove move = nextTutorialMove();
        switch (move.kind) {
        case TutorialMove::Kind::Done: out.finished = true; return out;
        case TutorialMove::Kind::Wait: h.step(3); break;
        case TutorialMove::Kind::Tap:
            (std::string(move.what) == "the finger" ? out.taps : out.otherPresses)++;
            h.tap(move.from);
            // A tap on a button still busy with its entrance is not answered; the next
            // look comes a moment later.
            h.step(6);
            break;
        case TutorialMove::Kind::Drag:
            ++out.drags;
            h.drag(move.from, move.to, 0.6f);
            h.step(2);
            break;
        }
    }
    return out;
}

// The saved files of `h`'s game, found by a new launch; `h` is closed.
std::unique_ptr<harness::AppHarness> restart(std::unique_ptr<harness::AppHarness>& h) {
    const fs::path seed = fs::temp_directory_path() / ("glamdrift-tutorial-seed-" + std::to_string(::getpid()));
    fs::remove_all(seed);
    fs::create_directories(seed);
    for (const fs::directory_entry& e : fs::directory_iterator(h->writablePath())) {
        if (e.is_regular_file()) fs::copy_file(e.path(), seed / e.path().filename());
    }
    h.reset();
    harness::HarnessOptions options;
    options.seedWritable = seed.string();
    auto again = launch(options);
    fs::remove_all(seed);
    return again;
}

// From the title's start button to the office.
void intoTheOffice(harness::AppHarness& h) {
    for (int i = 0; i < 400 && !onTitle(); ++i) h.step(3);
    ASSERT_TRUE(onTitle());
    h.advance(1.0f);
    h.tap(kStartButton);
    for (int i = 0; i < 200 && !h.find(kOfficeTag); ++i) h.step(3);
    ASSERT_TRUE(h.find<Office>(kOfficeTag));
    h.advance(1.0f);
}

bool contains(const std::vector<std::string>& v, const std::string& s) {
    for (const std::string& x : v) {
        if (x == s) return true;
    }
    return false;
}

} // namespace

TEST(TutorialPlaythrough, ANewGameFollowsTheFingerFromTheTitleBackToTheOfficeAndARestartLoadsIt) {
    std::vector<std::string> hostCalls;
    auto h = launch();
    ASSERT_TRUE(h->launched());
    fakeHost(hostCalls);
    DataManager* dm = DataManager::getInstance();
    ASSERT_EQ(dm->tutorialActive, 1) << "a new game starts with the tutorial";
    for (int i = 0; i < 400 && !onTitle(); ++i) h->step(3);
    ASSERT_TRUE(onTitle());
    h->advance(1.0f);
    h->tap(kStartButton);

    const Played played = follow(*h, 240.0f);
    ASSERT_TRUE(played.finished) << "stopped at " << tutorialWhere();

    // Every stage was played: the office's steps, both styling rooms, the dress room's
    // five tabs and its finalize question, the show.
    for (const char* place :
         {"office-step-0", "office-step-1", "office-step-2", "office-step-5",  "office-step-6",  "office-step-60",
          "office-step-7", "office-step-8", "office-step-9", "office-step-10", "office-step-11", "makeup-step-0",
          "makeup-step-1", "makeup-step-2", "hair-step-0",   "hair-step-1",    "dress-step-0",   "dress-step-2",
          "dress-step-4",  "dress-step-6",  "dress-step-8",  "dress-step-9",   "dress-step-10",  "show-step-0",
          "show-step-1",   "show-step-2"}) {
        EXPECT_TRUE(contains(played.places, place)) << place;
    }
    EXPECT_EQ(played.drags, 1) << "the stick reaches the eye in one drag";
    // Office 0, 1, 2, 5, 6, 7, 8, 9, 10, 11; makeup 0 and 2; hair 0 and 1; dress 0 to 10;
    // the show's camera.
    EXPECT_EQ(played.taps, 10 + 2 + 2 + 11 + 1);

    // The tutorial is over and saved so.
    EXPECT_EQ(dm->tutorialActive, 0);
    EXPECT_FALSE(h->find(kTutorialLayerTag));
    // Model 0 hired and the current one.
    EXPECT_EQ(dm->models[0].hired, 1);
    EXPECT_EQ(dm->currentModel, 0);
    // The hire, the makeup, the couture show and its photo were cleared, each paying its
    // reward; the theme show after them is still open. The list keeps the three latest
    // cleared quests behind the open ones.
    const auto& start = startingQuests();
    int coins = 0;
    float experience = 0;
    for (int i = 0; i < 4; ++i) {
        coins += start[i].rewardCoins;
        experience += float(start[i].rewardExperience);
    }
    // The starting quests by their index, -1 for a quest drawn later.
    auto startingIndex = [&start](const QuestRecord& q) {
        for (int i = 0; i < kStartingQuestCount; ++i) {
            const StartingQuest& s = start[i];
            if (q.type == s.type && q.model == s.model && q.templateId == s.templateId && q.specialId == s.specialId &&
                q.rewardCoins == s.rewardCoins && q.rewardExperience == s.rewardExperience) {
                return i;
            }
        }
        return -1;
    };
    std::vector<int> open;
    std::vector<int> cleared;
    for (const QuestRecord& q : dm->quests) {
        if (q.type == int(QuestType::None)) break;
        if (const int i = startingIndex(q); i >= 0) (q.cleared ? cleared : open).push_back(i);
    }
    EXPECT_EQ(open, (std::vector<int>{4})) << "only the theme show is left of the first quests";
    std::sort(cleared.begin(), cleared.end());
    EXPECT_EQ(cleared, (std::vector<int>{1, 2, 3})) << "the makeup, the show and the photo: the three latest";
    EXPECT_EQ(dm->coins, coins);
    EXPECT_FLOAT_EQ(dm->experience, experience);
    EXPECT_EQ(dm->fameLevel, 2) << "140 experience is past the first level's 110";
    // The photo was saved through the host.
    EXPECT_TRUE(contains(hostCalls, "savePhotoAlbum 1"));
    // Back in the office, with nothing open over it.
    EXPECT_TRUE(h->find<Office>(kOfficeTag));
    EXPECT_EQ(dm->currentRoom, kRoomOffice);
    EXPECT_EQ(dm->popupOpen, 0);
    EXPECT_EQ(dm->rewardOpen, 0);

    // A restart finds that game: no tutorial, the hired model, the coins and the quests.
    auto again = restart(h);
    ASSERT_TRUE(again->launched());
    dm = DataManager::getInstance();
    EXPECT_EQ(dm->tutorialActive, 0);
    EXPECT_EQ(dm->models[0].hired, 1);
    EXPECT_EQ(dm->currentModel, 0);
    EXPECT_EQ(dm->coins, coins);
    EXPECT_FLOAT_EQ(dm->experience, experience);
    EXPECT_EQ(dm->fameLevel, 2);
    // Through the title the office comes without a tutorial layer.
    intoTheOffice(*again);
    EXPECT_FALSE(again->find(kTutorialLayerTag));
}

// Stopped anywhere on the way (here in the dress room, after the hire was saved), the next
// launch starts a new game whose tutorial begins again in the office.
TEST(TutorialPlaythrough, AnInterruptedTutorialStartsAgainFromTheOffice) {
    std::vector<std::string> hostCalls;
    auto h = launch();
    ASSERT_TRUE(h->launched());
    fakeHost(hostCalls);
    DataManager* dm = DataManager::getInstance();
    for (int i = 0; i < 400 && !onTitle(); ++i) h->step(3);
    ASSERT_TRUE(onTitle());
    h->advance(1.0f);
    h->tap(kStartButton);
    for (int i = 0; i < 4000 && tutorialWhere() != "dress-step-3"; ++i) {
        const TutorialMove move = nextTutorialMove();
        if (move.kind == TutorialMove::Kind::Tap) {
            h->tap(move.from);
            h->step(6);
        } else if (move.kind == TutorialMove::Kind::Drag) {
            h->drag(move.from, move.to, 0.6f);
        } else {
            h->step(3);
        }
    }
    ASSERT_EQ(tutorialWhere(), "dress-step-3");
    ASSERT_EQ(dm->models[0].hired, 1);
    ASSERT_TRUE(fs::exists(fs::path(h->writablePath()) / kSaveFileName)) << "the model choice was saved";

    auto again = restart(h);
    ASSERT_TRUE(again->launched());
    dm = DataManager::getInstance();
    EXPECT_EQ(dm->tutorialActive, 1);
    EXPECT_EQ(dm->models[0].hired, 0);
    EXPECT_EQ(dm->currentModel, -1);
    EXPECT_EQ(dm->coins, 0);
    EXPECT_EQ(dm->quests[0].cleared, 0);
    intoTheOffice(*again);
    auto* tutorial = again->find<TutorialLayer>(kTutorialLayerTag);
    ASSERT_TRUE(tutorial);
    EXPECT_EQ(tutorial->stage, 1);
    EXPECT_EQ(tutorial->step, 0);
}
