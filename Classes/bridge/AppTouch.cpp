#include "bridge/AppTouch.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>

AppTouch appTouch{};

void TOUCH_INIT() {
    appTouch.touchCount = 0;
    appTouch.touchMaxCount = 0;
    appTouch.firstId = -1;
    appTouch.secondId = -1;
    appTouch.firstPoint = {};
    appTouch.secondPoint = {};
}

void TOUCH_BEGIN(int id, engine::Vec2 p) {
    if (appTouch.touchCount >= 2) return;
    if (appTouch.firstId == -1) {
        appTouch.firstId = id;
        appTouch.firstPoint = p;
    } else if (appTouch.secondId == -1) {
        appTouch.secondId = id;
        appTouch.secondPoint = p;
    } else {
        return;
    }
    ++appTouch.touchMaxCount;
    ++appTouch.touchCount;
    if (appTouch.touchCount == 2) {
        appTouch.firstDistance = getTouchDistance();
        appTouch.firstVector = appTouch.firstPoint - appTouch.secondPoint;
    }
}

void TOUCH_MOVE(int id, engine::Vec2 p) {
    if (id == appTouch.firstId) {
        appTouch.firstPoint = p;
    } else if (id == appTouch.secondId) {
        appTouch.secondPoint = p;
    }
}

namespace {

void liftOne() {
    if (--appTouch.touchCount == 0) appTouch.touchMaxCount = 0;
}

} // namespace

void TOUCH_END(int id) {
    if (id == appTouch.firstId) {
        appTouch.firstId = -1;
        liftOne();
    }
    if (id == appTouch.secondId) {
        appTouch.secondId = -1;
        liftOne();
    }
}

int getTouchCount() { return appTouch.touchCount; }

int getTouchMaxCount() { return appTouch.touchMaxCount; }

float getTouchDistance() {
    if (appTouch.touchCount < 2) return -1;
    return appTouch.firstPoint.distance(appTouch.secondPoint);
}

float getTouchFirstDistance() { return appTouch.firstDistance; }

float getTouchAngle() {
    if (appTouch.touchCount == 1) return 0;
    const engine::Vec2 v = appTouch.firstPoint - appTouch.secondPoint;
    const engine::Vec2 f = appTouch.firstVector;
    if (f == v) return 0;
    // Fingers on the same spot have no direction, so there is no turn to measure.
    if (f.length() == 0 || v.length() == 0) return 0;
    // Rounding can push the dot product of two unit vectors just past +-1.
    const float dot = std::clamp(f.normalized().dot(v.normalized()), -1.f, 1.f);
    const float a = std::acos(dot);
    if (a < 0 || a > std::numbers::pi_v<float>) return 0;
    const float c = f.x * v.y - f.y * v.x;
    return (c > 0 ? -a : a) * 180.f / std::numbers::pi_v<float>;
}

int64_t millisecondsFromClock(int64_t seconds, int64_t microseconds) {
    // Unsigned arithmetic wraps where the signed 32-bit sum would overflow.
    const uint32_t ms = static_cast<uint32_t>(seconds) * 1000u + static_cast<uint32_t>(microseconds / 1000);
    return static_cast<int32_t>(ms);
}

int64_t getCurrentTime() {
    using namespace std::chrono;
    const int64_t us = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    // Whole seconds and the microseconds into them, as a wall-clock reading splits them
    // (floored, so a reading before 1970 keeps its microseconds in 0..999999).
    const int64_t seconds = us >= 0 ? us / 1000000 : -((-us + 999999) / 1000000);
    return millisecondsFromClock(seconds, us - seconds * 1000000);
}
