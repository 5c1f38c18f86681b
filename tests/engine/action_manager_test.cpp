#include "scene_fixture.h"

#include "engine/Actions.h"
#include "engine/Node.h"

#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Never ends; writes its name into the log at every step and may act on the stage then.
class Probe : public Action {
public:
    Probe(std::string* log, char name, std::function<void()> onStep = {})
        : m_log(log), m_name(name), m_onStep(std::move(onStep)) {}
    [[nodiscard]] bool isDone() const override { return false; }
    float step(float) override {
        m_log->push_back(m_name);
        if (m_onStep) {
            m_onStep();
        }
        return 0;
    }

private:
    std::string* m_log;
    char m_name;
    std::function<void()> m_onStep;
};

class ActionManagerTest : public LoggingSceneFixture {
protected:
    // Nodes on the stage, each with a probe named after its place in `names`.
    std::vector<RefPtr<Node>> probedNodes(const std::string& names) {
        return nodesOnStage(names, [this](Node* n, char name) { n->runAction(makeRef<Probe>(&log, name)); });
    }
};

// The dead entries that removals leave behind are swept out once they are half of the
// list; neither they nor the sweep may change who steps when.
TEST_F(ActionManagerTest, TargetsStepInTheOrderTheyFirstGotAnActionThroughRemovalsAndSweeps) {
    auto n = probedNodes("01234567");
    EXPECT_EQ(oneFrame(), "01234567");

    n[2]->pauseSchedulerAndActions();
    n[1]->stopAllActions();
    n[3]->stopAllActions();
    EXPECT_EQ(oneFrame(), "04567");

    n[5]->stopAllActions();
    n[6]->removeFromParent(true); // half the entries are dead now
    n[6] = nullptr;
    EXPECT_EQ(oneFrame(), "047");

    n[2]->resumeSchedulerAndActions();
    EXPECT_EQ(oneFrame(), "0247") << "a paused node keeps its place";

    n[1]->runAction(makeRef<Probe>(&log, 'a'));
    n[4]->runAction(makeRef<Probe>(&log, 'b'));
    EXPECT_EQ(oneFrame(), "024b7a") << "a node that lost its actions comes back last; a live one keeps its place";
}

TEST_F(ActionManagerTest, RemovalsFromInsideAStepTakeEffectAtOnce) {
    std::vector<RefPtr<Node>> n = probedNodes("a");
    std::vector<RefPtr<Node>> rest;
    Node* d = nullptr;
    auto b = Node::create();
    scene->addChild(b);
    bool acted = false;
    b->runAction(makeRef<Probe>(&log, 'b', [&] {
        if (acted) {
            return;
        }
        acted = true;
        n[0]->stopAllActions(); // already stepped in this frame
        rest[0]->stopAllActions();
        d->removeFromParent(true); // destroyed here, before its turn
        for (size_t i = 2; i < 10; ++i) {
            rest[i]->stopAllActions(); // most of the list dies: swept after the frame
        }
        rest[0]->runAction(makeRef<Probe>(&log, 'C'));
    }));
    rest = probedNodes("cd0123456789");
    Node* c = rest[0].get();
    d = rest[1].get();
    rest[1] = nullptr; // the scene holds the last reference to d
    EXPECT_EQ(oneFrame(), "ab89");
    EXPECT_EQ(scene->getChildrenCount(), 13u) << "d is gone";
    EXPECT_EQ(oneFrame(), "b89C") << "an action started in a step waits for the next frame, behind the others";
    EXPECT_EQ(oneFrame(), "b89C");
    EXPECT_EQ(c->numberOfRunningActions(), 1u);
}

TEST_F(ActionManagerTest, StoppingAnActionOrATagTouchesThatActionOnly) {
    auto x = Node::create();
    auto y = Node::create();
    scene->addChild(x);
    scene->addChild(y);
    auto first = MoveBy::create(1, {60, 0});
    auto second = RotateBy::create(1, 60);
    auto onY = MoveBy::create(1, {0, 60});
    for (Action* a :
         {static_cast<Action*>(first.get()), static_cast<Action*>(second.get()), static_cast<Action*>(onY.get())}) {
        a->setTag(5);
    }
    x->runAction(first);
    x->runAction(second);
    y->runAction(onY);
    frames(30);

    x->stopActionByTag(5);
    EXPECT_EQ(x->getActionByTag(5), second.get()) << "the first of the tag only";
    EXPECT_EQ(y->getActionByTag(5), onY.get());
    y->stopAction(second.get()); // found wherever it runs
    EXPECT_EQ(x->numberOfRunningActions(), 0u);
    EXPECT_EQ(y->numberOfRunningActions(), 1u);
    frames(30);
    EXPECT_NEAR(x->getPositionX(), 30, 0.05);
    EXPECT_NEAR(x->getRotation(), 30, 0.05);
    EXPECT_EQ(y->getPositionY(), 60);

    x->stopAction(onY.get()); // finished on y: nothing left to stop
    x->runAction(onY);
    EXPECT_EQ(x->numberOfRunningActions(), 1u);
    frames(60);
    EXPECT_NEAR(x->getPositionY(), 60, 0.05);
}

} // namespace
