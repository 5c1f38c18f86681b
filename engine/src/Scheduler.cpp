#include "engine/Scheduler.h"

#include <algorithm>

namespace engine {

namespace {
// Accumulated float steps land a hair short of the due time (six steps of 1/60 s are
// 0.0999999 s); the slack keeps such a call in the frame where the player expects it.
constexpr double kDueSlack = 1e-6;
} // namespace

struct Scheduler::Timer {
    std::string key;
    SchedulerFunc fn;
    double interval = 0;
    double delay = 0;
    unsigned repeat = kRepeatForever;
    double elapsed = 0;
    unsigned calls = 0;
    uint64_t frameAdded = 0;
    bool dead = false;
};

struct Scheduler::Entry {
    Ref* target = nullptr;
    bool paused = false;
    // Off the lookup: nothing more runs or is added here; swept out of the order later.
    bool dead = false;
    // Listed among the table's dirty entries.
    bool dirty = false;
    std::vector<std::unique_ptr<Timer>> timers;
    // Shared so an update may unschedule or replace itself while it runs.
    std::shared_ptr<SchedulerFunc> update;
    int updatePriority = 0;
    uint64_t updateFrame = 0;

    [[nodiscard]] bool empty() const {
        return !update && std::none_of(timers.begin(), timers.end(), [](const auto& t) { return !t->dead; });
    }
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

void Scheduler::schedule(SchedulerFunc fn, Ref* target, const std::string& key, float interval, unsigned repeat,
                         float delay, bool paused) {
    if (!fn || !target) {
        return;
    }
    Entry& e = m_table.findOrAdd(target, paused);
    for (auto& t : e.timers) {
        if (!t->dead && t->key == key) {
            t->dead = true;
            m_table.markDirty(&e);
        }
    }
    auto timer = std::make_unique<Timer>();
    timer->key = key;
    timer->fn = std::move(fn);
    timer->interval = std::max(0.0f, interval);
    timer->delay = std::max(0.0f, delay);
    timer->repeat = repeat;
    timer->frameAdded = m_frame;
    e.timers.push_back(std::move(timer));
    collectGarbage();
}

void Scheduler::unschedule(const std::string& key, Ref* target) {
    Entry* e = m_table.find(target);
    if (!e) {
        return;
    }
    for (auto& t : e->timers) {
        if (!t->dead && t->key == key) {
            t->dead = true;
            m_table.markDirty(e);
        }
    }
    collectGarbage();
}

bool Scheduler::isScheduled(const std::string& key, Ref* target) const {
    Entry* e = m_table.find(target);
    if (!e || e->dead) {
        return false;
    }
    return std::any_of(e->timers.begin(), e->timers.end(), [&](const auto& t) { return !t->dead && t->key == key; });
}

void Scheduler::scheduleUpdate(SchedulerFunc fn, Ref* target, int priority, bool paused) {
    if (!fn || !target) {
        return;
    }
    Entry& e = m_table.findOrAdd(target, paused);
    e.update = std::make_shared<SchedulerFunc>(std::move(fn));
    e.updatePriority = priority;
    e.updateFrame = m_frame;
    m_updateOrderStale = true;
}

// The dropped update is destroyed last, once the lists are consistent: what it captured may
// be the last reference to a node, whose destructor comes back here.
void Scheduler::unscheduleUpdate(Ref* target) {
    if (Entry* e = m_table.find(target)) {
        std::shared_ptr<SchedulerFunc> dropped = std::move(e->update);
        m_table.markDirty(e);
        collectGarbage();
    }
}

void Scheduler::unscheduleAllForTarget(Ref* target) {
    Entry* e = m_table.find(target);
    if (!e) {
        return;
    }
    std::shared_ptr<SchedulerFunc> dropped = std::move(e->update);
    for (auto& t : e->timers) {
        t->dead = true;
    }
    m_table.retire(e);
    collectGarbage();
}

void Scheduler::unscheduleAll() {
    std::vector<std::shared_ptr<SchedulerFunc>> dropped;
    m_table.retireAll([&dropped](Entry& e) {
        if (e.update) dropped.push_back(std::move(e.update));
        for (auto& t : e.timers) {
            t->dead = true;
        }
    });
    collectGarbage();
}

void Scheduler::pauseTarget(Ref* target) {
    if (Entry* e = m_table.find(target)) {
        e->paused = true;
    }
}

void Scheduler::resumeTarget(Ref* target) {
    if (Entry* e = m_table.find(target)) {
        e->paused = false;
    }
}

bool Scheduler::isTargetPaused(Ref* target) const {
    Entry* e = m_table.find(target);
    return e && e->paused;
}

void Scheduler::beginFrame() { ++m_frame; }

void Scheduler::update(float frameDt) {
    const double dt = static_cast<double>(frameDt) * m_timeScale;
    m_table.beginStep();

    // Per-frame updates, lower priority first, ties in scheduling order.
    if (m_updateOrderStale) {
        m_updateOrder.clear();
        m_table.forEachLive([this](Entry& e) {
            if (e.update) m_updateOrder.push_back(&e);
        });
        std::stable_sort(m_updateOrder.begin(), m_updateOrder.end(),
                         [](const Entry* a, const Entry* b) { return a->updatePriority < b->updatePriority; });
        m_updateOrderStale = false;
    }
    // Who runs is settled before the first call: updates scheduled or resumed meanwhile wait
    // for the next frame. Entries are not freed while the depth is raised.
    std::vector<Entry*>& updates = m_updatesThisFrame;
    updates.clear();
    for (Entry* e : m_updateOrder) {
        if (!e->dead && !e->paused && e->update && e->updateFrame != m_frame) {
            updates.push_back(e);
        }
    }
    for (Entry* e : updates) {
        if (e->dead || e->paused || !e->update) {
            continue;
        }
        RefPtr<Ref> keepTarget(e->target);
        std::shared_ptr<SchedulerFunc> fn = e->update;
        (*fn)(static_cast<float>(dt));
    }

    // Timers. Entries and timers added meanwhile sit at the end and wait for the next frame.
    const size_t entryCount = m_table.size();
    for (size_t i = 0; i < entryCount; ++i) {
        Entry* e = m_table.at(i);
        if (e->dead || e->paused) {
            continue;
        }
        RefPtr<Ref> keepTarget(e->target);
        for (size_t j = 0; j < e->timers.size() && !e->dead && !e->paused; ++j) {
            Timer* t = e->timers[j].get();
            if (t->dead || t->frameAdded == m_frame) {
                continue;
            }
            t->elapsed += dt;
            while (!t->dead && !e->dead) {
                const bool first = t->calls == 0;
                const double due = (first && t->delay > 0) ? t->delay : t->interval;
                double passed;
                if (due <= 0) {
                    // Every frame: one call with the time since the last one.
                    passed = t->elapsed;
                    t->elapsed = 0;
                } else {
                    if (t->elapsed + kDueSlack < due) {
                        break;
                    }
                    t->elapsed = std::max(0.0, t->elapsed - due);
                    passed = due;
                }
                ++t->calls;
                if (t->repeat != kRepeatForever && t->calls > t->repeat) {
                    t->dead = true;
                    m_table.markDirty(e);
                }
                t->fn(static_cast<float>(passed));
                if (due <= 0) {
                    break;
                }
            }
        }
    }

    m_table.endStep();
    collectGarbage();
}

void Scheduler::collectGarbage() {
    // Callbacks are destroyed only after the lists are consistent: a captured reference may
    // be the last one to a node, whose destructor comes back here.
    std::vector<std::unique_ptr<Timer>> deadTimers;
    m_table.collect(
        [&deadTimers](Entry& e) {
            for (auto& t : e.timers) {
                if (t->dead) deadTimers.push_back(std::move(t));
            }
            std::erase_if(e.timers, [](const auto& t) { return !t; });
            return !e.empty();
        },
        [this, &deadTimers](bool swept) {
            if (swept) m_updateOrderStale = true;
            deadTimers.clear();
        });
}

} // namespace engine
