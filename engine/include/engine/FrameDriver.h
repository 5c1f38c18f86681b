#pragma once

#include "engine/Geometry.h"

#include <functional>

namespace engine {

// Runs the director on a virtual clock, one fixed 1/60 s frame at a time, with synthetic
// fingers. Headless runs, scripted runs of the desktop program and the test harness all
// drive the game through it, so a scripted gesture means the same thing everywhere.
//
// Points are design points (GL convention, origin bottom-left), as Touch::getLocation
// reports them; they are turned into frame pixels the way a real screen would send them.
class FrameDriver {
public:
    static constexpr float kFrameSeconds = 1.0f / 60.0f;

    // Runs after every frame (a window host presents and polls its events there).
    void setAfterFrame(std::function<void()> fn) { m_afterFrame = std::move(fn); }

    void step(int frames = 1);
    // The nearest whole number of frames to `seconds` (at least one for any positive time).
    void advance(float seconds);
    [[nodiscard]] static int framesFor(float seconds);

    // Raw fingers; each takes effect at the next frame.
    void touchDown(int id, Vec2 point);
    void touchMove(int id, Vec2 point);
    void touchUp(int id, Vec2 point);
    void touchCancel(int id, Vec2 point);

    // Down, one frame, up, one frame.
    void tap(Vec2 point);
    // Down at `from`, moves every frame in a straight line, up at `to`.
    void drag(Vec2 from, Vec2 to, float seconds = 0.3f);
    // Two fingers moving together from (a0, b0) to (a1, b1), both sent in every event.
    void twoFingers(Vec2 a0, Vec2 b0, Vec2 a1, Vec2 b1, float seconds);
    // Two fingers level with `centre`, their distance going from `from` to `to`.
    void pinch(Vec2 centre, float from, float to, float seconds = 0.5f);
    // Two fingers `radius` from `centre` on opposite sides, turning `degrees` clockwise.
    void turn(Vec2 centre, float radius, float degrees, float seconds = 0.5f);
    // The device back key, delivered at the next frame, which this runs.
    void back();

    // Design points to frame pixels with a top-left origin.
    [[nodiscard]] static Vec2 toFramePixels(Vec2 point);

private:
    std::function<void()> m_afterFrame;
};

} // namespace engine
