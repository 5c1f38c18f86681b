/*
 * Checks the order in which the scheduler visits nodes and what follows when their timers are
 * dropped, between frames or in the middle of one. Two tests log one character per timer call and
 * compare whole frames as strings; the nodes keep their state between frames, so each expected
 * string depends on the steps before it. The last test watches a destructor instead of the log.
 */
#include "scene_fixture.h"

#include "engine/Node.h"
#include "engine/Scheduler.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

class SchedulerTargetsTest : public LoggingSceneFixture {
protected:
    // Nodes on the stage, each with an every-frame timer logging its place in `names`.
    std::vector<RefPtr<Node>> tickingNodes(const std::string& names) {
        return nodesOnStage(
            names, [this](Node* n, char name) { n->schedule([this, name](float) { log.push_back(name); }, "tick"); });
    }
};

// Reports its own destruction through a flag it doesn't own, so the flag must outlive the node.
class Tracked : public Node {
public:
    explicit Tracked(bool* destroyed) : m_destroyed(destroyed) {}
    ~Tracked() override { *m_destroyed = true; }

private:
    bool* m_destroyed;
};

TEST_F(SchedulerTargetsTest, TimersFireInTheOrderTargetsWereFirstScheduledThroughRemovalsAndSweeps) {
    auto n = tickingNodes("01234567");
    EXPECT_EQ(oneFrame(), "01234567");

    n[2]->pauseSchedulerAndActions();
    n[1]->unscheduleAllSelectors();
    n[3]->unschedule("tick");
    EXPECT_EQ(oneFrame(), "04567");

    n[5]->unscheduleAllSelectors();
    n[6]->removeFromParent(true); // half the entries are dead now
    n[6] = nullptr;
    EXPECT_EQ(oneFrame(), "047");

    n[2]->resumeSchedulerAndActions();
    EXPECT_EQ(oneFrame(), "0247") << "a paused node keeps its place";

    // Node 1 had no timers left, so its new one puts it behind 7; node 4 still has "tick", so "b"
    // follows its "4".
    n[1]->schedule([this](float) { log.push_back('a'); }, "again");
    n[4]->schedule([this](float) { log.push_back('b'); }, "more");
    EXPECT_EQ(oneFrame(), "024b7a") << "a node that lost its timers comes back last; a live one keeps its place";
}

TEST_F(SchedulerTargetsTest, UnschedulingFromATimerStopsLaterTargetsInTheSameFrame) {
    auto n = tickingNodes("abcdefgh");
    bool acted = false;
    // A second timer on node b, after its "tick": "a" and "b" are already logged when it runs.
    n[1]->schedule(
        [&](float) {
            if (acted) {
                return;
            }
            acted = true;
            n[0]->unscheduleAllSelectors();
            for (size_t i = 2; i < 7; ++i) {
                n[i]->unscheduleAllSelectors(); // most of the list dies: swept after the frame
            }
            // Node c joins again behind h and first fires in the next frame, hence "abh" and then
            // "bhC".
            n[2]->schedule([this](float) { log.push_back('C'); }, "tick");
        },
        "act");
    EXPECT_EQ(oneFrame(), "abh");
    EXPECT_EQ(oneFrame(), "bhC");
}

// Dropping what a target scheduled may release the last reference to another node, whose
// clean-up comes back into the scheduler while the first is being taken apart.
TEST_F(SchedulerTargetsTest, AnUpdateHoldingTheLastReferenceToANodeIsDroppedSafely) {
    Scheduler* scheduler = director->getScheduler();
    for (bool all : {true, false}) {
        SCOPED_TRACE(all ? "unschedule all" : "unschedule the update");
        bool destroyed = false;
        auto holder = Node::create();
        scene->addChild(holder);
        holder->schedule([](float) {}, "blink", 0.1f);
        {
            // Never added to the scene: once this block ends, the update's closure holds the only
            // reference.
            auto held = makeRef<Tracked>(&destroyed);
            held->schedule([](float) {}, "own", 0.1f);
            scheduler->scheduleUpdate([held](float) {}, holder.get());
        }
        frames(2);
        if (all) {
            holder->unscheduleAllSelectors();
        } else {
            holder->unscheduleUpdate();
        }
        EXPECT_TRUE(destroyed);
        // Dropping only the update must leave the holder's other timer in place.
        EXPECT_EQ(holder->isScheduled("blink"), !all);
        frames(2);
        holder->removeFromParent(true);
    }
}

} // namespace
