#pragma once

// The agency office: the hub the player comes back to after every activity. It shows the
// current top model, the diamonds, coins and fame level, the six buttons along the bottom
// and the two framed photos, and it is where rewards are shown and counted up.

#include <cstdint>
#include <vector>

#include "common/Room.h"
#include "common/TopBar.h"
#include "engine/Geometry.h"
#include "engine/Layer.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

namespace engine {
class ColorLayer;
class ParticleSystem;
class Touch;
} // namespace engine

class ModelLayer;

class Office : public engine::Layer, public Room {
public:
    // A new scene holding a new office; also makes it the `officeLayer`.
    static engine::RefPtr<engine::Scene> scene();
    static engine::RefPtr<Office> create();
    // Use create(): a bare office has nothing on it until init().
    Office() = default;
    ~Office() override;

    bool init() override;
    bool initWithOffice();

    // Rebuild the model after the current model changed.
    void createModelLayer();
    // Show the reward layer for the reward waiting in the store.
    void reward(int id);

    // The room contract: count-up, level bar and level-up popup over the office.
    TopBar& statusBar() override { return bar; }
    void NumberSchedule() override { bar.NumberSchedule(); }
    void levelVarEvent() override;
    void levelUpEffect() override;
    void soundMenuEnabled(bool enabled) override { bar.setSoundMenuEnabled(enabled); }
    void createModel() override { createModelLayer(); }

    // Bottom buttons and the sound button.
    void AlbumButtonClicked();
    void FashionShowButtonClicked();
    void GuestButtonClicked();
    void QuestButtonClicked();
    void fittingButtonClicked();
    void soundMute(engine::Ref* sender);

    void onTouchesBegan(const std::vector<engine::Touch*>& touches) override;
    void keyBackClicked() override;

    // Nodes of this office's own subtree; its children keep them alive.
    engine::Sprite* background = nullptr;
    engine::Sprite* topBar = nullptr;
    // Level badge, counters and sound button on the menu bar.
    TopBar bar;
    ModelLayer* modelLayer = nullptr;
    engine::Sprite* questButton = nullptr;
    engine::Sprite* newBadge = nullptr;
    engine::ColorLayer* fadeCover = nullptr;
    engine::ParticleSystem* coffeeSteam = nullptr;

    // Touch areas of the bottom buttons and of the two framed photos.
    engine::Rect fashionShowRect;
    engine::Rect modelRect;
    engine::Rect questRect;
    engine::Rect pictureRect;
    engine::Rect fittingRect;
    engine::Rect awardRect;
    engine::Rect frameRectA;
    engine::Rect frameRectB;

    engine::Vec2 touchPoint;
    int32_t badgeJumps = 0;

private:
    void buildBottomButtons();
    void buildFramedPhotos();
    // Opens popup `kind` at `position` over the office, sliding by `slide` when not zero.
    void openPopup(int kind, engine::Vec2 position, int z, engine::Vec2 slide);
};

// The most recently created office; the tutorial reaches the office through it. Cleared
// when that office goes away.
extern Office* officeLayer;
