#include "engine/ActionManager.h"

#include "engine/Log.h"
#include "engine/Node.h"

#include <algorithm>

namespace engine {

namespace {
struct Record {
    RefPtr<Action> action;
    uint64_t frameAdded = 0;
    bool dead = false;
};
} // namespace

// Stopped before its end: the action no longer belongs to its node, so the same object may
// be run again (a scene that keeps its zoom action and restarts it after stopping all).
void ActionManager::forgetTarget(Action* action) { action->m_target = nullptr; }

struct ActionManager::Entry {
    Node* target = nullptr;
    bool paused = false;
    // Off the lookup: nothing more is stepped or added here; swept out of the order later.
    bool dead = false;
    // Listed among the table's dirty entries.
    bool dirty = false;
    std::vector<Record> actions;
};

ActionManager::ActionManager() = default;
ActionManager::~ActionManager() = default;

void ActionManager::addAction(RefPtr<Action> action, Node* target, bool paused) {
    if (!action || !target) {
        return;
    }
    if (action->getTarget() && !action->isDone()) {
        log("runAction: the action already runs on another node; ignored");
        return;
    }
    Entry& e = m_table.findOrAdd(target, paused);
    Action* raw = action.get();
    e.actions.push_back({std::move(action), m_frame, false});
    raw->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    if (!action) {
        return;
    }
    // A running action knows its node (the original one, should something have stop()ped it
    // by hand), so only that node's list is searched.
    for (Node* target : {action->getTarget(), action->getOriginalTarget()}) {
        Entry* e = target ? m_table.find(target) : nullptr;
        if (!e) {
            continue;
        }
        for (Record& r : e->actions) {
            if (!r.dead && r.action.get() == action) {
                r.dead = true;
                forgetTarget(action);
                m_table.markDirty(e);
                collectGarbage();
                return;
            }
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Entry* e = m_table.find(target);
    if (!e) {
        return;
    }
    for (Record& r : e->actions) {
        if (!r.dead && r.action->getTag() == tag) {
            r.dead = true;
            forgetTarget(r.action.get());
            m_table.markDirty(e);
            break;
        }
    }
    collectGarbage();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Entry* e = m_table.find(target);
    if (!e) {
        return;
    }
    for (Record& r : e->actions) {
        if (!r.dead) { // a finished one may already run again elsewhere
            r.dead = true;
            forgetTarget(r.action.get());
        }
    }
    m_table.retire(e);
    collectGarbage();
}

void ActionManager::removeAllActions() {
    m_table.retireAll([](Entry& e) {
        for (Record& r : e.actions) {
            if (!r.dead) {
                r.dead = true;
                forgetTarget(r.action.get());
            }
        }
    });
    collectGarbage();
}

Action* ActionManager::getActionByTag(int tag, Node* target) const {
    Entry* e = m_table.find(target);
    if (!e) {
        return nullptr;
    }
    for (const Record& r : e->actions) {
        if (!r.dead && r.action->getTag() == tag) {
            return r.action.get();
        }
    }
    return nullptr;
}

size_t ActionManager::numberOfRunningActionsInTarget(Node* target) const {
    Entry* e = m_table.find(target);
    if (!e) {
        return 0;
    }
    return static_cast<size_t>(
        std::count_if(e->actions.begin(), e->actions.end(), [](const Record& r) { return !r.dead; }));
}

void ActionManager::pauseTarget(Node* target) {
    if (Entry* e = m_table.find(target)) {
        e->paused = true;
    }
}

void ActionManager::resumeTarget(Node* target) {
    if (Entry* e = m_table.find(target)) {
        e->paused = false;
    }
}

void ActionManager::beginFrame() { ++m_frame; }

void ActionManager::update(float dt) {
    m_table.beginStep();
    // Targets that get their first action meanwhile sit at the end and wait for the next frame.
    const size_t entryCount = m_table.size();
    for (size_t i = 0; i < entryCount; ++i) {
        Entry* e = m_table.at(i);
        if (e->dead || e->paused) {
            continue;
        }
        // An action may remove its own node (RemoveSelf, a call-back); both stay alive
        // until the step returns.
        RefPtr<Node> keepTarget(e->target);
        for (size_t j = 0; j < e->actions.size() && !e->dead && !e->paused; ++j) {
            if (e->actions[j].dead || e->actions[j].frameAdded == m_frame) {
                continue;
            }
            RefPtr<Action> action = e->actions[j].action;
            action->step(dt);
            if (!e->dead && !e->actions[j].dead && action->isDone()) {
                e->actions[j].dead = true;
                m_table.markDirty(e);
                action->stop();
            }
        }
    }
    m_table.endStep();
    collectGarbage();
}

void ActionManager::collectGarbage() {
    // Released after the lists are consistent: an action's destructor may release the last
    // reference to a node, whose destructor comes back here.
    std::vector<RefPtr<Action>> released;
    m_table.collect(
        [&released](Entry& e) {
            for (Record& r : e.actions) {
                if (r.dead) released.push_back(std::move(r.action));
            }
            std::erase_if(e.actions, [](const Record& r) { return r.dead; });
            return !e.actions.empty();
        },
        [&released](bool) { released.clear(); });
}

} // namespace engine
