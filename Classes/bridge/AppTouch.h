#pragma once

// Follows up to two fingers for the photo scenes' drag, pinch and turn, and the
// millisecond clock the start-up stopwatch reads.

#include <cstdint>

#include "engine/Geometry.h"

struct AppTouch {
    int32_t touchCount;    // fingers down now (0..2)
    int32_t touchMaxCount; // fingers put down since all were last lifted
    engine::Vec2 firstPoint;
    int32_t firstId; // -1 when slot 1 is free
    engine::Vec2 secondPoint;
    int32_t secondId;         // -1 when slot 2 is free
    float firstDistance;      // between the fingers when the second came down
    engine::Vec2 firstVector; // firstPoint - secondPoint when the second came down
};

// Zero at start; each photo scene calls TOUCH_INIT before using it.
extern AppTouch appTouch;

void TOUCH_INIT();
void TOUCH_BEGIN(int id, engine::Vec2 p);
void TOUCH_MOVE(int id, engine::Vec2 p);
void TOUCH_END(int id);

[[nodiscard]] int getTouchCount();
[[nodiscard]] int getTouchMaxCount();
// -1 unless two fingers are down.
[[nodiscard]] float getTouchDistance();
[[nodiscard]] float getTouchFirstDistance();
// Turn of the finger pair since the second finger came down, in degrees: positive
// clockwise (y up), the engine's rotation direction.
[[nodiscard]] float getTouchAngle();

// Wall-clock milliseconds in signed 32-bit arithmetic, widened; it wraps about every 24.8
// days, so only differences mean anything.
[[nodiscard]] int64_t getCurrentTime();
// The same computation for a given clock reading.
[[nodiscard]] int64_t millisecondsFromClock(int64_t seconds, int64_t microseconds);
