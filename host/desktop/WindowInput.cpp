/*
 * Turns SDL mouse, keyboard and touch events into the touch calls of the Director, in drawable
 * pixels. There are three sources of fingers: the mouse with an optional second finger opposite it
 * while Ctrl is held, real fingers on a screen, and two made-up fingers that play a touchpad
 * gesture. Each source has its own ids and remembers what it has begun, so that moves and ends go
 * only to fingers that are down. Escape and the side button of a mouse go back instead.
 */
#include "WindowInput.h"

#include "engine/Director.h"

#include <algorithm>
#include <cmath>

using engine::Director;
using engine::Size;
using engine::Vec2;

namespace {

// `phase` picks the begin, move or end call. Ids and points go by position, so both lists must
// have the same length.
void send(void (Director::*phase)(const std::vector<int>&, const std::vector<float>&, const std::vector<float>&),
          const std::vector<int>& ids, const std::vector<Vec2>& points) {
    std::vector<float> xs, ys;
    for (const Vec2& p : points) {
        xs.push_back(p.x);
        ys.push_back(p.y);
    }
    (Director::getInstance()->*phase)(ids, xs, ys);
}

// How far apart the touchpad's two fingers start, as a share of the drawable's short side,
// and the smallest half-distance a pinch can bring them to.
constexpr float kPadStartRadius = 0.15f;
// Keeps the two fingers from meeting or swapping sides when a pinch closes further than it opened.
constexpr float kPadMinRadius = 4.0f;

} // namespace

Vec2 WindowInput::toPixels(float x, float y, Size windowPoints, Size drawablePixels) {
    // On a high-density screen one window point is several drawable pixels.
    float sx = windowPoints.width > 0 ? drawablePixels.width / windowPoints.width : 1.0f;
    // A window with no size keeps a scale of 1 rather than dividing by zero. With a window 800
    // points wide and 1600 pixels to draw on, x = 100 becomes 200.
    float sy = windowPoints.height > 0 ? drawablePixels.height / windowPoints.height : 1.0f;
    return {x * sx, y * sy};
}

// Only the two indirect kinds are ruled out, so a device of unknown type is treated as a screen.
bool WindowInput::isScreenDevice(SDL_TouchID device) {
    SDL_TouchDeviceType type = SDL_GetTouchDeviceType(device);
    return type != SDL_TOUCH_DEVICE_INDIRECT_ABSOLUTE && type != SDL_TOUCH_DEVICE_INDIRECT_RELATIVE;
}

Size WindowInput::drawable() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(m_window, &w, &h);
    // Falls back to the window's size in points when no drawable size is available.
    if (w <= 0 || h <= 0) {
        SDL_GetWindowSize(m_window, &w, &h);
    }
    return {float(w), float(h)};
}

Size WindowInput::windowPoints() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(m_window, &w, &h);
    return {float(w), float(h)};
}

Vec2 WindowInput::mousePixels(int x, int y) const { return toPixels(float(x), float(y), windowPoints(), drawable()); }

// The point opposite through the centre: in 800 by 600, (100, 50) gives (700, 550). Moving the
// mouse away from the centre therefore spreads the two fingers.
Vec2 WindowInput::mirrored(Vec2 p) const {
    Size px = drawable();
    return {px.width - p.x, px.height - p.y};
}

// True means the event was dealt with here, including mouse events that are dropped because they
// came from a touch. Keys other than Ctrl and a fresh press of Escape or Back give false.
bool WindowInput::handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // SDL also turns touches into mouse clicks; those fingers arrive as fingers.
        if (e.button.which != SDL_TOUCH_MOUSEID) {
            mouseButton(e.button, e.type == SDL_MOUSEBUTTONDOWN);
        }
        return true;
    case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID) {
            mouseMotion(e.motion);
        }
        return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        SDL_Keycode key = e.key.keysym.sym;
        bool down = e.type == SDL_KEYDOWN;
        if (key == SDLK_LCTRL || key == SDLK_RCTRL) {
            ctrl(down);
        } else if ((key == SDLK_ESCAPE || key == SDLK_AC_BACK) && down && !e.key.repeat) {
            Director::getInstance()->handleKeyBackClicked();
        } else {
            return false;
        }
        return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: finger(e.tfinger); return true;
    case SDL_MULTIGESTURE: gesture(e.mgesture); return true;
    default: return false;
    }
}

void WindowInput::mouseButton(const SDL_MouseButtonEvent& b, bool down) {
    if (b.button == SDL_BUTTON_X1) {
        // The back button on the side of a mouse, as browsers take it.
        if (down) {
            Director::getInstance()->handleKeyBackClicked();
        }
        return;
    }
    if (b.button != SDL_BUTTON_LEFT) {
        return;
    }
    // A second press without a release begins nothing, so one mouse finger is down at most.
    if (down && !m_mouseDown) {
        m_mouseDown = true;
        m_mouse = mousePixels(b.x, b.y);
        // Ctrl may have been down before the click, in which case both fingers begin together.
        m_mirror = (SDL_GetModState() & KMOD_CTRL) != 0;
        if (m_mirror) {
            send(&Director::handleTouchesBegin, {kMouseFinger, kMirroredFinger}, {m_mouse, mirrored(m_mouse)});
        } else {
            send(&Director::handleTouchesBegin, {kMouseFinger}, {m_mouse});
        }
    } else if (!down && m_mouseDown) {
        m_mouse = mousePixels(b.x, b.y);
        // Follows what was begun, not the state of the key, so the mirrored finger ends exactly
        // when there is one.
        if (m_mirror) {
            send(&Director::handleTouchesEnd, {kMouseFinger, kMirroredFinger}, {m_mouse, mirrored(m_mouse)});
        } else {
            send(&Director::handleTouchesEnd, {kMouseFinger}, {m_mouse});
        }
        m_mouseDown = false;
        m_mirror = false;
    }
}

