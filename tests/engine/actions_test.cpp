/*
 * Runs engine actions on nodes in a scene and reads the nodes back at chosen frames. A table of
 * one-second actions feeds a single loop that checks each one half-way, one frame before its end
 * and at its end. The other tests take up stepping by hand, sequences, reversal, repetition,
 * stopping, removal and frame animation. The fixture moves time in steps of a sixtieth of a
 * second, so 0.5 s is 30 frames and expected values can be worked out on paper. End values in the
 * table are compared exactly, while moving values get a tolerance for summed float steps.
 */
#include "scene_fixture.h"

#include "engine/Actions.h"
#include "engine/Node.h"

#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

class ActionsTest : public SceneFixture {
protected:
    // The scene holds its own reference, so the node lives on after the returned pointer goes out
    // of scope; the RemoveSelf test depends on that.
    RefPtr<Node> addNode() {
        auto n = Node::create();
        scene->addChild(n);
        return n;
    }
};

// One-second actions: the state half-way (30 frames) and exactly at the end (60 frames).
struct ActionCase {
    std::string name;
    // Runs before the action starts, so relative actions take the state set here as their starting
    // point.
    std::function<void(Node*)> setup;
    // A factory rather than a finished action, so nothing is created until its case is reached.
    std::function<RefPtr<Action>()> make;
    std::function<void(Node*)> mid;
    std::function<void(Node*)> end;
};

// A failure is reported at these lines rather than at the caller, so the loop's trace with the
// case name is what tells the cases apart.
void expectPos(Node* n, float x, float y, float tol) {
    EXPECT_NEAR(n->getPosition().x, x, tol);
    EXPECT_NEAR(n->getPosition().y, y, tol);
}

void noSetup(Node*) {}

