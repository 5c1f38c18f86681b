#pragma once

// The second styling room: the model at full size with her hair on, and the hair picker of
// the current theme. In a free fitting a theme button lets the hair come from any theme.

#include <cstdint>

#include "common/Room.h"
#include "common/TopBar.h"
#include "engine/Layer.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

namespace engine {
class Menu;
}

class HairLayer;
class ModelLayer;

class HairRoom : public engine::Layer, public Room {
public:
    static engine::RefPtr<engine::Scene> scene();
    static engine::RefPtr<HairRoom> create();
    // Use create(): a bare room has nothing on it until init().
    HairRoom() = default;
    ~HairRoom() override;

    bool init() override { return initWithHairRoom(); }
    bool initWithHairRoom();

    // A new hair picker for the current theme.
    void setHairLayer();

    void nextTouched(engine::Ref* sender = nullptr);
    void backButtonClicked(engine::Ref* sender = nullptr);
    void ThemeSelect(engine::Ref* sender = nullptr);
    void soundMute(engine::Ref* sender = nullptr);

    TopBar& statusBar() override { return bar; }
    void NumberSchedule() override { bar.NumberSchedule(); }
    void levelVarEvent() override;
    void levelUpEffect() override;
    void soundMenuEnabled(bool enabled) override { bar.setSoundMenuEnabled(enabled); }
    // The theme popup changed the theme: the picker shows its hair.
    void rebuildPicker() override;
    void countNumber() { bar.countNumber(); }
    void keyBackClicked() override;

    // How often the next button went through (it goes once).
    int32_t nextPressed = 0;
    engine::Sprite* background = nullptr;
    // Level badge and bar, counters, sound button and the coin count-up.
    TopBar bar;
    HairLayer* hairLayer = nullptr;
    ModelLayer* modelLayer = nullptr;
    engine::Menu* buttonMenu = nullptr;
    engine::Menu* themeMenu = nullptr;

private:
    void buildButtons();
};
