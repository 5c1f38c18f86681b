/*
 * Plays scripted touches and the back key into the shared Director and runs its main loop in fixed
 * time steps, so a run does not depend on the wall clock. Drags and two-finger gestures send the
 * touch-down, step a frame, alternate moves with frames, then send the touch-up and step once
 * more. The single touch calls step no frame themselves; that is left to the caller.
 */
#include "engine/FrameDriver.h"

#include "engine/Director.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace engine {

namespace {

// Parallel arrays, as the Director's touch handlers take them: one index is the same finger in all
// three, which add() keeps true.
struct Fingers {
    std::vector<int> ids;
    std::vector<float> xs, ys;
    void add(int id, Vec2 point) {
        Vec2 px = FrameDriver::toFramePixels(point);
        ids.push_back(id);
        xs.push_back(px.x);
        ys.push_back(px.y);
    }
};

Fingers one(int id, Vec2 point) {
    Fingers f;
    f.add(id, point);
    return f;
}

Fingers two(Vec2 a, Vec2 b) {
    Fingers f;
    f.add(0, a);
    f.add(1, b);
    return f;
}

Vec2 lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }

} // namespace

Vec2 FrameDriver::toFramePixels(Vec2 point) { return Director::getInstance()->convertToUI(point); }

// Rounds to the nearest frame, but a positive time gets at least one: 0.3 of a frame rounds to 0
// and returns 1, while 2.6 frames return 3.
int FrameDriver::framesFor(float seconds) {
    // Negated so that a NaN ends up here too, with zero and negative times.
    if (!(seconds > 0)) {
        return 0;
    }
    // Saturates: a count past int (or a NaN) would wrap to a negative number of frames.
    const double frames = std::round(double(seconds) / kFrameSeconds);
    if (!(frames < double(std::numeric_limits<int>::max()))) {
        return std::numeric_limits<int>::max();
    }
    return frames < 1 ? 1 : static_cast<int>(frames);
}

void FrameDriver::step(int frames) {
    Director* d = Director::getInstance();
    for (int i = 0; i < frames; ++i) {
        d->mainLoop(kFrameSeconds);
        if (m_afterFrame) {
            m_afterFrame();
        }
    }
}

void FrameDriver::advance(float seconds) { step(framesFor(seconds)); }

void FrameDriver::touchDown(int id, Vec2 point) {
    Fingers f = one(id, point);
    Director::getInstance()->handleTouchesBegin(f.ids, f.xs, f.ys);
}

void FrameDriver::touchMove(int id, Vec2 point) {
    Fingers f = one(id, point);
    Director::getInstance()->handleTouchesMove(f.ids, f.xs, f.ys);
}

void FrameDriver::touchUp(int id, Vec2 point) {
    Fingers f = one(id, point);
    Director::getInstance()->handleTouchesEnd(f.ids, f.xs, f.ys);
}

void FrameDriver::touchCancel(int id, Vec2 point) {
    Fingers f = one(id, point);
    Director::getInstance()->handleTouchesCancel(f.ids, f.xs, f.ys);
}

void FrameDriver::tap(Vec2 point) {
    touchDown(0, point);
    step();
    touchUp(0, point);
    step();
}

void FrameDriver::drag(Vec2 from, Vec2 to, float seconds) {
    // Even a zero-second drag sends one move, at t = 1; without the minimum the finger would go up
    // with no move before it.
    int frames = std::max(1, framesFor(seconds));
    touchDown(0, from);
    step();
    for (int i = 1; i <= frames; ++i) {
        touchMove(0, lerp(from, to, float(i) / float(frames)));
        step();
    }
    touchUp(0, to);
    step();
}

void FrameDriver::twoFingers(Vec2 a0, Vec2 b0, Vec2 a1, Vec2 b1, float seconds) {
    Director* d = Director::getInstance();
    int frames = std::max(1, framesFor(seconds));
    Fingers start = two(a0, b0);
    d->handleTouchesBegin(start.ids, start.xs, start.ys);
    step();
    for (int i = 1; i <= frames; ++i) {
        float t = float(i) / float(frames);
        Fingers now = two(lerp(a0, a1, t), lerp(b0, b1, t));
        d->handleTouchesMove(now.ids, now.xs, now.ys);
        step();
    }
    Fingers end = two(a1, b1);
    d->handleTouchesEnd(end.ids, end.xs, end.ys);
    step();
}

// The two lengths are distances between the fingers: 100 to 200 starts them 50 either side of the
// centre and ends them at 100.
void FrameDriver::pinch(Vec2 centre, float from, float to, float seconds) {
    Vec2 half0{from / 2, 0};
    Vec2 half1{to / 2, 0};
    twoFingers(centre - half0, centre + half0, centre - half1, centre + half1, seconds);
}

// Interpolates the angle, not the positions, so both fingers stay on the circle; twoFingers would
// take them along straight lines, through the centre on a half turn.
void FrameDriver::turn(Vec2 centre, float radius, float degrees, float seconds) {
    Director* d = Director::getInstance();
    int frames = std::max(1, framesFor(seconds));
    auto at = [&](float deg) {
        // Clockwise on screen is a negative angle with y up.
        float rad = -deg * 3.14159265f / 180.0f;
        // For 90 degrees rad is about -1.57 and the offset (0, -radius), so the finger that began
        // right of the centre ends below it.
        Vec2 offset{radius * std::cos(rad), radius * std::sin(rad)};
        return two(centre - offset, centre + offset);
    };
    Fingers start = at(0);
    d->handleTouchesBegin(start.ids, start.xs, start.ys);
    step();
    for (int i = 1; i <= frames; ++i) {
        Fingers now = at(degrees * float(i) / float(frames));
        d->handleTouchesMove(now.ids, now.xs, now.ys);
        step();
    }
    Fingers end = at(degrees);
    d->handleTouchesEnd(end.ids, end.xs, end.ys);
    step();
}

void FrameDriver::back() {
    Director::getInstance()->handleKeyBackClicked();
    step();
}

} // namespace engine
