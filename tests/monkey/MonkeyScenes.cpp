/*
 * Holds the table that jumps are drawn from and that gives scenes their names in reports; it is
 * built on the first call, and later calls return a reference to the same list.
 */
#include "MonkeyScenes.h"

const std::vector<MonkeyScene>& monkeyScenes() {
    static const std::vector<MonkeyScene> scenes = {
        {"logo", SceneId::Logo},
        {"title", SceneId::Title},
        {"office", SceneId::Office},
        {"waiting", SceneId::Black},
        {"makeup room", SceneId::MakeupRoom},
        {"hair room", SceneId::HairRoom},
        {"dress room", SceneId::DressRoom},
        {"show", SceneId::FashionShow},
        {"camera", SceneId::CameraUI},
        {"camera result", SceneId::CameraSave},
        {"photo frames", SceneId::PhotoFrames},
        {"frame editor", SceneId::FrameEdit},
    };
    return scenes;
}
