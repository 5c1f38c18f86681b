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
    bool dead = false;
    std::vector<Record> actions;
};

ActionManager::ActionManager() = default;
ActionManager::~ActionManager() = default;

ActionManager::Entry* ActionManager::findEntry(Node* target) const {
    auto it = m_byTarget.find(target);
    return it == m_byTarget.end() ? nullptr : it->second;
}

void ActionManager::addAction(RefPtr<Action> action, Node* target, bool paused) {
    if (!action || !target) {
        return;
    }
    if (action->getTarget() && !action->isDone()) {
        log("runAction: the action already runs on another node; ignored");
        return;
    }
    Entry* e = findEntry(target);
    if (!e) {
        auto entry = std::make_unique<Entry>();
        entry->target = target;
        entry->paused = paused;
        e = entry.get();
        m_entries.push_back(std::move(entry));
        m_byTarget[target] = e;
    }
    Action* raw = action.get();
    e->actions.push_back({std::move(action), m_frame, false});
    raw->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    if (!action) {
        return;
    }
    for (auto& e : m_entries) {
        for (Record& r : e->actions) {
            if (!r.dead && r.action.get() == action) {
                r.dead = true;
                forgetTarget(action);
                m_garbage = true;
                collectGarbage();
                return;
            }
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Entry* e = findEntry(target);
    if (!e) {
        return;
    }
    for (Record& r : e->actions) {
        if (!r.dead && r.action->getTag() == tag) {
            r.dead = true;
            forgetTarget(r.action.get());
            m_garbage = true;
            break;
        }
    }
    collectGarbage();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Entry* e = findEntry(target);
    if (!e) {
        return;
    }
    e->dead = true;
    for (Record& r : e->actions) {
        if (!r.dead) { // a finished one may already run again elsewhere
            r.dead = true;
            forgetTarget(r.action.get());
        }
    }
    m_byTarget.erase(target);
    m_garbage = true;
    collectGarbage();
}

void ActionManager::removeAllActions() {
    for (auto& e : m_entries) {
        e->dead = true;
        for (Record& r : e->actions) {
            if (!r.dead) {
                r.dead = true;
                forgetTarget(r.action.get());
            }
        }
    }
    m_byTarget.clear();
    m_garbage = true;
    collectGarbage();
}

Action* ActionManager::getActionByTag(int tag, Node* target) const {
    Entry* e = findEntry(target);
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
    Entry* e = findEntry(target);
    if (!e) {
        return 0;
    }
    return static_cast<size_t>(std::count_if(e->actions.begin(), e->actions.end(), [](const Record& r) { return !r.dead; }));
}

void ActionManager::pauseTarget(Node* target) {
    if (Entry* e = findEntry(target)) {
        e->paused = true;
    }
}

void ActionManager::resumeTarget(Node* target) {
    if (Entry* e = findEntry(target)) {
        e->paused = false;
    }
}

void ActionManager::beginFrame() { ++m_frame; }

void ActionManager::update(float dt) {
    ++m_updateDepth;
    const size_t entryCount = m_entries.size();
    for (size_t i = 0; i < entryCount; ++i) {
        Entry* e = m_entries[i].get();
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
                m_garbage = true;
                action->stop();
            }
        }
    }
    --m_updateDepth;
    collectGarbage();
}

void ActionManager::collectGarbage() {
    if (m_updateDepth > 0 || !m_garbage) {
        return;
    }
    m_garbage = false;
    // Released after the lists are consistent: an action's destructor may release the last
    // reference to a node, whose destructor comes back here.
    std::vector<RefPtr<Action>> released;
    for (auto& e : m_entries) {
        for (Record& r : e->actions) {
            if (r.dead) {
                released.push_back(std::move(r.action));
            }
        }
        std::erase_if(e->actions, [](const Record& r) { return r.dead; });
    }
    std::erase_if(m_entries, [this](const std::unique_ptr<Entry>& e) {
        if (e->dead) {
            return true;
        }
        if (e->actions.empty()) {
            m_byTarget.erase(e->target);
            return true;
        }
        return false;
    });
    ++m_updateDepth;
    released.clear();
    --m_updateDepth;
    if (m_garbage) {
        collectGarbage();
    }
}

} // namespace engine
