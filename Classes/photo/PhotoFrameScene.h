#pragma once

// The gallery of the two photo frames, each showing the picture last saved into it or its
// placeholder. Touching a frame opens the photo album for it.

#include <vector>

#include "engine/ColorLayer.h"
#include "engine/Geometry.h"
#include "engine/Ref.h"
#include "engine/Scene.h"

namespace engine {
class Touch;
}

class PhotoFrameScene : public engine::ColorLayer {
public:
    static engine::RefPtr<engine::Scene> scene();
    static engine::RefPtr<PhotoFrameScene> create();
    PhotoFrameScene() = default;
    ~PhotoFrameScene() override;

    bool init() override;
    void initVar();
    // The album for the 2x3 frame (`cameraType` 2) or the 3x2 frame (3).
    void editButtonClickedFrame_1();
    void editButtonClickedFrame_2();
    void backButton();

    void onTouchesBegan(const std::vector<engine::Touch*>& touches) override;
    void keyBackClicked() override;

    // Touch areas: the bounding boxes of the two frame images.
    engine::Rect frameRect1;
    engine::Rect frameRect2;
};
