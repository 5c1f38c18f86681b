#pragma once

// What the tutorial's tests share: a game booted into its tutorial, and a tap where the
// finger asks for one, then the half second in which the tutorial takes no touch.

#include <gtest/gtest.h>

#include <memory>

#include "AppHarness.h"
#include "engine/AudioEngine.h"
#include "scene_test_app.h"
#include "store/DataManager.h"
#include "tutorial/TutorialLayer.h"

// A booted game in its tutorial, with sound effects on and their plays recorded.
class TutorialFixture : public ::testing::Test {
protected:
    void SetUp() override {
        h = bootScene();
        dm = DataManager::getInstance();
        recorder = engine::AudioEngine::getInstance()->useRecorder();
        dm->tutorialActive = 1;
        dm->effectsOn = 1;
    }

    std::unique_ptr<harness::AppHarness> h;
    DataManager* dm = nullptr;
    engine::AudioRecorder* recorder = nullptr;
};

inline void tapOnward(harness::AppHarness& h, TutorialLayer* t) {
    const auto p = t->pointToTap();
    ASSERT_TRUE(p) << "stage " << t->stage << " step " << t->step << " takes no tap now";
    h.tap(t->convertToWorldSpace(*p));
    h.advance(0.6f);
}
