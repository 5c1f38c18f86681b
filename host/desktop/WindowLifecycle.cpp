/*
 * Folds window events into two flags, hidden and unfocused, and runs the background or foreground
 * step only when their combined answer changes.
 */
#include "WindowLifecycle.h"

void WindowLifecycle::handle(const SDL_Event& e) {
    if (e.type == SDL_WINDOWEVENT) {
        switch (e.window.event) {
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_MINIMIZED: m_hidden = true; break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: m_hidden = false; break;
        case SDL_WINDOWEVENT_FOCUS_LOST: m_unfocused = true; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: m_unfocused = false; break;
        default: return;
        }
    } else if ((e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_FINGERDOWN) && !m_hidden) {
        m_unfocused = false;
    } else {
        return;
    }
    update();
}

void WindowLifecycle::update() {
    // Either flag is enough: a window both minimised and unfocused needs both cleared before the
    // foreground step runs.
    bool background = m_hidden || m_unfocused;
    if (background == m_background) {
        return;
    }
    // Stored before the step runs, so inBackground() already gives the new answer inside it.
    m_background = background;
    const std::function<void()>& step = background ? m_steps.toBackground : m_steps.toForeground;
    if (step) {
        step();
    }
}
