// The monkey through every scene of the game: a short seeded run in every test pass, and a
// long one on request (GLAMDRIFT_MONKEY_EVENTS, GLAMDRIFT_MONKEY_SEED; see the README).

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "AppHarness.h"
#include "Monkey.h"
#include "MonkeyScenes.h"
#include "bridge/Modeljni.h"
#include "engine/Bridge.h"
#include "engine/Director.h"
#include "engine/MessageBox.h"
#include "shell/GameApplication.h"
#include "store/DataManager.h"

namespace {

std::string listed(const std::map<std::string, long>& counts) {
    std::string out;
    for (const auto& [name, count] : counts) out += (out.empty() ? "" : ", ") + name + " " + std::to_string(count);
    return out.empty() ? "none" : out;
}

long fromEnv(const char* name, long fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::strtol(v, nullptr, 10) : fallback;
}

// The host object the game asks for at launch; its other methods are not there, which the
// bridge logs and the game survives (the monkey gives the host's answers itself).
void registerHostObject() {
    engine::BridgeRegistry& reg = engine::Bridge::registry();
    reg.unregisterAll();
    engine::BridgeObject object = reg.newObject(kHostClass);
    reg.registerStatic(kHostClass, "cppCall", "()Ljava/lang/Object;",
                       [object](engine::BridgeObject, const auto&) { return engine::BridgeValue{object}; });
}

struct Run {
    const char* what;
    bool tutorialDone;
    // Coins and diamonds to begin with: without them every item is a purchase refused, and
    // the model never gets dressed for the show.
    int32_t balance;
    // Software GL fill is nearly all of a frame's cost; without drawing the frames still
    // build their render queues, so every node is visited as on screen.
    bool draw;
    // Long enough for its jumps to land in every scene of the table.
    bool everyScene;
};

void playMonkey(const Run& run, uint32_t seed, long events) {
    registerHostObject();
    DataManager::resetForTests();
    harness::HarnessOptions options;
    // Small frames: the monkey is about what happens, not about how it looks.
    options.width = 480;
    options.height = 320;
    harness::AppHarness app(std::make_unique<GameApplication>(), options);
    ASSERT_TRUE(app.launched());
    DataManager* dm = DataManager::getInstance();
    if (run.tutorialDone) dm->tutorialActive = 0;
    dm->coins = run.balance;
    dm->diamonds = run.balance / 100;
    ASSERT_TRUE(dm->saveAppData());
    if (!run.draw) {
        engine::Director* director = engine::Director::getInstance();
        director->setOpenGLView(nullptr, director->getFrameSize());
    }
    Monkey monkey(app, seed);
    const bool clean = monkey.run(events);
    std::printf("monkey %s, seed %u: %ld events (%s)\n", run.what, seed, monkey.events(), monkey.tally().c_str());
    std::printf("  events by scene: %s\n", listed(monkey.sceneEvents()).c_str());
    std::printf("  scenes the game went to itself: %s\n", listed(monkey.scenesPlayedInto()).c_str());
    std::printf("  events with a layer up: %s\n", listed(monkey.layerEvents()).c_str());
    for (const MonkeyScene& scene : monkeyScenes()) {
        if (!run.everyScene) break;
        EXPECT_GT(monkey.sceneEvents().count(scene.name), 0U) << "the monkey never played in the " << scene.name;
    }
    EXPECT_TRUE(clean) << "seed " << seed << ": " << monkey.failure();
    EXPECT_EQ(monkey.events(), events);
    EXPECT_TRUE(monkey.reloadMatches()) << monkey.failure();
    engine::Bridge::registry().unregisterAll();
    engine::MessageBoxes::clearShown();
    DataManager::resetForTests();
}

TEST(Monkey, NewGameSurvivesASeededStream) {
    playMonkey({"new game", false, 0, true, false}, static_cast<uint32_t>(fromEnv("GLAMDRIFT_MONKEY_SEED", 1)),
               fromEnv("GLAMDRIFT_MONKEY_EVENTS", 300));
}

TEST(Monkey, PlayedGameSurvivesASeededStream) {
    playMonkey({"played game", true, 500000, false, true}, static_cast<uint32_t>(fromEnv("GLAMDRIFT_MONKEY_SEED", 2)),
               fromEnv("GLAMDRIFT_MONKEY_EVENTS", 3000));
}

} // namespace
