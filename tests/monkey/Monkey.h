#pragma once

// A seeded stream of what a player and the host can do to the game (taps, drags, pinches,
// back keys, pauses and resumes, camera and album answers in and out of range, waits, and
// jumps into any scene of the table), with the game's invariants checked after every event.

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace harness {
class AppHarness;
}

class Monkey {
public:
    Monkey(harness::AppHarness& app, uint32_t seed);

    // Plays `count` events; stops at the first broken invariant. The events played so far
    // and what broke are in events() and failure().
    bool run(long count);
    [[nodiscard]] long events() const { return m_events; }
    [[nodiscard]] const std::string& failure() const { return m_failure; }
    // How often each kind of event was played, by name.
    [[nodiscard]] std::string tally() const;
    // What the game's save files load as: the store is dropped and built again from the
    // writable directory, as at the next start, and must come back as it was.
    bool reloadMatches();

private:
    enum Kind { Tap, Drag, Pinch, Back, Pause, Resume, HostAnswer, Wait, Jump, KindCount };
    void play(Kind kind);
    bool check();
    bool savesAreWhole();
    float uniform(float low, float high);
    int pick(int count);

    harness::AppHarness& m_app;
    std::mt19937 m_random;
    long m_events = 0;
    long m_counts[KindCount] = {};
    bool m_paused = false;
    std::string m_failure;
};
