#pragma once

// Every scene of the game the monkey may jump into. A scene that lands joins the monkey with
// one line in MonkeyScenes.cpp: its name and its SceneId.

#include <vector>

#include "shell/SceneFactory.h"

struct MonkeyScene {
    const char* name;
    SceneId id;
};

[[nodiscard]] const std::vector<MonkeyScene>& monkeyScenes();