std::vector<ActionCase> oneSecondCases() {
    // Being constexpr and passed by value, it can be used in the lambdas below without a capture,
    // which lets them stay capture-free.
    constexpr float tol = 0.05f;
    return {
        {"MoveTo", noSetup,
         [] {
             return MoveTo::create(1, {100, 50});
         },
         [](Node* n) { expectPos(n, 50, 25, tol); }, [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(100, 50)); }},
        {"MoveBy", [](Node* n) { n->setPosition(10, 10); },
         [] {
             return MoveBy::create(1, {100, -20});
         },
         [](Node* n) { expectPos(n, 60, 0, tol); }, [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(110, -10)); }},
        {"JumpBy", noSetup,
         [] {
             // A single hop peaks at half its time: the straight line is then at (50, 0) and the
             // hop adds its full height of 40.
             return JumpBy::create(1, {100, 0}, 40, 1);
         },
         [](Node* n) { expectPos(n, 50, 40, tol); }, [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(100, 0)); }},
        // Three hops: half-way is the top of the second hop.
        {"JumpTo", [](Node* n) { n->setPosition(0, 10); },
         [] {
             // From (0, 10) the straight line is at (100, 20) half-way, and the top of a hop adds
             // 20, giving y = 40.
             return JumpTo::create(1, {200, 30}, 20, 3);
         },
         [](Node* n) { expectPos(n, 100, 40, tol); }, [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(200, 30)); }},
        {"BezierBy", [](Node* n) { n->setPosition(10, 0); },
         [] {
             // Points are relative to the start. At t = 0.5 a cubic curve weighs its four points
             // 1/8, 3/8, 3/8, 1/8: x = 37.5 + 12.5 = 50 and y = 37.5 + 37.5 = 75, then the start
             // at x = 10 makes it (60, 75).
             return BezierBy::create(1, {{0, 100}, {100, 100}, {100, 0}});
         },
         [](Node* n) { expectPos(n, 60, 75, tol); }, [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(110, 0)); }},
        {"BezierTo", [](Node* n) { n->setPosition(10, 0); },
         [] {
             // The same curve as BezierBy with the start (10, 0) already added to each point, so
             // both cases expect the same numbers.
             return BezierTo::create(1, {{10, 100}, {110, 100}, {110, 0}});
         },
         [](Node* n) { expectPos(n, 60, 75, tol); }, [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(110, 0)); }},
        {"ScaleTo", noSetup, [] { return ScaleTo::create(1, 3); }, [](Node* n) { EXPECT_NEAR(n->getScale(), 2, 0.01); },
         [](Node* n) {
             // One factor given to ScaleTo has to reach both axes.
             EXPECT_EQ(n->getScaleX(), 3);
             EXPECT_EQ(n->getScaleY(), 3);
         }},
        {"ScaleBy", [](Node* n) { n->setScale(2); }, [] { return ScaleBy::create(1, 2, 0.5f); },
         [](Node* n) {
             // The factors multiply the scale the node had: x goes from 2 to 2 * 2 = 4 and y from
             // 2 to 2 * 0.5 = 1, so half-way they are 3 and 1.5.
             EXPECT_NEAR(n->getScaleX(), 3, 0.01);
             EXPECT_NEAR(n->getScaleY(), 1.5, 0.01);
         },
         [](Node* n) {
             EXPECT_EQ(n->getScaleX(), 4);
             EXPECT_EQ(n->getScaleY(), 1);
         }},
        // The short way round: 350 -> 370 rather than back through 180.
        {"RotateTo", [](Node* n) { n->setRotation(350); }, [] { return RotateTo::create(1, 10); },
         [](Node* n) { EXPECT_NEAR(n->getRotation(), 360, 0.2); }, [](Node* n) { EXPECT_EQ(n->getRotation(), 10); }},
        {"RotateBy", [](Node* n) { n->setRotation(10); }, [] { return RotateBy::create(1, 90); },
         [](Node* n) { EXPECT_NEAR(n->getRotation(), 55, 0.2); }, [](Node* n) { EXPECT_EQ(n->getRotation(), 100); }},
        {"FadeIn", [](Node* n) { n->setOpacity(200); }, [] { return FadeIn::create(1); },
         [](Node* n) { EXPECT_NEAR(n->getOpacity(), 128, 1); }, [](Node* n) { EXPECT_EQ(n->getOpacity(), 255); }},
        {"FadeOut", noSetup, [] { return FadeOut::create(1); }, [](Node* n) { EXPECT_NEAR(n->getOpacity(), 128, 1); },
         [](Node* n) { EXPECT_EQ(n->getOpacity(), 0); }},
        {"FadeTo", noSetup, [] { return FadeTo::create(1, 55); }, [](Node* n) { EXPECT_NEAR(n->getOpacity(), 155, 1); },
         [](Node* n) { EXPECT_EQ(n->getOpacity(), 55); }},
        {"TintTo", noSetup, [] { return TintTo::create(1, 0, 100, 200); },
         [](Node* n) {
             // Starting from white, the exact midpoints are 127.5, 177.5 and 227.5; a tolerance of
             // 1 accepts rounding either way.
             EXPECT_NEAR(n->getColor().r, 128, 1);
             EXPECT_NEAR(n->getColor().g, 178, 1);
             EXPECT_NEAR(n->getColor().b, 228, 1);
         },
         [](Node* n) {
             EXPECT_EQ(n->getColor(), (Color3B{0, 100, 200}));
         }},
        {"TintBy",
         [](Node* n) {
             n->setColor({100, 100, 100});
         },
         [] { return TintBy::create(1, -100, 50, 155); },
         [](Node* n) {
             // The amounts are signed and added to the start: 100 - 100 = 0, 100 + 50 = 150 and
             // 100 + 155 = 255, so the end touches both limits of a channel without passing them.
             EXPECT_NEAR(n->getColor().r, 50, 1);
             EXPECT_NEAR(n->getColor().g, 125, 1);
             EXPECT_NEAR(n->getColor().b, 178, 1);
         },
         [](Node* n) {
             EXPECT_EQ(n->getColor(), (Color3B{0, 150, 255}));
         }},
        {"DelayTime", [](Node* n) { n->setPosition(5, 5); }, [] { return DelayTime::create(1); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(5, 5)); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(5, 5)); }},
        {"Repeat", noSetup,
         [] {
             // Four rounds of 0.25 s fill the second. Each round starts where the last one ended,
             // so two rounds give 20 at half-way and four give 40.
             return Repeat::create(MoveBy::create(0.25f, {10, 0}), 4);
         },
         [](Node* n) { expectPos(n, 20, 0, tol); }, [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(40, 0)); }},
        {"EaseIn", noSetup,
         [] {
             // Ease-in raises progress to the rate: 0.5^3 = 0.125, hence 12.5 of 100.
             return EaseIn::create(MoveBy::create(1, {100, 0}), 3);
         },
         [](Node* n) { expectPos(n, 12.5f, 0, tol); }, [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(100, 0)); }},
        {"EaseOut", noSetup,
         [] {
             // Ease-out raises progress to one over the rate: 0.5^(1/2) = 0.7071, hence 70.71 of
             // 100.
             return EaseOut::create(MoveBy::create(1, {100, 0}), 2);
         },
         [](Node* n) { expectPos(n, 70.71f, 0, tol); }, [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(100, 0)); }},
        {"Spawn", noSetup,
         [] {
             // The parts run side by side and the longest sets the duration. The fade is over at
             // 0.5 s, which is why opacity is compared exactly with 0 at the midpoint.
             return Spawn::create({MoveBy::create(1, {100, 0}), FadeOut::create(0.5f)});
         },
         [](Node* n) {
             expectPos(n, 50, 0, tol);
             EXPECT_EQ(n->getOpacity(), 0);
         },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(100, 0)); }},
        {"Sequence", noSetup,
         [] {
             // At 0.5 s the first part is complete (x = 40) and the second has had 0.25 of its
             // 0.75 s, a third of 30, so y = 10.
             return Sequence::create({MoveBy::create(0.25f, {40, 0}), MoveBy::create(0.75f, {0, 30})});
         },
         [](Node* n) { expectPos(n, 40, 10, tol); }, [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(40, 30)); }},
    };
}

