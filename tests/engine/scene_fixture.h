#pragma once

#include "engine/Director.h"
#include "engine/Scene.h"

#include <gtest/gtest.h>

#include <cmath>

// A running 480 x 320 scene driven frame by frame at 1/60 s, with no GL and no backend.
class SceneFixture : public ::testing::Test {
protected:
    static constexpr float kStep = 1.0f / 60;

    void SetUp() override {
        director = engine::Director::getInstance();
        director->reset();
        director->setFrameSize({480, 320});
        director->setDesignResolutionSize(480, 320);
        scene = engine::Scene::create();
        director->runWithScene(scene);
    }

    void TearDown() override {
        director->reset();
        scene = nullptr;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            director->mainLoop(kStep);
        }
    }

    // Advances by a whole number of frames.
    void advance(float seconds) { frames(int(std::lround(seconds / kStep))); }

    [[nodiscard]] uint64_t frame() const { return director->getTotalFrames(); }

    engine::Director* director = nullptr;
    engine::RefPtr<engine::Scene> scene;
};
