#pragma once

// The photo result: the picture the camera just took fills the screen, the model stands
// over it where she stood at the shot, and the player may still pose her before saving the
// composed picture to the photo album, mailing it for the contest, taking another picture
// or going home.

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

class CameraSaveScene : public engine::Layer {
public:
    static engine::RefPtr<engine::Scene> scene();
    static engine::RefPtr<CameraSaveScene> create();
    CameraSaveScene() = default;
    ~CameraSaveScene() override;

    bool init() override;
    void initVar();
    // Loads the host's picture file into the store's `capturedTexture`, past the texture
    // cache: every picture is written under the same name.
    void getCameraPicture();
    // Hides the buttons and asks the host to store the screen; 4 s later they come back.
    void savePicture();
    void savePhotoActionEnd();
    void open_mail();

    void onTouchesBegan(const std::vector<engine::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<engine::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<engine::Touch*>& touches) override;
    void keyBackClicked() override;

    [[nodiscard]] engine::Node* model() const;

    // Nodes of this scene's own subtree; its children keep them alive.
    engine::Sprite* photo = nullptr;
    engine::Sprite* saveButton = nullptr;
    engine::Sprite* backButton = nullptr;
    engine::Sprite* mailButton = nullptr;
    // Never shown: it places the button column and blocks gestures that start on it.
    engine::Sprite* layoutBar = nullptr;
    engine::Sprite* homeButton = nullptr;
    engine::Sprite* uiBar = nullptr;
    ModelLayer* modelLayer = nullptr;
    ModelGesture gesture;
    // From a save press until that save has been confirmed.
    bool saving = false;

private:
    // Each save has its own timer, so two saves under way both end with their message.
    int savesStarted = 0;
};
