#pragma once

// Scenes a tour script may step into directly with "enter NAME", for scenes a player does not
// reach from the office yet (the way there is still being built). Tours only: the game itself
// never moves this way.

#include <optional>
#include <string>

#include "shell/SceneFactory.h"

// The scene a tour names: "dress-room"; none for any other name.
[[nodiscard]] std::optional<SceneId> tourScene(const std::string& name);

// Replaces the running scene with the one `name` names, in the state the way there would
// leave the store (a styling run: the model in her own clothes no more, no free fitting).
// False for a name tourScene does not know.
bool enterTourScene(const std::string& name);
