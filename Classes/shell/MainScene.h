#pragma once

#include "engine/Layer.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

#include <cstdint>

// The title: background, the flickering game logo, falling stars and the pulsing start button.
class MainScene : public engine::Layer {
public:
    static engine::RefPtr<engine::Scene> scene();
    static engine::RefPtr<MainScene> create();

    bool init() override;
    // The start button: on to the office, no way back.
    void startClicked();
    // Every 0.5 s: the next of the two logo overlays.
    void logoAction();
    // The quit question.
    void keyBackClicked() override;

    // Children of this layer (the overlay a child of the logo); the tree keeps them alive.
    engine::Sprite* background = nullptr;
    engine::Sprite* logo = nullptr;
    engine::Sprite* logoOverlay = nullptr;
    // Which overlay logoAction shows next: 1 or 2.
    int32_t logoIndex = 1;
};
