#pragma once

// Every scene of the game by name. A scene moves on to another through here, so it never
// includes the other scene's header and rooms can replace each other freely. A new scene
// is one line in SceneId and one case in SceneFactory.cpp.

#include "engine/Ref.h"

namespace engine {
class Scene;
}

enum class SceneId {
    Logo,
    Title,
    Office,
    DressRoom,
    Black,
    MakeupRoom,
    HairRoom,
};

namespace SceneFactory {

// A new engine scene holding the scene's layer (the scene class's own scene()).
[[nodiscard]] engine::RefPtr<engine::Scene> create(SceneId id);

// Replaces the running scene with a new `id`: at once, through black, or cross-faded.
void replace(SceneId id);
void fadeTo(SceneId id, float seconds);
void crossFadeTo(SceneId id, float seconds);

} // namespace SceneFactory
