#pragma once

// Every scene of the game the monkey may jump into. A scene that lands joins the monkey with
// one line in MonkeyScenes.cpp: its name and its entry function.

#include <vector>

#include "engine/Ref.h"
#include "engine/Scene.h"

struct MonkeyScene {
    const char* name;
    engine::RefPtr<engine::Scene> (*enter)();
};

[[nodiscard]] const std::vector<MonkeyScene>& monkeyScenes();
