#pragma once

// Every scene of the game by name. A scene moves on to another through here, so it never
// includes the other scene's header and rooms can replace each other freely. A new scene
// is one line in SceneId and one case in SceneFactory.cpp.

#include <optional>

#include "common/Destination.h"
#include "engine/Ref.h"

namespace engine {
class Scene;
}

enum class SceneId {
    Logo,
    Title,
    Office,
    Black,
    // The styling rooms.
    MakeupRoom,
    HairRoom,
    DressRoom,
    FashionShow,
    // The photo studio: the live camera, the photo result, the frame gallery and editor.
    CameraUI,
    CameraSave,
    PhotoFrames,
    FrameEdit,
};

namespace SceneFactory {

// A new engine scene holding the scene's layer (the scene class's own scene()).
[[nodiscard]] engine::RefPtr<engine::Scene> create(SceneId id);

// Replaces the running scene with a new `id`: at once, through black, or cross-faded.
void replace(SceneId id);
void fadeTo(SceneId id, float seconds);
void crossFadeTo(SceneId id, float seconds);

// The scene as a target: its root layer's tag (0 for scenes without one) and its name.
[[nodiscard]] Destination destinationOf(SceneId id);
// The scene the last replace, fadeTo or crossFadeTo moved to, for tests (and the monkey) to
// see where a button led; cleared by forgetLastRequest.
[[nodiscard]] const std::optional<SceneId>& lastRequest();
void forgetLastRequest();

} // namespace SceneFactory
