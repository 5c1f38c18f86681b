#pragma once

// The status bar every room and the show carry: the level badge with its bar, the diamond
// and coin counters and, in the rooms, the sound button. It also runs what the reward
// layer asks of the scene below: the coin count-up and the level bar's fill with its
// level-up. The nodes are children of the host layer (the bar image itself belongs to the
// room, which places it); this object only keeps plain pointers to them.

#include <cstdint>
#include <functional>

namespace engine {
class Layer;
class Menu;
class ProgressTimer;
class Ref;
class Sprite;
} // namespace engine

class TopBar {
public:
    // Where the parts go, relative to the bar's vertical position, and their depths on the
    // host. The defaults are the office's and the rooms'.
    struct Layout {
        float barY = 0;
        float levelDy = 2;
        float counterDy = 1.5f;
        int levelZ = 4;
        int diamondZ = 2;
        int coinZ = 2;
        int soundZ = 2;
        // The level bar's rest at 100 % between a level-up and the new level's fill.
        float levelUpPause = 1;
    };

    // Builds the parts on `host` and draws the store's diamonds, coins, fame level and level
    // bar. Without `onSound` there is no sound button.
    void build(engine::Layer* host, const Layout& layout, std::function<void(engine::Ref*)> onSound);

    // Counts the coin counter up from the balance before the last gain to the balance:
    // every 0.05 s after 0.1 s, 36 ticks at most. `onDone` runs when it lands.
    void NumberSchedule(std::function<void()> onDone = {});
    void countNumber();
    [[nodiscard]] bool isCounting() const;

    // Runs the level bar after an experience gain when the store asks for it: to the new
    // percentage, or on a level-up to 100, `levelUpEffect`, the layout's pause, then 0 to the
    // new percentage.
    void levelVarEvent(const std::function<void()>& levelUpEffect);
    // Draws the store's fame level into the badge again.
    void redrawLevel();

    // The sound button's menu takes touches again (after a popup closed) or stops.
    void setSoundMenuEnabled(bool enabled);

    engine::Sprite* levelButton = nullptr;
    engine::ProgressTimer* levelBar = nullptr;
    engine::Sprite* diamondCounter = nullptr;
    engine::Sprite* coinCounter = nullptr;
    engine::Menu* soundMenu = nullptr;
    int32_t countValue = 0;
    int32_t countTicks = 0;

private:
    engine::Layer* m_host = nullptr; // owns this bar's nodes and runs its schedule
    Layout m_layout;
    std::function<void()> m_onCounted;
};
