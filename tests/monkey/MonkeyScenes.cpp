#include "MonkeyScenes.h"

#include "BlackScene.h"
#include "LogoScene.h"
#include "MainScene.h"
#include "Office.h"

const std::vector<MonkeyScene>& monkeyScenes() {
    static const std::vector<MonkeyScene> scenes = {
        {"logo", &LogoScene::scene},
        {"title", &MainScene::scene},
        {"office", &Office::scene},
        {"waiting", &BlackScene::scene},
    };
    return scenes;
}
