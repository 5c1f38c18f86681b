#pragma once

#include "engine/Action.h"
#include "engine/detail/TargetTable.h"

#include <cstdint>
#include <vector>

namespace engine {

class Node;

// Runs every node's actions, once per frame after the timers. An action added during a
// frame is first stepped in the next frame, so an action started at virtual time T ends at
// exactly T + duration. Stopping (also of the action being stepped) and removing a target
// are safe from inside action callbacks. Targets are not retained; a node removes its
// actions when it is cleaned up or destroyed. An action stopped early is not stop()ped (it
// does not jump to its end) but is let go of, so the same object can be run again.
//
// Targets are stepped in the order they first got an action (one that lost all its actions
// and gets new ones goes last). Work on one target costs what that target has, not what the
// whole stage has: leaving a scene of N busy nodes is linear in N.
class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    void addAction(RefPtr<Action> action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    [[nodiscard]] Action* getActionByTag(int tag, Node* target) const;
    [[nodiscard]] size_t numberOfRunningActionsInTarget(Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    // Marks the start of a frame (the director calls it first thing in mainLoop).
    void beginFrame();
    void update(float dt);

private:
    struct Entry;
    static void forgetTarget(Action* action);
    void collectGarbage();

    TargetTable<Node, Entry> m_table;
    uint64_t m_frame = 0;
};

} // namespace engine
