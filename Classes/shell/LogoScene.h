#pragma once

#include "engine/Layer.h"
#include "engine/Ref.h"
#include "engine/Scene.h"

// The opening: the two company logos one after the other, then the title.
class LogoScene : public engine::Layer {
public:
    static engine::RefPtr<engine::Scene> scene();
    static engine::RefPtr<LogoScene> create();

    bool init() override;
    // Asks for the title scene; only the first call does anything.
    void EnterMain();

    // Touches are taken so nothing reaches another handler during the logos, and ignored.
    bool onTouchBegan(engine::Touch* touch) override;

    // Set once the title scene has been asked for.
    bool flag = false;
};
