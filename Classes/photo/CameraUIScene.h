#pragma once

// The live camera of the photo studio: the host's camera picture shows through the
// transparent surface, the current model stands over it and the camera buttons run down
// the right edge. The player poses the model and takes the picture; the host's answers
// arrive in the store and are polled every frame.

#include <vector>

#include "engine/Layer.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "photo/ModelGesture.h"

namespace engine {
class Touch;
}

class ModelLayer;

class CameraUIScene : public engine::Layer {
public:
    static engine::RefPtr<engine::Scene> scene();
    static engine::RefPtr<CameraUIScene> create();
    CameraUIScene() = default;
    // The host's live camera never outlives the scene.
    ~CameraUIScene() override;

    bool init() override;
    void initVar();
    // Every frame: the host's answer to the last request, if it has come.
    void scheduleRoot();
    // The shutter works again once a camera switch has had its second.
    void CameraRotateFlag();

    void onTouchesBegan(const std::vector<engine::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<engine::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<engine::Touch*>& touches) override;
    void keyBackClicked() override;

    // The model as the gesture moves her: the model layer's root sprite.
    [[nodiscard]] engine::Node* model() const;

    // Nodes of this scene's own subtree; its children keep them alive.
    engine::Sprite* uiBar = nullptr;
    engine::Sprite* cancelButton = nullptr;
    engine::Sprite* rotateButton = nullptr;
    engine::Sprite* takeButton = nullptr;
    ModelLayer* modelLayer = nullptr;
    ModelGesture gesture;
    // True for 1 s after a camera switch was asked for.
    bool rotating = false;
};
