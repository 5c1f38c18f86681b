#pragma once

// The one- and two-finger gesture the camera and the photo result share: one finger drags
// the model, two pinch and turn her about where she stands. It runs on the process-wide
// touch tracker, so a drag starts only once every finger of a pinch has been lifted.

#include <vector>

#include "engine/Geometry.h"

namespace engine {
class Node;
class Touch;
} // namespace engine

struct ModelGesture {
    // The model's position kept while two fingers pinch and turn her.
    engine::Vec2 modelPos;
    // The dragging finger at its last move.
    engine::Vec2 lastTouch;
    // The first two fingers where they came down.
    engine::Vec2 touchStart[2];
    // Scale and rotation the running gesture gives the model, and hers when it began.
    float curScale = 1;
    float curRotation = 0;
    float baseScale = 1;
    float baseRotation = 0;

    // A fresh tracker and the gesture's base taken from the model as she stands.
    void start(const engine::Node* model);
    // `blocker` is the button bar: a first finger inside it starts or moves nothing.
    void began(const std::vector<engine::Touch*>& touches, const engine::Node* blocker);
    void moved(const std::vector<engine::Touch*>& touches, const engine::Node* blocker, engine::Node* model);
    void ended(const std::vector<engine::Touch*>& touches, const engine::Node* model);
};
