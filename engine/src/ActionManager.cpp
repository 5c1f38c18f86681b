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
    // Listed in m_dirty.
    bool dirty = false;
    std::vector<Record> actions;
};

ActionManager::ActionManager() = default;
ActionManager::~ActionManager() = default;

ActionManager::Entry* ActionManager::findEntry(Node* target) const {
    auto it = m_byTarget.find(target);
    return it == m_byTarget.end() ? nullptr : it->second;
}

void ActionManager::markDirty(Entry* entry) {
    if (!entry->dirty) {
        entry->dirty = true;
        m_dirty.push_back(entry);
    }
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
    // A running action knows its node (the original one, should something have stop()ped it
    // by hand), so only that node's list is searched.
    for (Node* target : {action->getTarget(), action->getOriginalTarget()}) {
        Entry* e = target ? findEntry(target) : nullptr;
        if (!e) {
            continue;
        }
        for (Record& r : e->actions) {
            if (!r.dead && r.action.get() == action) {
                r.dead = true;
                forgetTarget(action);
                markDirty(e);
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
            markDirty(e);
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
    // Off the lookup at once: a new node at the same address starts clean.
    m_byTarget.erase(target);
    markDirty(e);
    collectGarbage();
}

void ActionManager::removeAllActions() {
    for (auto& e : m_entries) {
        if (e->dead) {
            continue;
        }
        e->dead = true;
        for (Record& r : e->actions) {
            if (!r.dead) {
                r.dead = true;
                forgetTarget(r.action.get());
            }
        }
        markDirty(e.get());
    }
    m_byTarget.clear();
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
    return static_cast<size_t>(
        std::count_if(e->actions.begin(), e->actions.end(), [](const Record& r) { return !r.dead; }));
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
    // Targets that get their first action meanwhile sit at the end and wait for the next frame.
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
                markDirty(e);
                action->stop();
            }
        }
    }
    --m_updateDepth;
    collectGarbage();
}

void ActionManager::collectGarbage() {
    while (m_updateDepth == 0 && !m_dirty.empty()) {
        std::vector<Entry*> dirty;
        dirty.swap(m_dirty);
        // Released after the lists are consistent: an action's destructor may release the last
        // reference to a node, whose destructor comes back here.
        std::vector<RefPtr<Action>> released;
        for (Entry* e : dirty) {
            e->dirty = false;
            for (Record& r : e->actions) {
                if (r.dead) {
                    released.push_back(std::move(r.action));
                }
            }
            std::erase_if(e->actions, [](const Record& r) { return r.dead; });
            if (!e->dead && e->actions.empty()) {
                e->dead = true;
                m_byTarget.erase(e->target);
            }
            if (e->dead) {
                ++m_deadEntries; // a dead entry is never listed again, so counted once
            }
        }
        if (m_deadEntries > 0 && m_deadEntries * 2 >= m_entries.size()) {
            std::erase_if(m_entries, [](const std::unique_ptr<Entry>& e) { return e->dead; });
            m_deadEntries = 0;
        }
        ++m_updateDepth;
        released.clear();
        --m_updateDepth;
    }
}

} // namespace engine
