#pragma once

// The runway that ends a styling run: the current model in her outfit under the lights,
// applause and sparkles. Whether the run clears a quest is decided once, as the show opens;
// then the status bar slides down, the reward layer pays, the coins count up and the bar
// slides away again. The player can store the runway in the photo album (some quests ask
// for that) and go home to the office.

#include <cstdint>

#include "common/Room.h"
#include "common/TopBar.h"
#include "engine/Geometry.h"
#include "engine/Layer.h"
#include "engine/Ref.h"
#include "engine/Scene.h"

namespace engine {
class ColorLayer;
class Menu;
class MenuItemImage;
class ParticleSystem;
class ProgressTimer;
class Sprite;
} // namespace engine

class ModelLayer;

class FashionShow : public engine::Layer, public Room {
public:
    static engine::RefPtr<engine::Scene> scene();
    static engine::RefPtr<FashionShow> create();
    // Use create(): a bare show has nothing on it until init().
    FashionShow() = default;
    ~FashionShow() override;

    bool init() override;
    // Builds the runway and opens the show.
    bool initWithFashionShow();
    // Applause, buttons, sparkles, the quest check and, when a quest was cleared, the bar's
    // slide into view followed by the reward.
    void AppearanceEnd();

    // Home: back to the office with the outfit taken off.
    void completeButton();
    // Camera: the runway into the photo album, or in a free fitting the camera scene.
    void cameraButton();
    // The two halves of the photo save: the album call after the flash, and 4 s later the
    // confirmation with the buttons back.
    void savePicture();
    void savePhotoActionEnd();

    // The reward layer for the quest the show cleared.
    void reward();

    // The room contract. The count-up ends by sliding the status bar out of view; a level
    // bar that fills without a level-up gives the buttons back.
    TopBar& statusBar() override { return bar; }
    void NumberSchedule() override;
    void countNumber();
    void levelVarEvent() override;
    void levelUpEffect() override;
    // The show has no sound button: a popup closing gives the home and camera buttons back,
    // except in the tutorial, which presses them itself.
    void soundMenuEnabled(bool enabled) override;

    // The status bar back out of view, above the top edge.
    void questAction();
    // One of the sparkle emitters over the runway.
    [[nodiscard]] static engine::RefPtr<engine::ParticleSystem> runawayParticle(engine::Vec2 point);

    void keyBackClicked() override;

    // The status bar's parts, built and owned by `bar`.
    [[nodiscard]] engine::Sprite* levelBox() const { return bar.levelButton; }
    [[nodiscard]] engine::Sprite* diamondBox() const { return bar.diamondCounter; }
    [[nodiscard]] engine::Sprite* coinBox() const { return bar.coinCounter; }
    [[nodiscard]] engine::ProgressTimer* levelBar() const { return bar.levelBar; }

    // Nodes of this show's own subtree; its children keep them alive.
    engine::Sprite* topBar = nullptr;
    engine::Sprite* spotlight = nullptr;
    engine::Sprite* background = nullptr;
    // Until it has faded away; then it is removed and this is null.
    engine::ColorLayer* fadeCover = nullptr;
    ModelLayer* modelLayer = nullptr;
    engine::Menu* buttonMenu = nullptr;
    engine::MenuItemImage* homeItem = nullptr;
    engine::MenuItemImage* cameraItem = nullptr;
    // The camera's white flash while it fades; null otherwise.
    engine::ColorLayer* flash = nullptr;
    engine::ParticleSystem* particles[3] = {};

    // Level badge, counters and level bar, above the top edge until a reward.
    TopBar bar;
    // From the camera press until the save is confirmed.
    bool saving = false;
    // Once home has started the return to the office.
    bool leaving = false;

private:
    // Moves the status bar's four parts by `dy` in 1 s.
    void slideStatusBar(float dy);
    [[nodiscard]] float barHeight() const;
};
