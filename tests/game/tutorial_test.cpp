/*
 * Plays the tutorial's office stage through real taps, and checks the finger's hit bands and the
 * step tables by calling them directly. Most tests enter the office, let a second pass so that its
 * buttons settle, tap or set a step by hand, then read the tutorial layer's own fields. Time
 * matters throughout: a step closes touches for half a second, so a test must advance past that
 * pause before its next tap can count. The switches in DataManager and the sound recorder are
 * shared with the running game, so tests change or clear them just before the action they measure.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "OpenedTarget.h"
#include "common/GameTags.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "office/Office.h"
#include "office/PopupLayer.h"
#include "office/ScrollLayer.h"
#include "scene_test_app.h"
#include "store/DataManager.h"
#include "tutorial/TutorialLayer.h"
#include "tutorial/TutorialSteps.h"
#include "tutorial_fixture.h"

using namespace engine;

namespace {

// A layer under the tutorial that notes every touch that reaches it.
class TouchWitness : public Layer {
public:
    static RefPtr<TouchWitness> create() { return createAndInit<TouchWitness>(); }
    bool init() override {
        if (!Layer::init()) return false;
        // The tutorial listens at priority 0 and the lower number is asked first, so a touch gets
        // here only when the tutorial has not claimed it.
        setTouchPriority(1);
        setTouchEnabled(true);
        return true;
    }
    bool onTouchBegan(Touch*) override {
        // Only the start of a touch is counted, so one tap adds exactly one.
        ++touches;
        return true;
    }
    int touches = 0;
};

class TutorialTest : public TutorialFixture {
protected:
    void SetUp() override {
        // The base must run first: it boots the game and fills dm, which the next lines write
        // through.
        TutorialFixture::SetUp();
        dm->currentModel = -1;
        dm->tutorialTouchBlocked = 0;
    }

    // A new game's office, which brings the tutorial's first stage.
    TutorialLayer* enterOffice() {
        Director::getInstance()->replaceScene(Office::scene());
        // The director swaps scenes on the next frame, so without this step the search would still
        // look in the old scene. The pointer returned is not owning, and is null when the office
        // brought no tutorial.
        h->step();
        return h->find<TutorialLayer>(kTutorialLayerTag);
    }
};

} // namespace

TEST_F(TutorialTest, OfficeStageIsATransparentTouchLayerWithTheSevenCaptions) {
    TutorialLayer* t = enterOffice();
    ASSERT_TRUE(t);
    EXPECT_EQ(t->getParent(), officeLayer);
    EXPECT_EQ(t->getZOrder(), 100);
    EXPECT_EQ(t->stage, kTutorialOffice);
    EXPECT_EQ(t->step, 0);
    EXPECT_TRUE(t->touchOpen);
    // Zero opacity hides the layer itself but does not stop it taking touches.
    EXPECT_EQ(t->getOpacity(), 0);
    EXPECT_EQ(t->getTouchPriority(), 0);
    EXPECT_TRUE(t->isSwallowsTouches());
    EXPECT_EQ(t->getTouchMode(), TouchMode::OneByOne);
    EXPECT_EQ(t->guides.size(), 7u);
    EXPECT_FALSE(t->finger);
    for (const RefPtr<Sprite>& caption : t->guides) EXPECT_EQ(caption->getParent(), t);
    // The level caption sits under the level badge, the others over their buttons.
    const Size win = Director::getInstance()->getWinSize();
    // This relies on the level caption being the last one in guides. In a window of 480 by 320 the
    // expected place would be (48, 272).
    EXPECT_EQ(t->guides.back()->getPosition(), Vec2(win.width / 10, win.height - 48));
}

TEST_F(TutorialTest, OfficeWithoutTheTutorialHasNoLayer) {
    // The fixture has already set this to 1, so it must be cleared before the office is built.
    dm->tutorialActive = 0;
    EXPECT_FALSE(enterOffice());
}

TEST_F(TutorialTest, AnyTapStartsTheOfficeAndTheFingerGoesToTheQuestButton) {
    TutorialLayer* t = enterOffice();
    ASSERT_TRUE(t);
    h->advance(1.0f); // the buttons have jumped into place
    recorder->clearCalls();
    h->tap({15, 300});
    EXPECT_EQ(t->step, 1);
    EXPECT_EQ(recorder->playedEffects(), std::vector<std::string>{"button_2.ogg"});
    // The captions went; the finger points down at the quest button's top.
    ASSERT_EQ(t->guides.size(), 1u);
    ASSERT_TRUE(t->finger);
    // The finger is kept in the same list that held the captions, so a size of one means that all
    // seven were dropped before it was added.
    EXPECT_EQ(t->guides.front().get(), t->finger);
    EXPECT_EQ(t->finger->getZOrder(), 100);
    EXPECT_FALSE(t->finger->isFlipY());
    const Sprite* quest = officeLayer->questButton;
    ASSERT_TRUE(quest);
    EXPECT_FLOAT_EQ(t->finger->getPositionX(), quest->getPositionX());
    // The offsets leave the finger 5 above the button's position plus its height: position 40 and
    // height 60 would give 105. Only y gets a tolerance, because the finger bobs up and down but
    // not sideways.
    EXPECT_NEAR(t->finger->getPositionY(), quest->getPositionY() + quest->getContentSize().height - 15 + 20, 0.5f);
    // The office itself heard nothing.
    EXPECT_EQ(harness::describe(harness::takeOpened()), "nothing");
}

TEST_F(TutorialTest, TouchesStayClosedHalfASecondAfterEachStep) {
    TutorialLayer* t = enterOffice();
    ASSERT_TRUE(t);
    h->advance(1.0f);
    h->tap({240, 160});
    ASSERT_EQ(t->step, 1);
    EXPECT_FALSE(t->touchOpen);
    EXPECT_FALSE(t->pointToTap());
    // The two waits bracket the half second: still closed after 0.45, open by 0.55.
    h->advance(0.45f);
    EXPECT_FALSE(t->touchOpen);
    h->advance(0.1f);
    EXPECT_TRUE(t->touchOpen);
}

TEST_F(TutorialTest, TapsOutsideTheBandAreSwallowedAndChangeNothing) {
    TutorialLayer* t = enterOffice();
    ASSERT_TRUE(t);
    RefPtr<TouchWitness> witness = TouchWitness::create();
    officeLayer->addChild(witness, 1);
    h->advance(1.0f);
    tapOnward(*h, t);
    ASSERT_EQ(t->step, 1);
    // A baseline is taken here, so that only the taps below are measured.
    const int before = witness->touches;
    recorder->clearCalls();
    // tapOnward has waited out the pause, so touches are open and the layer claims these misses.
    // During the pause they would have reached the witness.
    for (Vec2 p : {Vec2{10, 10}, Vec2{470, 310}, Vec2{240, 300}}) h->tap(p);
    h->advance(0.6f);
    EXPECT_EQ(t->step, 1);
    EXPECT_EQ(witness->touches, before);
    EXPECT_TRUE(recorder->playedEffects().empty());
    // The tap under the finger is the one that counts.
    tapOnward(*h, t);
    EXPECT_EQ(t->step, 2);
}

TEST_F(TutorialTest, ClosedOrBlockedTutorialLetsTouchesThrough) {
    TutorialLayer* t = enterOffice();
    ASSERT_TRUE(t);
    RefPtr<TouchWitness> witness = TouchWitness::create();
    officeLayer->addChild(witness, 1);
    h->advance(1.0f);
    // Step 0 accepts a tap at any point. This one moves to step 1 and starts the pause that the
    // second tap falls into.
    h->tap({240, 160});
    EXPECT_EQ(witness->touches, 0) << "the tutorial claimed the tap";
    // In the 0.5 s pause the tutorial does not claim touches.
    h->tap({240, 160});
    EXPECT_EQ(witness->touches, 1);
    h->advance(0.6f);
    // The sound options are open: touches reach the scene and the step waits.
    dm->tutorialTouchBlocked = 1;
    const auto p = t->pointToTap();
    EXPECT_FALSE(p);
    // pointToTap gives nothing while blocked, so tapOnward cannot be used and the point is worked
    // out from the finger's position.
    h->tap(t->convertToWorldSpace(t->finger->getPosition() - Vec2{0, 25}));
    EXPECT_EQ(witness->touches, 2);
    EXPECT_EQ(t->step, 1);
}

TEST_F(TutorialTest, AStepThatComesDueWhileBlockedIsEnteredWhenTheBlockLifts) {
    TutorialLayer* t = enterOffice();
    ASSERT_TRUE(t);
    h->advance(1.0f);
    dm->tutorialTouchBlocked = 1;
    t->step = 1;
    // Setting step alone changes nothing on screen; this call starts the wait after which the step
    // is entered.
    t->changeCounter();
    h->advance(1.0f);
    EXPECT_FALSE(t->finger) << "entered while the sound options were open";
    // The captions still being there shows that the entry was held back whole, not just its
    // finger.
    EXPECT_EQ(t->guides.size(), 7u);
    dm->tutorialTouchBlocked = 0;
    h->advance(0.6f);
    EXPECT_TRUE(t->finger);
    EXPECT_TRUE(t->touchOpen);
}

TEST_F(TutorialTest, SoundsFollowTheEffectsSwitch) {
    dm->effectsOn = 0;
    TutorialLayer* t = enterOffice();
    ASSERT_TRUE(t);
    h->advance(1.0f);
    recorder->clearCalls();
    // The first tap is the one taken anywhere, the second is on the finger, so both kinds of click
    // are covered.
    tapOnward(*h, t);
    tapOnward(*h, t);
    EXPECT_EQ(t->step, 2);
    EXPECT_TRUE(recorder->playedEffects().empty());
}

TEST_F(TutorialTest, FingerBobsTenPointsEverySecond) {
    TutorialLayer* t = enterOffice();
    ASSERT_TRUE(t);
    h->advance(1.0f);
    h->tap({240, 160});
    ASSERT_TRUE(t->finger && officeLayer->questButton);
    const Sprite* quest = officeLayer->questButton;
    const float base = quest->getPositionY() + quest->getContentSize().height - 15 + 20;
    float low = t->finger->getPositionY(), high = low;
    std::vector<float> ys;
    // At 60 frames a second this is two whole bobs, which lets the last loop compare each frame of
    // the first second with the same moment of the next.
    for (int frame = 0; frame < 120; ++frame) {
        h->step();
        ys.push_back(t->finger->getPositionY());
        low = std::min(low, ys.back());
        high = std::max(high, ys.back());
    }
    EXPECT_NEAR(low, base, 0.01f);
    EXPECT_NEAR(high, base + 10, 0.01f);
    // Up for half a second, down for the other half, over and over.
    for (size_t i = 0; i + 60 < ys.size(); ++i) EXPECT_NEAR(ys[i + 60], ys[i], 0.01f) << i;
}

TEST_F(TutorialTest, HitBandsAreStrictOnEverySide) {
    RefPtr<Sprite> f = Sprite::create("finger.png");
    ASSERT_TRUE(f);
    // With the anchor at the corner, the box starts exactly at the position, so L and B are both
    // 100.
    f->setAnchorPoint({0, 0});
    f->setPosition(100, 100);
    const Rect box = f->boundingBox();
    const float L = box.origin.x, B = box.origin.y, W = box.size.width, H = box.size.height;
    struct Case {
        const char* what;
        Vec2 p;
        bool down;
        bool up;
    };
    const float mid = L + W / 2;
    // With B at 100 the down band runs from y 50 to 110, both ends excluded: 50 misses and 50.1
    // hits. Sideways, x 90 misses and 90.1 hits. The up band starts above the box's top and ends
    // 50 over it, again without its ends.
    const Case cases[] = {
        {"just under the tip", {mid, B - 1}, true, false},
        {"at the down band's lowest edge", {mid, B - 50}, false, false},
        {"inside the down band's lowest edge", {mid, B - 49.9f}, true, false},
        {"at 10 over the bottom", {mid, B + 10}, false, false},
        {"just under 10 over the bottom", {mid, B + 9.9f}, true, false},
        {"left margin edge", {L - 10, B - 1}, false, false},
        {"inside the left margin", {L - 9.9f, B - 1}, true, false},
        {"right margin edge", {L + W + 10, B - 1}, false, false},
        {"inside the right margin", {L + W + 9.9f, B - 1}, true, false},
        {"at the top edge", {mid, B + H}, false, false},
        {"just over the top", {mid, B + H + 0.1f}, false, true},
        {"at the up band's top edge", {mid, B + H + 50}, false, false},
        {"inside the up band's top edge", {mid, B + H + 49.9f}, false, true},
        {"on the finger itself", {mid, B + H / 2}, false, false},
        {"over the top, outside the side margin", {L + W + 10, B + H + 5}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both checks get the same point, with 10 as the side margin and 50 as the vertical one.
        // No case expects both to accept it.
        EXPECT_EQ(TutorialLayer::isTouchFinger(c.p, f.get(), 10, 50), c.down);
        EXPECT_EQ(TutorialLayer::isTouchFingerUP(c.p, f.get(), 10, 50), c.up);
    }
    EXPECT_FALSE(TutorialLayer::isTouchFinger({mid, B - 1}, nullptr, 10, 50));
}

TEST_F(TutorialTest, StepTablesChainEveryStageToItsEnd) {
    // Every step names a next step of its own stage, and following them from 0 reaches the
    // last step once, through every step of the table.
    const int lengths[] = {0, 14, 4, 3, 12, 4};
    for (int stage = kTutorialOffice; stage <= kTutorialShow; ++stage) {
        SCOPED_TRACE(stage);
        int visited = 0;
        int step = 0;
        while (const TutorialStep* s = tutorialStep(stage, step)) {
            ++visited;
            // A chain that loops back on itself would never end; this stops it, with room above
            // the longest table's 14 steps.
            ASSERT_LE(visited, 20);
            if (s->next == -1) break;
            step = s->next;
        }
        EXPECT_EQ(visited, lengths[stage]);
        EXPECT_EQ(tutorialStep(stage, step)->next, -1);
    }
    EXPECT_FALSE(tutorialStep(6, 0));
    // The office has 14 steps but none numbered 13, since step numbers are not row numbers: one of
    // its steps is 60.
    EXPECT_FALSE(tutorialStep(kTutorialOffice, 13));
}

// The model scout's first card may come after the step that points at it: until it is
// there the step shows no finger and takes no touch; the frame it appears in places the
// finger, and touches open half a second later.
TEST_F(TutorialTest, TheHireStepWaitsForTheModelListsFirstCard) {
    TutorialLayer* t = enterOffice();
    ASSERT_TRUE(t);
    h->advance(1.0f);
    // Jumps straight to the hire step without the taps that would have opened the scout, so the
    // step has no card to point at.
    t->step = 5;
    t->changeCounter();
    h->advance(1.0f);
    EXPECT_FALSE(t->finger);
    EXPECT_FALSE(t->touchOpen);
    EXPECT_FALSE(t->pointToTap());

    RefPtr<PopupLayer> scout = PopupLayer::create(12);
    ASSERT_TRUE(scout && scout->scrollList);
    ASSERT_TRUE(scout->scrollList->contentLayer->getChildByTag(0));
    // The list without its first card yet.
    RefPtr<Node> first(scout->scrollList->contentLayer->getChildByTag(0));
    // The RefPtr keeps the card alive while it has no parent, and passing false skips its cleanup,
    // so the same node can be put back later.
    first->removeFromParent(false);
    t->addChild(scout, 10);
    // No tap opened this popup, so the test must hand it to the tutorial itself; being a child is
    // not the same as being its current popup.
    t->popup = scout.get();
    h->advance(0.5f);
    EXPECT_FALSE(t->finger);
    scout->scrollList->contentLayer->addChild(first);
    h->step();
    ASSERT_TRUE(t->finger);
    const Rect p = scout->window->boundingBox();
    // The finger stands 20 left of the window's middle: a window from x 100, 200 wide, puts it at
    // 180.
    EXPECT_NEAR(t->finger->getPositionX(), p.origin.x + p.size.width / 2 - 20, 0.5f);
    EXPECT_FALSE(t->touchOpen);
    // The pause is counted from the card's arrival. Over a second has passed since the step was
    // set, yet touches are still closed here.
    h->advance(0.45f);
    EXPECT_FALSE(t->touchOpen);
    h->advance(0.1f);
    EXPECT_TRUE(t->touchOpen);
    EXPECT_TRUE(t->pointToTap());
}