TEST_F(ActionsTest, EachActionHalfWayAndExactlyAtItsEnd) {
    for (const ActionCase& c : oneSecondCases()) {
        SCOPED_TRACE(c.name);
        auto node = addNode();
        c.setup(node);
        node->runAction(c.make());
        frames(30);
        c.mid(node);
        // This makes 59 frames. The action must still be running here and be gone after the 60th,
        // so ending a frame early fails as well as ending a frame late.
        frames(29);
        EXPECT_EQ(node->numberOfRunningActions(), 1u) << "finished a frame early";
        frames(1);
        EXPECT_EQ(node->numberOfRunningActions(), 0u);
        c.end(node);
        // Leaves the scene without this case's node before the next one is added.
        node->removeFromParent();
    }
}

TEST_F(ActionsTest, StepHandsBackTheUnusedTime) {
    auto node = addNode();
    auto move = MoveBy::create(0.5f, {10, 0});
    // Stepped by hand instead of through runAction, so the return value of step can be seen.
    move->startWithTarget(node);
    EXPECT_FLOAT_EQ(move->step(0.3f), 0);
    // 0.3 + 0.3 is 0.1 more than the 0.5 s duration; that surplus is what a following part could
    // use. The first step returned 0 because the action had used all its time.
    EXPECT_FLOAT_EQ(move->step(0.3f), 0.1f);
    EXPECT_TRUE(move->isDone());
    EXPECT_EQ(node->getPosition(), Vec2(10, 0));
}

TEST_F(ActionsTest, APartStartsAtExactlyZeroWhenAFrameEndsAHairFromItsStart) {
    // Frame times are exact only to a few microseconds either side of a boundary; a steep
    // ease must not turn that into a jump, or a power of a negative progress into NaN.
    for (float hair : {-5e-6f, 0.0f, 5e-6f}) {
        SCOPED_TRACE(hair);
        auto node = addNode();
        auto seq =
            Sequence::create({MoveBy::create(0.1f, {10, 0}), EaseIn::create(MoveBy::create(0.2f, {0, -20}), 1.0f / 3)});
        seq->startWithTarget(node);
        // With 5e-6 s left over, the second part's progress would be 2.5e-5, and its cube root of
        // about 0.03 would already move the node more than half a unit down. The exact comparison
        // fails unless such a sliver counts as zero.
        seq->step(0.1f + hair);
        EXPECT_EQ(node->getPosition(), Vec2(10, 0));
        // Rate 0.2 in an ease-out means the power 5, which is steep at the end of a round:
        // stopping 5e-6 s short would leave y about 0.0025 below 10. The round has to count as
        // finished for the exact comparison to hold.
        auto rounds = Repeat::create(EaseOut::create(MoveBy::create(0.1f, {0, 10}), 0.2f), 3);
        rounds->startWithTarget(node);
        rounds->step(0.1f + hair);
        EXPECT_EQ(node->getPosition(), Vec2(10, 10));
    }
}

