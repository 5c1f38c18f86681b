#pragma once

#include "engine/Application.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

#include <map>

// A small runnable example of the engine: sprites (pictures drawn here over a background
// from the generated art when it is there), actions, and touches that move, pinch and turn
// a sprite. Lets both the window and the headless mode be seen working before the game.
class EngineDemoApplication : public engine::Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};

class EngineDemoLayer : public engine::Layer {
public:
    // Tags the demo's nodes carry, so tests and scripts can find them.
    static constexpr int kTagLayer = 7001;
    static constexpr int kTagCursor = 7002;
    static constexpr int kTagSpinner = 7003;
    static constexpr int kTagJumper = 7004;
    static constexpr int kTagFader = 7005;

    static engine::RefPtr<engine::Scene> scene();
    static engine::RefPtr<EngineDemoLayer> create();
    bool init() override;

    void onTouchesBegan(const std::vector<engine::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<engine::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<engine::Touch*>& touches) override;
    void onTouchesCancelled(const std::vector<engine::Touch*>& touches) override;
    void keyBackClicked() override;

private:
    void fingersChanged();

    engine::Sprite* m_cursor = nullptr; // child of this layer
    std::map<int, engine::Vec2> m_fingers;
    // Two-finger gesture start: finger distance and angle, cursor scale and rotation.
    float m_startDistance = 0, m_startAngle = 0, m_startScale = 1, m_startRotation = 0;
    bool m_flipped = false;
};
