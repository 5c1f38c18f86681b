#pragma once

// A seeded stream of what a player and the host can do to the game (taps anywhere and taps
// aimed at what is drawn, drags, pinches, back keys, pauses and resumes, camera and album
// answers in and out of range with the host's picture files whole, cut, noise or gone,
// waits, and jumps into any scene of the table), with the game's invariants checked after
// every event.

#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "shell/SceneFactory.h"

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
    // Events played in each scene of the table (the scene last asked for), by name.
    [[nodiscard]] const std::map<std::string, long>& sceneEvents() const { return m_sceneEvents; }
    // The scenes the game itself went to (a button, a host answer, a timer), not a jump.
    [[nodiscard]] const std::map<std::string, long>& scenesPlayedInto() const { return m_playedInto; }
    // Events after which each popup, picker or modal layer was on the stage, by name.
    [[nodiscard]] const std::map<std::string, long>& layerEvents() const { return m_layerEvents; }
    // What the game's save files load as: the store is dropped and built again from the
    // writable directory, as at the next start, and must come back as it was.
    bool reloadMatches();

private:
    enum Kind { Tap, Drag, Pinch, Back, Pause, Resume, HostAnswer, Wait, Jump, AimedTap, KindCount };
    void play(Kind kind);
    // What the host leaves in its picture files before it answers: a whole picture, a cut
    // one, noise, or nothing at all.
    void hostPicture();
    void countStage(const std::optional<SceneId>& before, Kind kind);
    // The last few events, for the report of a broken invariant.
    void remember(Kind kind);
    [[nodiscard]] std::string recent() const;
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
    std::vector<uint8_t> m_picture;
    const char* m_unbuilt = nullptr;
    std::vector<std::string> m_history;
    std::map<std::string, long> m_sceneEvents;
    std::map<std::string, long> m_playedInto;
    std::map<std::string, long> m_layerEvents;
};
