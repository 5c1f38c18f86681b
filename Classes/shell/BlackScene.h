#pragma once

#include "engine/ColorLayer.h"
#include "engine/Ref.h"
#include "engine/Scene.h"

// A black screen that stands while the host's photo album (or camera) is open, and moves on
// when the host reports what the player did there.
class BlackScene : public engine::ColorLayer {
public:
    static engine::RefPtr<engine::Scene> scene();
    static engine::RefPtr<BlackScene> create();

    bool init() override;
    // Opens the album for the frames (`cameraType` 2 or 3), otherwise the camera.
    void initVar();
    // Every frame: the host's answer, if it has come.
    void androidCheckRoot();
    void keyBackClicked() override;
};