TEST_F(ActionsTest, InstantActionsInASequenceRunAtTheirMoment) {
    auto node = addNode();
    node->setOpacity(0);
    node->setVisible(false);
    // Each entry pairs a label with the frame on which the callback ran, so order and timing are
    // checked together.
    std::vector<std::pair<std::string, uint64_t>> events;
    node->runAction(Sequence::create({
        DelayTime::create(0.5f),
        Show::create(),
        FadeIn::create(0.25f),
        CallFunc::create([&] { events.emplace_back("faded", frame()); }),
        MoveBy::create(1, {10, 0}),
        CallFuncN::create([&](Node* n) { events.emplace_back(n == node.get() ? "moved" : "wrong node", frame()); }),
        Hide::create(),
    }));
    // Show sits behind a 0.5 s delay, so the node stays hidden through frame 29 and appears on
    // frame 30.
    frames(29);
    EXPECT_FALSE(node->isVisible());
    frames(1);
    EXPECT_TRUE(node->isVisible());
    advance(2);
    using E = std::pair<std::string, uint64_t>;
    // Instant actions take up no frames: 30 for the delay plus 15 for the fade is 45, and 60 more
    // for the move is 105.
    EXPECT_EQ(events, (std::vector<E>{{"faded", 45}, {"moved", 105}}));
    EXPECT_EQ(node->getOpacity(), 255);
    EXPECT_FALSE(node->isVisible());
}

TEST_F(ActionsTest, ReverseUndoesAndEasesWithTheReciprocalRate) {
    // A tab's rise and the way it comes back down.
    auto rise = Sequence::create(
        {EaseIn::create(MoveBy::create(0.2f, {0, 20}), 3), EaseIn::create(MoveBy::create(0.1f, {0, -10}), 1)});
    auto tab = addNode();
    tab->setPosition(100, 100);
    // Reversing a sequence turns its order round as well as each part, so the 0.1 s move of -10
    // comes first, as +10, and the 0.2 s rise follows as a fall of 20.
    tab->runAction(rise->reverse());
    advance(0.1f);
    EXPECT_NEAR(tab->getPositionY(), 110, 0.01);
    advance(0.1f);
    // Eased in with rate 1/3: 20 * (0.5)^(1/3) of the way down after half its time.
    EXPECT_NEAR(tab->getPositionY(), 110 - 20 * std::cbrt(0.5f), 0.05);
    advance(0.1f);
    // 100 + 10 - 20 = 90, the opposite of the net rise of 10.
    EXPECT_EQ(tab->getPosition(), Vec2(100, 90));

    // Reversing a relative action lands back on the start; absolute ones have no reverse.
    auto node = addNode();
    node->setPosition(30, 40);
    auto there = JumpBy::create(0.5f, {50, -20}, 10, 2);
    node->runAction(Sequence::create({there, there->reverse(), RotateBy::create(0.5f, 45)->reverse()}));
    advance(1.5f);
    EXPECT_EQ(node->getPosition(), Vec2(30, 40));
    EXPECT_EQ(node->getRotation(), -45);
    EXPECT_EQ(MoveTo::create(1, {0, 0})->reverse(), nullptr);
}

