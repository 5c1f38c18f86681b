#pragma once

// The frame editor: the picture chosen in the album lies under a white mask whose window
// has the shape of the frame. The player drags and pinches it until the window shows the
// part she wants; OK cuts that part out and keeps it as the frame's picture.

#include <vector>

#include "engine/Geometry.h"
#include "engine/Layer.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

namespace engine {
class Menu;
class Touch;
} // namespace engine

class FrameEditScene : public engine::Layer {
public:
    static engine::RefPtr<engine::Scene> scene();
    static engine::RefPtr<FrameEditScene> create();
    FrameEditScene() = default;
    ~FrameEditScene() override;

    bool init() override;
    void initVar();
    // Loads "keshTempSavePic2.png" into the store's `capturedTexture`, past the texture cache.
    void getCameraPicture();
    // The band along the right edge under the buttons.
    void createBottom();
    // OK (tag 0) keeps the framed part and goes home; back (tag 1) opens the album again.
    void buttonClicked(engine::Ref* sender);
    void cutFrameAndSave();

    void onTouchesBegan(const std::vector<engine::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<engine::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<engine::Touch*>& touches) override;
    void keyBackClicked() override;

    // The frame window F on screen: the outline's bounding box.
    [[nodiscard]] engine::Rect frameRect() const;
    // Moves the picture back over the whole window after a gesture.
    void snapToFrame();

    // The picture's scale when it first fills the window.
    float fitScale = 1;
    // Nodes of this scene's own subtree; its children keep them alive.
    engine::Sprite* photo = nullptr;
    engine::Menu* buttonMenu = nullptr;
    engine::Sprite* frameLine = nullptr;
    engine::Vec2 photoPos;
    engine::Vec2 lastTouch;
    engine::Vec2 touchStart[2];
    float curScale = 1;
    // The picture never turns here; kept so a release reads like the camera's.
    float curRotation = 0;
    float baseScale = 1;
    float baseRotation = 0;

private:
    // Without a picture there is nothing to fit or frame: say so and go back to the gallery.
    void pictureUnreadable();
};
