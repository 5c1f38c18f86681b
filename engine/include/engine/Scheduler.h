#pragma once

#include "engine/Ref.h"
#include "engine/detail/TargetTable.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Repeat count of a timer that never stops by itself.
inline constexpr unsigned kRepeatForever = std::numeric_limits<unsigned>::max();

using SchedulerFunc = std::function<void(float)>;

// Per-frame updates and timers, keyed per target. A timer's first call comes `delay`
// seconds after it was scheduled (or `interval` seconds when the delay is 0), then one call
// every `interval`, `repeat` further calls: repeat 35 means 36 calls in all. Elapsed time
// is accumulated and every call that is due fires, so a fixed 1/60 s step stays exact over
// any run. Interval 0 means once per frame.
//
// Work scheduled during a frame is first advanced in the next frame, so anything started
// at virtual time T sees its first call at exactly T + delay. Unscheduling (also of the
// timer that is running, or of any other) and target removal are safe from inside callbacks.
// Targets are not retained; a Node unschedules itself when it is cleaned up or destroyed.
// Work on one target costs what that target has, not what the whole stage has: leaving a
// scene of N busy nodes is linear in N.
class Scheduler {
public:
    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Scheduling a key the target already has replaces that timer and starts it afresh.
    void schedule(SchedulerFunc fn, Ref* target, const std::string& key, float interval = 0,
                  unsigned repeat = kRepeatForever, float delay = 0, bool paused = false);
    void unschedule(const std::string& key, Ref* target);
    [[nodiscard]] bool isScheduled(const std::string& key, Ref* target) const;

    // Called once per frame with the frame's dt before the target's timers; lower priority first.
    void scheduleUpdate(SchedulerFunc fn, Ref* target, int priority = 0, bool paused = false);
    void unscheduleUpdate(Ref* target);

    void unscheduleAllForTarget(Ref* target);
    void unscheduleAll();

    // Pausing only affects what the target has scheduled; new work takes the `paused` it is given.
    void pauseTarget(Ref* target);
    void resumeTarget(Ref* target);
    [[nodiscard]] bool isTargetPaused(Ref* target) const;

    // Marks the start of a frame (the director calls it first thing in mainLoop).
    void beginFrame();
    // Runs per-frame updates, then timers, in the order they were first scheduled.
    void update(float dt);

    // Scales the dt every update and timer sees (1 by default).
    void setTimeScale(float scale) { m_timeScale = scale; }
    [[nodiscard]] float getTimeScale() const { return m_timeScale; }

private:
    struct Timer;
    struct Entry;
    void collectGarbage();

    // Timer order: the order targets were first scheduled.
    TargetTable<Ref, Entry> m_table;
    // Entries with a per-frame update, by priority then scheduling order; rebuilt only when an
    // update is scheduled or entries are swept, not every frame.
    std::vector<Entry*> m_updateOrder;
    bool m_updateOrderStale = false;
    std::vector<Entry*> m_updatesThisFrame;
    uint64_t m_frame = 0;
    float m_timeScale = 1.0f;
};

} // namespace engine