TEST_F(ActionsTest, RepeatForeverCarriesLeftoverTimeIntoTheNextRound) {
    auto node = addNode();
    node->runAction(RepeatForever::create(RotateBy::create(0.5f, 90)));
    advance(2);
    EXPECT_FLOAT_EQ(node->getRotation(), 360);
    // Calls the main loop directly to get frames longer than the fixture's. The two make 0.55 s,
    // one round of 0.5 s plus 0.05 s, and 0.05 / 0.5 * 90 = 9 degrees. Dropping the leftover at
    // the round's end would lose those 9.
    director->mainLoop(0.3f); // more than half a round in one frame... ends 0.05 s past the round
    director->mainLoop(0.25f);
    EXPECT_NEAR(node->getRotation(), 360 + 90 + 9, 0.01);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
}

TEST_F(ActionsTest, StoppingActions) {
    auto node = addNode();
    auto tagged = MoveBy::create(1, {100, 0});
    tagged->setTag(7);
    node->runAction(tagged);
    node->runAction(FadeOut::create(1));
    EXPECT_EQ(node->getActionByTag(7), tagged.get());
    frames(30);
    node->stopActionByTag(7);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    frames(30);
    // Stopping leaves the node where it was, neither back at 0 nor moved on to 100. The untagged
    // fade is not touched and reaches 0.
    EXPECT_NEAR(node->getPositionX(), 50, 0.05);
    EXPECT_EQ(node->getOpacity(), 0);

    node->runAction(MoveBy::create(1, {100, 0}));
    node->runAction(RotateBy::create(1, 100));
    frames(10);
    node->stopAllActions();
    const Vec2 stoppedAt = node->getPosition();
    frames(60);
    EXPECT_EQ(node->getPosition(), stoppedAt);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, AKeptActionRunsAgainAfterBeingStoppedButNotTwiceAtOnce) {
    auto node = addNode();
    auto other = addNode();
    // This reference keeps the action alive between runs, when no node holds it.
    RefPtr<FiniteTimeAction> zoom = ScaleTo::create(0.5f, 2);
    node->runAction(zoom);
    // The action is returned even though it is refused, so the return value does not tell whether
    // it started; the count of running actions does.
    EXPECT_EQ(other->runAction(zoom), zoom.get());
    EXPECT_EQ(other->numberOfRunningActions(), 0u) << "one node at a time";
    frames(10);
    node->stopAllActions();
    node->setScale(1);
    node->runAction(zoom); // starts afresh from the scale the node has now
    frames(15);
    // 15 of 30 frames from scale 1 towards 2 gives 1.5. Starting from the scale captured in the
    // first run would not be noticed had the scale not been set back to 1 above.
    EXPECT_NEAR(node->getScale(), 1.5f, 0.01);
    zoom->setTag(3);
    // Stopping by tag must release the action too, or the next runAction on the other node would
    // be refused.
    node->stopActionByTag(3);
    other->runAction(zoom);
    frames(30);
    EXPECT_EQ(other->getScale(), 2);
    EXPECT_NEAR(node->getScale(), 1.5f, 0.01);
    node->runAction(zoom); // finished: free again
    frames(30);
    EXPECT_EQ(node->getScale(), 2);
}

TEST_F(ActionsTest, RemovedNodesStopAndNodesOffStagePause) {
    auto node = addNode();
    node->runAction(MoveBy::create(1, {60, 0}));
    frames(30);
    // Passing false keeps the actions. The 30 frames spent off stage do not count, so the
    // remaining half is still to run once the node is back.
    node->removeFromParent(false);
    frames(30);
    EXPECT_NEAR(node->getPositionX(), 30, 0.05) << "off stage, the action waits";
    scene->addChild(node);
    frames(30);
    EXPECT_EQ(node->getPositionX(), 60);

    node->runAction(MoveBy::create(1, {60, 0}));
    frames(10);
    // Passing true drops the actions, so adding the node again resumes nothing. It stays at 60
    // plus the 10 frames run at one unit each, 70.
    node->removeFromParent(true);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    scene->addChild(node);
    frames(60);
    EXPECT_NEAR(node->getPositionX(), 70, 0.05);
}

