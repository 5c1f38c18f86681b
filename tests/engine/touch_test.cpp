#include "scene_fixture.h"

#include "engine/FrameDriver.h"
#include "engine/Layer.h"
#include "engine/Touch.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

using Log = std::vector<std::string>;

// A layer that logs every touch event it hears as "<name> <phase> <ids>".
class Recorder : public Layer {
public:
    Recorder(std::string name, Log* log) : m_name(std::move(name)), m_log(log) {}

    bool onTouchBegan(Touch* t) override {
        note("began", {t});
        if (onBegan) {
            onBegan(t);
        }
        return claims(t);
    }
    void onTouchMoved(Touch* t) override { note("moved", {t}); }
    void onTouchEnded(Touch* t) override {
        note("ended", {t});
        if (onEnded) {
            onEnded(t);
        }
    }
    void onTouchCancelled(Touch* t) override { note("cancelled", {t}); }
    void onTouchesBegan(const std::vector<Touch*>& ts) override { note("began", ts); }
    void onTouchesMoved(const std::vector<Touch*>& ts) override { note("moved", ts); }
    void onTouchesEnded(const std::vector<Touch*>& ts) override { note("ended", ts); }
    void onTouchesCancelled(const std::vector<Touch*>& ts) override { note("cancelled", ts); }
    void keyBackClicked() override { m_log->push_back(m_name + " back"); }

    std::function<bool(Touch*)> claims = [](Touch*) { return true; };
    std::function<void(Touch*)> onBegan;
    std::function<void(Touch*)> onEnded;
    std::vector<Vec2> locations;

private:
    void note(const char* phase, const std::vector<Touch*>& ts) {
        std::string line = m_name + " " + phase;
        for (Touch* t : ts) {
            line += " " + std::to_string(t->getID());
            locations.push_back(t->getLocation());
        }
        m_log->push_back(line);
    }
    std::string m_name;
    Log* m_log;
};

class TouchTest : public SceneFixture {
protected:
    RefPtr<Recorder> make(const std::string& name, int priority, bool swallows = true,
                          TouchMode mode = TouchMode::OneByOne) {
        auto r = makeRef<Recorder>(name, &log);
        r->init();
        r->setTouchPriority(priority);
        r->setSwallowsTouches(swallows);
        r->setTouchMode(mode);
        r->setTouchEnabled(true);
        return r;
    }
    RefPtr<Recorder> add(const std::string& name, int priority, bool swallows = true,
                         TouchMode mode = TouchMode::OneByOne) {
        auto r = make(name, priority, swallows, mode);
        scene->addChild(r);
        return r;
    }
    // A finger down, moved and lifted, one frame each; returns what was heard.
    Log tap(int id, Vec2 at) {
        log.clear();
        driver.touchDown(id, at);
        driver.step();
        driver.touchMove(id, at + Vec2{3, 3});
        driver.step();
        driver.touchUp(id, at + Vec2{3, 3});
        driver.step();
        return log;
    }
    static std::function<bool(Touch*)> inside(Rect r) {
        return [r](Touch* t) { return r.containsPoint(t->getLocation()); };
    }

    Log log; // outlives the layers, which leave the stage after the test body
    FrameDriver driver;
};

TEST_F(TouchTest, TargetedHandlersByPriorityClaimAndSwallowBeforeAllAtOnceHandlers) {
    // The logo scene's catcher (-129, keeps nothing back), a menu (-128) owning the
    // bottom-left corner, the room's own layer (0) owning the top half, and a
    // two-finger layer hearing whatever is left.
    auto scenery = add("scene", 0);
    scenery->claims = inside({0, 160, 480, 160});
    add("fingers", 0, false, TouchMode::AllAtOnce);
    auto menu = add("menu", -128);
    menu->claims = inside({0, 0, 100, 100});
    add("catcher", -129, false);

    EXPECT_EQ(tap(1, {50, 50}), (Log{"catcher began 1", "menu began 1", "catcher moved 1", "menu moved 1",
                                     "catcher ended 1", "menu ended 1"}));
    EXPECT_EQ(tap(2, {200, 200}), (Log{"catcher began 2", "menu began 2", "scene began 2", "catcher moved 2",
                                       "scene moved 2", "catcher ended 2", "scene ended 2"}));
    // Claimed by nobody who swallows: the all-at-once handler hears all of it, and the
    // targeted handlers that passed on it hear nothing more.
    EXPECT_EQ(tap(3, {200, 50}), (Log{"catcher began 3", "menu began 3", "scene began 3", "fingers began 3",
                                      "catcher moved 3", "fingers moved 3", "catcher ended 3", "fingers ended 3"}));
}

TEST_F(TouchTest, AmongEqualPrioritiesTheLayerRegisteredLastHearsFirst) {
    add("room", 0);
    add("popup", 0); // opened over the room
    const Log heard = tap(1, {10, 10});
    EXPECT_EQ(heard.front(), "popup began 1");
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "room began 1"), 0);
}

