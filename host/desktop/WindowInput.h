#pragma once

#include "engine/Geometry.h"

#include <SDL.h>

#include <map>
#include <vector>

// The window's input as the game's fingers and back key:
// - the mouse's left button is finger 0; holding Ctrl adds finger 1 mirrored about the
//   window centre, so dragging towards or away from the centre pinches and around it turns;
// - a touch screen's fingers are fingers of their own, as many as are down at once;
// - a touchpad's two-finger pinch and turn, which SDL reports as multi-finger gestures
//   (its fingers have no place on the screen), becomes a pinch and turn of two fingers
//   about the mouse pointer;
// - Escape and the mouse's back button are the device's back key.
// Everything goes to the director in drawable pixels with a top-left origin.
class WindowInput {
public:
    // Finger ids: the mouse and its mirrored twin, the two touchpad fingers, and the first of
    // the ids touch-screen fingers are numbered from.
    static constexpr int kMouseFinger = 0;
    static constexpr int kMirroredFinger = 1;
    static constexpr int kTouchpadFingers[2] = {2, 3};
    static constexpr int kFirstTouchFinger = 4;

    // Whether a touch device's fingers are at places on the screen (isScreenDevice unless
    // told otherwise: tests have no touchpad).
    using DeviceKind = bool (*)(SDL_TouchID);
    explicit WindowInput(SDL_Window* window, DeviceKind isScreen = isScreenDevice)
        : m_window(window), m_isScreen(isScreen) {}

    // True when the event was input (even when it asked for nothing).
    bool handle(const SDL_Event& e);

    // How many screen fingers are down now (tests and the log).
    [[nodiscard]] size_t touchFingersDown() const { return m_touchIds.size(); }

    // A point of the window (SDL's window coordinates, points) in drawable pixels.
    static engine::Vec2 toPixels(float x, float y, engine::Size windowPoints, engine::Size drawablePixels);
    // Whether fingers of this SDL touch device are at places on the screen (a touch screen,
    // or a device SDL cannot describe) rather than on a pad of their own.
    static bool isScreenDevice(SDL_TouchID device);

private:
    [[nodiscard]] engine::Size drawable() const;
    [[nodiscard]] engine::Size windowPoints() const;
    engine::Vec2 mousePixels(int x, int y) const;
    engine::Vec2 mirrored(engine::Vec2 p) const;

    void mouseButton(const SDL_MouseButtonEvent& b, bool down);
    void mouseMotion(const SDL_MouseMotionEvent& m);
    void ctrl(bool down);
    void finger(const SDL_TouchFingerEvent& f);
    void gesture(const SDL_MultiGestureEvent& g);
    void endTouchpadGesture();
    [[nodiscard]] std::vector<engine::Vec2> touchpadPoints() const;

    SDL_Window* m_window;
    DeviceKind m_isScreen;

    bool m_mouseDown = false;
    bool m_mirror = false;
    engine::Vec2 m_mouse;

    // SDL finger (device, id) -> game finger id.
    std::map<std::pair<SDL_TouchID, SDL_FingerID>, int> m_touchIds;

    // Fingers down on each touchpad, and the gesture being played about the pointer.
    std::map<SDL_TouchID, int> m_padFingers;
    bool m_padGesture = false;
    engine::Vec2 m_padCentre;
    float m_padRadius = 0;
    float m_padAngle = 0;
};