TEST_F(ActionsTest, RemoveSelfMayDestroyTheNodeMidSequence) {
    int after = 0;
    {
        // Held only inside this block, so afterwards the scene has the last outside reference and
        // RemoveSelf gives it up while the sequence is still being stepped.
        auto node = addNode();
        node->runAction(
            Sequence::create({DelayTime::create(0.5f), RemoveSelf::create(), CallFunc::create([&] { ++after; })}));
    }
    frames(29);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    frames(1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    // The callback behind RemoveSelf has to run in the same frame, although the node has left the
    // scene.
    EXPECT_EQ(after, 1);
    // Further frames would touch any entry still kept for the removed node.
    frames(10);
}

TEST_F(ActionsTest, ActionsStartedDuringAFrameEndExactlyOneDurationLater) {
    auto node = addNode();
    uint64_t startedAt = 0, endedAt = 0;
    node->scheduleOnce(
        [&](float) {
            startedAt = frame();
            // Started in the middle of frame 15, the action must not be given that frame's time as
            // well, or it would end on frame 44 instead of 15 + 30 = 45.
            node->runAction(
                Sequence::create({MoveBy::create(0.5f, {10, 0}), CallFunc::create([&] { endedAt = frame(); })}));
        },
        "start", 0.25f);
    advance(2);
    EXPECT_EQ(startedAt, 15u);
    EXPECT_EQ(endedAt, 45u);
}

TEST_F(ActionsTest, LongActionsStillEndOnTheirFrame) {
    // Twenty seconds of float 1/60 steps add up to a little less than 20.
    auto node = addNode();
    node->runAction(MoveBy::create(20, {100, 0}));
    uint64_t calledAt = 0;
    node->runAction(Sequence::create({DelayTime::create(60), CallFunc::create([&] { calledAt = frame(); })}));
    // One frame short of 20 s, both actions must still run; the 1200th frame has to finish the
    // move despite the rounding in the sum.
    frames(1199);
    EXPECT_EQ(node->numberOfRunningActions(), 2u);
    frames(1);
    EXPECT_EQ(node->getPosition(), Vec2(100, 0));
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    frames(2400);
    // 60 s at 60 frames a second, reached by 1199 + 1 + 2400 frames.
    EXPECT_EQ(calledAt, 3600u);
}

// Records the frames an animation shows, as a sprite would.
class FrameRecorder : public Node {
public:
    void setDisplayFrame(const DisplayFrame& f) override {
        // The x of the rectangle serves as the frame's identity, since the test gives each frame
        // its own x.
        shown.push_back(f.rect.origin.x);
        current = f;
    }
    DisplayFrame getDisplayFrame() const override { return current; }
    std::vector<float> shown;
    // No animation frame has x = -1, so seeing it again proves that the original was put back.
    DisplayFrame current{nullptr, {-1, 0, 1, 1}};
};

TEST_F(ActionsTest, AnimateShowsEachFrameForItsDelayAndCanRestore) {
    auto sprite = makeRef<FrameRecorder>();
    scene->addChild(sprite);
    auto animation = Animation::create();
    for (int i = 0; i < 3; ++i) {
        animation->addFrame(nullptr, {float(i), 0, 1, 1});
    }
    animation->setDelayPerUnit(0.1f);
    animation->setLoops(2);
    animation->setRestoreOriginalFrame(true);
    auto animate = Animate::create(animation);
    // Three frames of 0.1 s, shown in two loops.
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.6f);
    sprite->runAction(animate);
    // Samples fall in the middle of a frame's time (0.05, 0.15 and 0.25 s), away from the
    // boundaries where rounding could pick the neighbour.
    advance(0.05f);
    EXPECT_EQ(sprite->current.rect.origin.x, 0);
    advance(0.1f);
    EXPECT_EQ(sprite->current.rect.origin.x, 1);
    advance(0.1f);
    EXPECT_EQ(sprite->current.rect.origin.x, 2);
    advance(0.35f);
    // An exact list also demands one call per change: setting the same frame again on each tick
    // would show up as repeats. The last entry is the restored original.
    EXPECT_EQ(sprite->shown, (std::vector<float>{0, 1, 2, 0, 1, 2, -1}));
    EXPECT_EQ(sprite->current.rect.origin.x, -1);
}

} // namespace