TEST_F(TouchTest, LocationsArriveInDesignPointsWithTheOriginBottomLeft) {
    // A 4:3 frame shows the 480 x 320 design letterboxed: 2.1333 pixels a point, 42.67
    // pixel bars above and below.
    director->setFrameSize({1024, 768});
    auto layer = add("layer", 0);
    director->handleTouchesBegin({7}, {512}, {42.6667f});   // top edge of the design area
    director->handleTouchesEnd({7}, {0}, {768 - 42.6667f}); // bottom-left corner
    frames(1);
    ASSERT_EQ(layer->locations.size(), 2u);
    EXPECT_NEAR(layer->locations[0].x, 240, 0.01);
    EXPECT_NEAR(layer->locations[0].y, 320, 0.01);
    EXPECT_NEAR(layer->locations[1].x, 0, 0.01);
    EXPECT_NEAR(layer->locations[1].y, 0, 0.01);
}

TEST_F(TouchTest, TwoFingersReachAllAtOnceHandlersAsOneSetUnlessOneIsSwallowed) {
    auto photo = add("photo", 0, false, TouchMode::AllAtOnce);
    driver.twoFingers({100, 100}, {300, 100}, {80, 100}, {320, 100}, 3 * FrameDriver::kFrameSeconds);
    EXPECT_EQ(log,
              (Log{"photo began 0 1", "photo moved 0 1", "photo moved 0 1", "photo moved 0 1", "photo ended 0 1"}));
    ASSERT_EQ(photo->locations.size(), 10u);
    EXPECT_NEAR(photo->locations[0].x, 100, 0.01);
    EXPECT_NEAR(photo->locations[1].x, 300, 0.01);
    EXPECT_NEAR(photo->locations[9].x, 320, 0.01);

    // A button under the first finger takes it; the photo layer keeps only the second.
    log.clear();
    auto button = add("button", -128);
    button->claims = inside({90, 90, 20, 20});
    driver.twoFingers({100, 100}, {300, 100}, {100, 100}, {300, 120}, 2 * FrameDriver::kFrameSeconds);
    EXPECT_EQ(log, (Log{"button began 0", "button began 1", "photo began 1", "button moved 0", "photo moved 1",
                        "button moved 0", "photo moved 1", "button ended 0", "photo ended 1"}));
}

TEST_F(TouchTest, CancelledTouchesGoToTheirClaimersAndEndTheClaim) {
    add("layer", 0);
    driver.touchDown(4, {10, 10});
    driver.step();
    driver.touchCancel(4, {10, 10});
    driver.step();
    driver.touchMove(4, {20, 20}); // the finger is gone: no one hears of it
    driver.step();
    EXPECT_EQ(log, (Log{"layer began 4", "layer cancelled 4"}));
}

TEST_F(TouchTest, HandlersAddedOrRemovedDuringDispatch) {
    auto opener = add("opener", 0);
    auto below = add("below", 10);
    RefPtr<Recorder> opened;
    opener->claims = [](Touch*) { return false; };
    opener->onBegan = [&](Touch*) {
        if (!opened) {
            below->removeFromParent(); // unregisters a handler still to come in this event
            opened = make("opened", -200);
            scene->addChild(opened); // registers one that first hears the next touch
        }
    };
    EXPECT_EQ(tap(1, {10, 10}), (Log{"opener began 1"}));
    EXPECT_EQ(tap(2, {10, 10}), (Log{"opened began 2", "opened moved 2", "opened ended 2"}));

    // A layer that closes itself when its touch ends, as popups do; its owner let go of it.
    Recorder* closing = opened.get();
    closing->onEnded = [closing](Touch*) { closing->removeFromParent(); };
    opened = nullptr;
    EXPECT_EQ(tap(3, {10, 10}), (Log{"opened began 3", "opened moved 3", "opened ended 3"}));
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_EQ(tap(4, {10, 10}), (Log{"opener began 4"}));
}

TEST_F(TouchTest, LayersHearTouchesOnlyWhileOnStageAndEnabled) {
    auto layer = add("layer", 0);
    auto spare = make("spare", 0); // enabled but never on stage
    layer->removeFromParent(false);
    EXPECT_TRUE(tap(1, {10, 10}).empty());
    scene->addChild(layer);
    EXPECT_EQ(tap(2, {10, 10}).size(), 3u);
    layer->setTouchEnabled(false);
    EXPECT_TRUE(tap(3, {10, 10}).empty());
    layer->setTouchEnabled(true);
    EXPECT_EQ(tap(4, {10, 10}).size(), 3u);

    // Leaving mid-touch: the rest of that touch goes nowhere.
    log.clear();
    driver.touchDown(5, {10, 10});
    driver.step();
    layer->removeFromParent();
    driver.touchUp(5, {10, 10});
    driver.step();
    EXPECT_EQ(log, (Log{"layer began 5"}));
}

TEST_F(TouchTest, TheBackKeyGoesToTheLatestLayerOnStageThatAskedForIt) {
    auto room = add("room", 0);
    auto overlay = add("overlay", 0); // no back key of its own
    auto later = make("later", 0);
    later->setKeypadEnabled(true); // asked for it, but is not on stage
    driver.back();
    EXPECT_TRUE(log.empty());

    room->setKeypadEnabled(true);
    driver.back();
    EXPECT_EQ(log, (Log{"room back"}));

    // A second scene's layer on stage at the same time (a cross-fade) answers alone.
    log.clear();
    scene->addChild(later);
    driver.back();
    EXPECT_EQ(log, (Log{"later back"}));
    later->removeFromParent();
    driver.back();
    EXPECT_EQ(log, (Log{"later back", "room back"}));
}

} // namespace