void WindowInput::mouseMotion(const SDL_MouseMotionEvent& m) {
    if (!m_mouseDown) {
        return;
    }
    m_mouse = mousePixels(m.x, m.y);
    if (m_mirror) {
        send(&Director::handleTouchesMove, {kMouseFinger, kMirroredFinger}, {m_mouse, mirrored(m_mouse)});
    } else {
        send(&Director::handleTouchesMove, {kMouseFinger}, {m_mouse});
    }
}

void WindowInput::ctrl(bool down) {
    // Ctrl pressed in the middle of a drag adds the second finger. Key repeats change nothing, as
    // m_mirror is already set by then.
    if (down && m_mouseDown && !m_mirror) {
        m_mirror = true;
        send(&Director::handleTouchesBegin, {kMirroredFinger}, {mirrored(m_mouse)});
    } else if (!down && m_mirror) {
        // Only the mirrored finger lifts; the mouse finger stays down and the drag goes on.
        send(&Director::handleTouchesEnd, {kMirroredFinger}, {mirrored(m_mouse)});
        m_mirror = false;
    }
}

void WindowInput::finger(const SDL_TouchFingerEvent& f) {
    if (!m_isScreen(f.touchId)) {
        // Fingers on a pad are only counted, because their movement arrives as gestures. The count
        // starts at 0 for a pad not seen before.
        int& down = m_padFingers[f.touchId];
        if (f.type == SDL_FINGERDOWN) {
            ++down;
        } else if (f.type == SDL_FINGERUP) {
            // Stays at 0 if a finger lifts whose press was never seen.
            down = std::max(0, down - 1);
            if (down < 2) {
                endTouchpadGesture();
            }
        }
        return;
    }
    // SDL's finger places are shares of the window, 0 to 1 each way.
    Size px = drawable();
    Vec2 at{std::clamp(f.x, 0.0f, 1.0f) * px.width, std::clamp(f.y, 0.0f, 1.0f) * px.height};
    // Finger ids are told apart by device as well, so two screens may use the same number.
    auto key = std::make_pair(f.touchId, f.fingerId);
    auto it = m_touchIds.find(key);
    if (f.type == SDL_FINGERDOWN) {
        // A finger that is already down is not begun twice.
        if (it != m_touchIds.end()) {
            return;
        }
        // The lowest free id, so ids stay small over a long session.
        int id = kFirstTouchFinger;
        // Counts up until no finger holds the id. If the first and third are taken, the new finger
        // gets the second.
        for (bool taken = true; taken;) {
            taken = std::any_of(m_touchIds.begin(), m_touchIds.end(), [&](const auto& t) { return t.second == id; });
            if (taken) {
                ++id;
            }
        }
        m_touchIds[key] = id;
        send(&Director::handleTouchesBegin, {id}, {at});
    } else if (it != m_touchIds.end()) {
        if (f.type == SDL_FINGERMOTION) {
            send(&Director::handleTouchesMove, {it->second}, {at});
        } else {
            // The id is sent before the entry is erased; erasing it frees the id for the next
            // finger.
            send(&Director::handleTouchesEnd, {it->second}, {at});
            m_touchIds.erase(it);
        }
    }
}

// Two points on opposite sides of the centre. At angle 0 they lie level, one radius to the left
// and one to the right.
std::vector<Vec2> WindowInput::touchpadPoints() const {
    Vec2 offset{m_padRadius * std::cos(m_padAngle), m_padRadius * std::sin(m_padAngle)};
    return {m_padCentre - offset, m_padCentre + offset};
}

void WindowInput::gesture(const SDL_MultiGestureEvent& g) {
    // Screen fingers carry their own pinch; only a pad's gesture needs playing.
    if (m_isScreen(g.touchId) || g.numFingers < 2) {
        return;
    }
    Size px = drawable();
    float side = std::min(px.width, px.height);
    // The first gesture event puts the fingers down around the mouse pointer, and the centre stays
    // there until the gesture ends. The same event then goes on to the move below, so its own
    // change is not lost.
    if (!m_padGesture) {
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        m_padGesture = true;
        m_padCentre = mousePixels(x, y);
        m_padRadius = kPadStartRadius * side;
        m_padAngle = 0;
        send(&Director::handleTouchesBegin, {kTouchpadFingers[0], kTouchpadFingers[1]}, touchpadPoints());
    }
    // dDist is the change of the fingers' spread in shares of the pad, dTheta the turn in
    // radians; screen pixels are y-down, so a positive angle turns clockwise, as on the pad.
    m_padRadius = std::max(kPadMinRadius, m_padRadius + g.dDist * side);
    m_padAngle += g.dTheta;
    send(&Director::handleTouchesMove, {kTouchpadFingers[0], kTouchpadFingers[1]}, touchpadPoints());
}

// Does nothing without a running gesture, so it can be called whenever fewer than two fingers
// remain on a pad.
void WindowInput::endTouchpadGesture() {
    if (!m_padGesture) {
        return;
    }
    send(&Director::handleTouchesEnd, {kTouchpadFingers[0], kTouchpadFingers[1]}, touchpadPoints());
    m_padGesture = false;
}
