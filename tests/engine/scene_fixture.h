#pragma once

#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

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

// A SceneFixture whose nodes write one character into `log` whenever they are stepped, so a
// frame reads as the order in which they were visited.
class LoggingSceneFixture : public SceneFixture {
protected:
    // Nodes on the stage, one per character of `names`, each handed to `attach` with its name
    // once it is on the stage.
    std::vector<engine::RefPtr<engine::Node>> nodesOnStage(const std::string& names,
                                                           const std::function<void(engine::Node*, char)>& attach) {
        std::vector<engine::RefPtr<engine::Node>> nodes;
        for (char name : names) {
            auto n = engine::Node::create();
            scene->addChild(n);
            attach(n.get(), name);
            nodes.push_back(n);
        }
        return nodes;
    }

    // What one frame wrote into the log.
    std::string oneFrame() {
        log.clear();
        frames(1);
        return log;
    }

    std::string log;
};
