#pragma once

#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/Ref.h"
#include "engine/Scene.h"

namespace harness {

// An application whose launch step sets a 480 x 320 design space at content scale 2 and runs
// the scene `build` fills, so a frame of it has two pixels per point.
class DesignSceneApp : public engine::Application {
public:
    bool applicationDidFinishLaunching() override {
        engine::Director* d = engine::Director::getInstance();
        d->setDesignResolutionSize(480, 320);
        d->setContentScaleFactor(2);
        engine::RefPtr<engine::Scene> scene = engine::Scene::create();
        build(scene.get());
        d->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}

protected:
    virtual void build(engine::Scene* scene) { (void)scene; }
};

} // namespace harness
