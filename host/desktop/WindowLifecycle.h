#pragma once

#include <SDL.h>

#include <functional>

// When the game in the window is in the background, the way a phone's app is when something
// else covers it: while the window is hidden or minimised, or another window has the
// keyboard focus. Going there and coming back call the two steps given (the host's pause
// and resume entry points and the sound's mute), once per change.
//
// A click or touch in the window also brings it back: without a window manager nobody
// hands the window its focus again, yet the player is plainly there.
class WindowLifecycle {
public:
    struct Steps {
        std::function<void()> toBackground;
        std::function<void()> toForeground;
    };
    explicit WindowLifecycle(Steps steps) : m_steps(std::move(steps)) {}

    void handle(const SDL_Event& e);
    [[nodiscard]] bool inBackground() const { return m_background; }

private:
    void update();

    Steps m_steps;
    bool m_hidden = false;
    bool m_unfocused = false;
    bool m_background = false;
};
