#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "DrawnNumbers.h"
#include "HostCallLog.h"
#include "OpenedTarget.h"
#include "bridge/Modeljni.h"
#include "common/GameTags.h"
#include "common/Room.h"
#include "engine/AudioEngine.h"
#include "engine/Bridge.h"
#include "engine/ColorLayer.h"
#include "engine/Director.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/MessageBox.h"
#include "engine/ParticleSystem.h"
#include "engine/ProgressTimer.h"
#include "model/ModelLayer.h"
#include "office/PopupLayer.h"
#include "office/RewardLayer.h"
#include "scene_test_app.h"
#include "shell/SceneFactory.h"
#include "show/FashionShow.h"
#include "store/DataManager.h"
#include "tutorial/TutorialLayer.h"
#include "tutorial/TutorialSteps.h"

using namespace engine;
using harness::shownLevel;
using harness::shownNumber;

namespace {

constexpr float W = 480;
constexpr float H = 320;
const Vec2 kHome(W / 2 + 140, H / 2 - 132);
const Vec2 kCamera(W / 2 + 200, H / 2 - 132);

class FashionShowTest : public ::testing::Test {
protected:
    void SetUp() override {
        h = bootScene();
        dm = DataManager::getInstance();
        recorder = AudioEngine::getInstance()->useRecorder();
        dm->runwayMusicPlaying = 0;
        dm->showKind = 0;
        dm->fittingMode = 0;
        dm->levelUpShown = 0;
        dm->tutorialPhotoSaved = 0;
        MessageBoxes::clearShown();
        harness::forgetOpened();
        fakeHost();
    }
    void TearDown() override {
        Bridge::registry().unregisterAll();
        h.reset();
    }

    // The show through the scene factory, as the dress room's complete button opens it.
    FashionShow* enter() {
        SceneFactory::replace(SceneId::FashionShow);
        // What the show itself opens is what the tests look at, not the way in.
        SceneFactory::forgetLastRequest();
        h->step();
        return h->find<FashionShow>(kFashionShowTag);
    }

    // A host that answers the calls the show makes and records them in order.
    void fakeHost() {
        BridgeRegistry& reg = Bridge::registry();
        reg.registerStatic(
            kHostClass, "cppCall", "()Ljava/lang/Object;",
            [&reg](BridgeObject, const std::vector<BridgeValue>&) -> BridgeValue { return reg.newObject(kHostClass); });
        for (const char* name : {"startDialog", "endDialog", "addMob"}) {
            reg.registerMethod(kHostClass, name, "()V", [this, name](BridgeObject, const std::vector<BridgeValue>&) {
                hostCalls.push_back(name);
                return BridgeValue{};
            });
        }
        reg.registerMethod(kHostClass, "savePhotoAlbum", "(I)V",
                           [this](BridgeObject, const std::vector<BridgeValue>& a) {
                               hostCalls.push_back("savePhotoAlbum " + std::to_string(std::get<int32_t>(a.at(0))));
                               return BridgeValue{};
                           });
        logYesNoBox(reg, hostCalls);
    }

    // Makes the show's opening check clear model 0's couture show quest (a new game's second).
    void clearTheShowQuestOnEntry() {
        dm->currentModel = 0;
        dm->currentTheme = 0;
        dm->showKind = 1;
    }

    float barHeight(FashionShow* show) const { return show->topBar->getContentSize().height; }

    // Where the four parts of the status bar are, relative to the hidden bar's y.
    std::vector<float> barOffsets(FashionShow* show) const {
        const float hidden = H + show->topBar->getContentSize().height / 2;
        return {show->topBar->getPositionY() - hidden, show->levelBox()->getPositionY() - hidden,
                show->coinBox()->getPositionY() - hidden, show->diamondBox()->getPositionY() - hidden};
    }

    std::unique_ptr<harness::AppHarness> h;
    DataManager* dm = nullptr;
    AudioRecorder* recorder = nullptr;
    std::vector<std::string> hostCalls;
};

} // namespace

TEST_F(FashionShowTest, RunwayIsBuiltBehindABlackCoverThatLifts) {
    dm->coins = 340;
    dm->diamonds = 12;
    dm->fameLevel = 6;
    dm->levelPercent = 55;
    dm->currentRoom = kRoomDress;
    FashionShow* show = enter();
    ASSERT_TRUE(show);
    EXPECT_EQ(dm->currentRoom, kRoomFashionShow);
    EXPECT_EQ(runningRoom(), show);
    EXPECT_TRUE(show->isKeypadEnabled());
    EXPECT_FALSE(show->leaving);
    EXPECT_FALSE(show->saving);

    ASSERT_TRUE(show->background && show->spotlight && show->modelLayer);
    EXPECT_EQ(show->background->getPosition(), Vec2(W / 2, H / 2));
    EXPECT_EQ(show->background->getZOrder(), 0);
    EXPECT_EQ(show->spotlight->getPosition(), Vec2(W / 2, H / 2 - 5));
    EXPECT_EQ(show->spotlight->getZOrder(), 10);
    EXPECT_FLOAT_EQ(show->modelLayer->getScale(), 0.29f);
    EXPECT_EQ(show->modelLayer->getPosition(), Vec2(W / 2 - 45, H / 2 - 100));
    EXPECT_EQ(show->modelLayer->getZOrder(), 0);
    EXPECT_EQ(h->find(kModelLayerTag), show->modelLayer);

    // The status bar waits just above the top edge, drawing the store's numbers.
    ASSERT_TRUE(show->topBar && show->levelBox() && show->coinBox() && show->diamondBox() && show->levelBar());
    const float barY = H + barHeight(show) / 2;
    EXPECT_EQ(show->topBar->getPosition(), Vec2(W / 2, barY));
    EXPECT_EQ(show->diamondBox()->getPosition(), Vec2(W / 2 + 17, barY));
    EXPECT_EQ(show->coinBox()->getPosition(), Vec2(W / 3, barY));
    EXPECT_EQ(show->levelBox()->getPosition(), Vec2(W / 10 + 10, barY));
    EXPECT_GE(show->topBar->boundingBox().minY(), H);
    EXPECT_EQ(show->topBar->getZOrder(), 101);
    EXPECT_EQ(show->diamondBox()->getZOrder(), 101);
    EXPECT_EQ(show->coinBox()->getZOrder(), 104);
    EXPECT_EQ(show->levelBox()->getZOrder(), 104);
    EXPECT_EQ(shownNumber(show->coinBox()), "340");
    EXPECT_EQ(shownNumber(show->diamondBox()), "12");
    EXPECT_EQ(shownLevel(show->levelBox(), false), "6");
    EXPECT_EQ(show->levelBar()->getParent(), show->levelBox());
    EXPECT_EQ(show->levelBar()->getPosition(), Vec2(73.5f, 15.5f));

    // Home and camera buttons, live at once.
    ASSERT_TRUE(show->buttonMenu && show->homeItem && show->cameraItem);
    EXPECT_EQ(show->buttonMenu->getParent(), show);
    EXPECT_EQ(show->buttonMenu->getZOrder(), 10);
    EXPECT_EQ(show->homeItem->getPosition(), kHome);
    EXPECT_EQ(show->cameraItem->getPosition(), kCamera);
    EXPECT_EQ(show->homeItem->getOpacity(), 255);
    EXPECT_TRUE(show->buttonMenu->isEnabled());

    // Three sparkle emitters along the top, over the runway.
    const Vec2 sparkles[] = {{W / 2 + 100, H / 2 + 200}, {W / 2, H / 2 + 200}, {W / 2 - 100, H / 2 + 200}};
    for (int i = 0; i < 3; ++i) {
        ParticleSystem* p = show->particles[i];
        ASSERT_TRUE(p) << i;
        EXPECT_EQ(p->getParent(), show);
        EXPECT_EQ(p->getPosition(), sparkles[i]);
        EXPECT_FLOAT_EQ(p->getScale(), 0.3f);
        EXPECT_EQ(p->getZOrder(), 10);
    }

    // The black cover fades over 2 s and goes; the level bar shows the store's progress.
    ASSERT_TRUE(show->fadeCover);
    EXPECT_EQ(show->fadeCover->getZOrder(), 1000);
    EXPECT_EQ(show->fadeCover->getOpacity(), 255);
    h->advance(1.0f);
    ASSERT_TRUE(show->fadeCover);
    EXPECT_NEAR(show->fadeCover->getOpacity(), 128, 6);
    h->advance(1.05f);
    EXPECT_FALSE(show->fadeCover);
    for (ParticleSystem* p : show->particles) EXPECT_GT(p->getParticleCount(), 0u);
    EXPECT_FLOAT_EQ(show->levelBar()->getPercentage(), 55);
    EXPECT_TRUE(h->missingAssets().empty());
}

TEST_F(FashionShowTest, ApplauseAndTheRunwayTuneUnlessItIsAlreadyPlaying) {
    struct Case {
        uint8_t runwayTunePlaying;
        uint8_t musicOn;
        uint8_t effectsOn;
        bool tuneStarts;
    };
    for (const Case& c : {Case{0, 1, 1, true}, Case{0, 0, 1, false}, Case{1, 1, 0, false}}) {
        SCOPED_TRACE(testing::Message() << int(c.runwayTunePlaying) << int(c.musicOn) << int(c.effectsOn));
        recorder->clearCalls();
        dm->runwayMusicPlaying = c.runwayTunePlaying;
        dm->musicOn = c.musicOn;
        dm->effectsOn = c.effectsOn;
        dm->officeMusicPlaying = 1;
        dm->roomMusicPlaying = 1;
        enter();
        bool played = false;
        for (const AudioCall& call : recorder->calls()) {
            if (call.kind == AudioCall::Kind::PlayMusic) {
                played = true;
                EXPECT_EQ(call.file, "runway.mp3");
                EXPECT_TRUE(call.loop);
            }
        }
        EXPECT_EQ(played, c.tuneStarts);
        EXPECT_EQ(dm->runwayMusicPlaying, 1);
        if (!c.runwayTunePlaying) {
            EXPECT_EQ(dm->officeMusicPlaying, 0);
            EXPECT_EQ(dm->roomMusicPlaying, 0);
        }
        EXPECT_EQ(recorder->playedEffects(),
                  c.effectsOn ? std::vector<std::string>{"applause.mp3"} : std::vector<std::string>{});
    }
}

TEST_F(FashionShowTest, AShowThatClearsNoQuestKeepsTheBarHiddenAndTheButtonsLive) {
    dm->currentModel = 0;
    dm->showKind = 2; // no special show quest for model 0 in couture
    FashionShow* show = enter();
    ASSERT_TRUE(show);
    EXPECT_EQ(dm->pendingReward, -1);
    h->advance(2.5f);
    EXPECT_EQ(barOffsets(show), (std::vector<float>{0, 0, 0, 0}));
    EXPECT_FALSE(harness::takeOpened()) << "no reward layer";
    EXPECT_TRUE(show->buttonMenu->isEnabled());

    // The camera answers the first tap.
    h->tap(kCamera);
    EXPECT_TRUE(show->saving);
}

TEST_F(FashionShowTest, AClearedQuestSlidesTheBarInAndThenOpensTheReward) {
    clearTheShowQuestOnEntry();
    FashionShow* show = enter();
    ASSERT_TRUE(show);
    EXPECT_EQ(dm->pendingRewardQuestType, 3);
    EXPECT_EQ(dm->pendingReward, 1);
    EXPECT_FALSE(show->buttonMenu->isEnabled());
    const float bar = barHeight(show);

    h->advance(0.5f);
    for (float dy : barOffsets(show)) EXPECT_NEAR(dy, -bar / 2, bar / 20);
    h->advance(0.45f);
    EXPECT_FALSE(harness::takeOpened()) << "the reward waits for the bar";
    h->advance(0.1f);
    EXPECT_EQ(harness::takeOpened(), layerDestination(kRewardLayerTag, "reward layer"));
    auto* reward = h->find<RewardLayer>(kRewardLayerTag);
    ASSERT_TRUE(reward);
    EXPECT_EQ(reward->getParent(), show);
    EXPECT_EQ(reward->getZOrder(), 102);
    EXPECT_EQ(reward->getPosition(), Vec2(W / 2, H / 2));
    EXPECT_EQ(reward->questType, 3);
    EXPECT_EQ(dm->rewardOpen, 1);
    EXPECT_EQ(barOffsets(show), (std::vector<float>{-bar, -bar, -bar, -bar}));
    EXPECT_LE(show->topBar->boundingBox().maxY(), H);

    // The buttons take no touches while the reward is being paid.
    recorder->clearCalls();
    h->tap(kHome);
    h->tap(kCamera);
    h->step();
    EXPECT_EQ(h->find<FashionShow>(kFashionShowTag), show);
    EXPECT_FALSE(show->saving);
    EXPECT_TRUE(recorder->playedEffects().empty());
}

// What the reward layer does to the scene below: coins count up, then the bar slides away.
TEST_F(FashionShowTest, CoinsCountUpInStepsOfTenAndThenTheBarSlidesOut) {
    clearTheShowQuestOnEntry();
    dm->coins = 250;
    FashionShow* show = enter();
    h->advance(1.1f);
    const float bar = barHeight(show);
    ASSERT_EQ(barOffsets(show), (std::vector<float>{-bar, -bar, -bar, -bar}));

    dm->coins += 100;
    dm->lastCoinGain = 100;
    Room* room = runningRoom();
    ASSERT_EQ(room, show);
    room->NumberSchedule();
    std::vector<std::string> shown;
    h->advance(0.1f);
    shown.push_back(shownNumber(show->coinBox()));
    for (int i = 0; i < 10; ++i) {
        h->advance(0.05f);
        shown.push_back(shownNumber(show->coinBox()));
    }
    EXPECT_EQ(shown,
              (std::vector<std::string>{"260", "270", "280", "290", "300", "310", "320", "330", "340", "350", "350"}));
    EXPECT_FALSE(show->bar.isCounting());

    // The count landed 0.55 s after the start; the bar has been going up since.
    for (float dy : barOffsets(show)) EXPECT_GT(dy, -bar);
    h->advance(1.0f);
    EXPECT_EQ(barOffsets(show), (std::vector<float>{0, 0, 0, 0}));
    EXPECT_EQ(shownNumber(show->coinBox()), "350");
}

// The whole reward as the player sees it: OK, the coins counted up on the show's counter, the
// bar away again, and the buttons back once the level bar has run, or once the level-up
// popup has gone; in the tutorial they stay with the tutorial.
TEST_F(FashionShowTest, TheRewardPaysIntoTheShowAndGivesTheButtonsBack) {
    struct Case {
        const char* what;
        int32_t level;
        float experience; // before the show's 40
        uint8_t tutorial;
        bool buttonsBack;
    };
    const Case cases[] = {
        {"within the level", 1, 0, 0, true},
        {"within the level, tutorial", 1, 0, 1, false},
        {"level-up to 7 (no new model)", 6, 700, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dm->initAppData(); // a new game's quest list again
        clearTheShowQuestOnEntry();
        dm->tutorialActive = c.tutorial;
        dm->coins = 250;
        dm->fameLevel = c.level;
        dm->experience = c.experience;
        dm->levelPercent = dm->previousLevelPercent = 40;
        FashionShow* show = enter();
        h->advance(1.1f);
        auto* reward = h->find<RewardLayer>(kRewardLayerTag);
        ASSERT_TRUE(reward);
        const MenuItem* ok = nullptr;
        for (Node* n : h->findAll(kRewardOkTag)) ok = dynamic_cast<MenuItem*>(n);
        ASSERT_TRUE(ok);
        const Vec2 okAt = ok->convertToWorldSpace({ok->getContentSize().width / 2, ok->getContentSize().height / 2});
        h->tap(okAt);
        const double pressed = h->time();
        auto until = [&](double t) { h->advance(float(pressed + t - h->time())); };

        // The coins are booked on the ninth coin (1 s) and counted up in steps of 10.
        until(1.05);
        EXPECT_EQ(dm->coins, 350);
        EXPECT_TRUE(show->bar.isCounting());
        const float bar = barHeight(show);
        EXPECT_EQ(barOffsets(show), (std::vector<float>{-bar, -bar, -bar, -bar}));
        until(1.7);
        EXPECT_EQ(shownNumber(show->coinBox()), "350");
        EXPECT_FALSE(show->bar.isCounting());
        for (float dy : barOffsets(show)) EXPECT_GT(dy, -bar) << "the bar is on its way out";
        until(2.7);
        EXPECT_EQ(barOffsets(show), (std::vector<float>{0, 0, 0, 0}));
        EXPECT_FALSE(h->find(kRewardLayerTag));
        EXPECT_EQ(dm->rewardOpen, 0);

        if (c.level == 6) {
            // The bar filled to 100 at 2.5 s, the popup came and the new level's fill began at once.
            EXPECT_EQ(dm->fameLevel, 7);
            ASSERT_TRUE(h->find<PopupLayer>(kPopupLayerTag));
            EXPECT_EQ(h->find<PopupLayer>(kPopupLayerTag)->kind, 13);
            EXPECT_EQ(h->find(kPopupLayerTag)->getParent(), show);
            EXPECT_EQ(shownLevel(show->levelBox(), false), "7");
            EXPECT_GT(show->levelBar()->getPercentage(), 0.5f);
            EXPECT_LT(show->levelBar()->getPercentage(), 5.0f);
            EXPECT_FALSE(show->buttonMenu->isEnabled()) << "not while the popup is up";
            until(6);
            EXPECT_FALSE(h->find(kPopupLayerTag)) << "a level without a new model closes by itself";
        } else {
            EXPECT_FLOAT_EQ(show->levelBar()->getPercentage(), dm->levelPercent);
        }
        EXPECT_EQ(show->buttonMenu->isEnabled(), c.buttonsBack);
        if (c.buttonsBack) {
            h->tap(kCamera);
            EXPECT_TRUE(show->saving);
            h->advance(4.6f);
        }
    }
}

TEST_F(FashionShowTest, HomeTakesTheOutfitOffShowsTheAdAndReturnsToTheOffice) {
    for (uint8_t ads : {1, 0}) {
        SCOPED_TRACE(int(ads));
        dm->adsEnabled = ads;
        dm->hairIndex = 2;
        dm->dressIndex = 5;
        dm->necklaceIndex = 1;
        dm->eyeIndex = 3;
        dm->lipsIndex = 2;
        // Held: the tap itself replaces the scene.
        RefPtr<FashionShow> show(enter());
        h->advance(0.5f);
        recorder->clearCalls();
        hostCalls.clear();
        h->tap(kHome);
        EXPECT_TRUE(show->leaving);
        EXPECT_EQ(recorder->playedEffects(), (std::vector<std::string>{"button_2.ogg"}));
        EXPECT_EQ(hostCalls, ads ? std::vector<std::string>{"addMob"} : std::vector<std::string>{});
        for (int32_t* slot : {&dm->hairIndex, &dm->dressIndex, &dm->necklaceIndex}) EXPECT_EQ(*slot, -1);
        EXPECT_EQ(dm->eyeIndex, 0);
        EXPECT_EQ(dm->lipsIndex, 0);
        h->step();
        EXPECT_FALSE(h->find(kFashionShowTag));
        EXPECT_TRUE(h->find(kOfficeTag));
        EXPECT_EQ(dm->currentRoom, kRoomOffice);
    }
}

// Home and camera do nothing, silently, while something else has the player's attention.
TEST_F(FashionShowTest, ButtonsAreIgnoredWhileAModalLayerOrTheShowIsBusy) {
    struct Case {
        const char* what;
        uint8_t DataManager::*flag; // or null for the show's own state
        bool FashionShow::*own;
    };
    const Case cases[] = {
        {"level-up", &DataManager::levelUpShown, nullptr}, {"reward", &DataManager::rewardOpen, nullptr},
        {"popup", &DataManager::popupOpen, nullptr},       {"saving", nullptr, &FashionShow::saving},
        {"leaving", nullptr, &FashionShow::leaving},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dm->dressIndex = 4;
        FashionShow* show = enter();
        h->advance(0.5f);
        recorder->clearCalls();
        hostCalls.clear();
        if (c.flag) dm->*(c.flag) = 1;
        if (c.own) show->*(c.own) = true;
        // The buttons' own handlers, as the tutorial reaches them, not only through the menu.
        show->completeButton();
        show->cameraButton();
        h->tap(kHome);
        h->tap(kCamera);
        h->step();
        if (c.flag) dm->*(c.flag) = 0;
        EXPECT_EQ(h->find<FashionShow>(kFashionShowTag), show);
        EXPECT_EQ(dm->dressIndex, 4);
        EXPECT_TRUE(recorder->playedEffects().empty());
        EXPECT_TRUE(hostCalls.empty());
        EXPECT_FALSE(show->flash);
        if (!c.own) {
            EXPECT_FALSE(show->saving);
            EXPECT_FALSE(show->leaving);
        }
    }
}

TEST_F(FashionShowTest, CameraFlashesSavesAndGivesTheButtonsBackFourSecondsLater) {
    dm->currentModel = 0; // a new game's photo quest for model 0 completes with the save
    FashionShow* show = enter();
    ASSERT_TRUE(show);
    h->advance(2.1f);
    recorder->clearCalls();
    hostCalls.clear();

    h->tap(kCamera);
    EXPECT_TRUE(show->saving);
    EXPECT_FALSE(show->buttonMenu->isVisible());
    EXPECT_EQ(recorder->playedEffects(), (std::vector<std::string>{"button_2.ogg", "camera.ogg"}));
    EXPECT_EQ(hostCalls, (std::vector<std::string>{"startDialog"}));

    // The flash: white over the runway and the model, under the lights and the sparkles.
    ASSERT_TRUE(show->flash);
    EXPECT_EQ(show->flash->getColor(), Color3B::white());
    EXPECT_EQ(show->flash->getZOrder(), 0);
    const auto& children = show->getChildren();
    auto indexOf = [&](Node* n) {
        for (size_t i = 0; i < children.size(); ++i)
            if (children[i].get() == n) return i;
        return children.size();
    };
    EXPECT_GT(indexOf(show->flash), indexOf(show->modelLayer));
    EXPECT_GT(indexOf(show->flash), indexOf(show->background));
    EXPECT_GT(show->flash->getOpacity(), 200);
    h->advance(0.25f);
    ASSERT_TRUE(show->flash);
    EXPECT_NEAR(show->flash->getOpacity(), 128, 20);
    EXPECT_EQ(hostCalls.size(), 1u) << "the album waits for the flash";

    // At the end of the flash: the quest check with the photo saved, and the album call.
    h->advance(0.25f);
    EXPECT_FALSE(show->flash);
    EXPECT_EQ(hostCalls, (std::vector<std::string>{"startDialog", "savePhotoAlbum 1"}));
    EXPECT_EQ(dm->showPhotoSaved, 0);
    EXPECT_EQ(dm->pendingRewardQuestType, 4);
    EXPECT_EQ(dm->pendingReward, 3);

    // Four seconds on: the waiting indicator goes, "Saved", the buttons come back.
    h->advance(3.9f);
    EXPECT_TRUE(show->saving);
    EXPECT_FALSE(show->buttonMenu->isVisible());
    EXPECT_TRUE(MessageBoxes::shown().empty());
    h->advance(0.15f);
    EXPECT_FALSE(show->saving);
    EXPECT_TRUE(show->buttonMenu->isVisible());
    EXPECT_EQ(hostCalls, (std::vector<std::string>{"startDialog", "savePhotoAlbum 1", "endDialog"}));
    ASSERT_EQ(MessageBoxes::shown().size(), 1u);
    EXPECT_EQ(MessageBoxes::shown()[0].title, "Saved");
    EXPECT_EQ(MessageBoxes::shown()[0].message, "Saved");
    EXPECT_EQ(dm->tutorialPhotoSaved, 1);

    // And they work again.
    h->tap(kCamera);
    EXPECT_TRUE(show->saving);
}

TEST_F(FashionShowTest, HomeIsIgnoredDuringThePhotoSave) {
    dm->dressIndex = 3;
    RefPtr<FashionShow> show(enter()); // held: the last tap leaves the show
    h->advance(0.5f);
    h->tap(kCamera);
    // During the flash, while the album call is pending, and just before the confirmation.
    for (float wait : {0.2f, 1.0f, 2.5f}) {
        h->advance(wait);
        h->tap(kHome);
        show->completeButton();
        h->step();
        EXPECT_EQ(h->find<FashionShow>(kFashionShowTag), show.get());
        EXPECT_EQ(dm->dressIndex, 3);
        EXPECT_FALSE(show->leaving);
    }
    ASSERT_TRUE(show->saving);
    h->advance(0.7f);
    ASSERT_FALSE(show->saving);
    h->tap(kHome);
    EXPECT_TRUE(show->leaving);
}

TEST_F(FashionShowTest, InAFreeFittingTheCameraOpensTheCameraScene) {
    dm->fittingMode = 1;
    RefPtr<FashionShow> show(enter()); // held: the tap replaces the scene
    h->advance(0.5f);
    recorder->clearCalls();
    hostCalls.clear();
    h->tap(kCamera);
    EXPECT_EQ(harness::takeOpened(), sceneDestination(0, "camera scene"));
    EXPECT_EQ(recorder->playedEffects(), (std::vector<std::string>{"button_2.ogg"}));
    EXPECT_FALSE(show->saving);
    EXPECT_FALSE(show->flash);
    for (const std::string& call : hostCalls) EXPECT_NE(call, "startDialog") << "no photo save";
    h->step();
    EXPECT_FALSE(h->find(kFashionShowTag));
    EXPECT_EQ(dm->currentRoom, kRoomCamera);
}

TEST_F(FashionShowTest, TheTutorialDimsHomeAndPressesTheCameraItself) {
    dm->tutorialActive = 1;
    FashionShow* show = enter();
    ASSERT_TRUE(show);
    auto* tutorial = h->find<TutorialLayer>(kTutorialLayerTag);
    ASSERT_TRUE(tutorial);
    EXPECT_EQ(tutorial->getParent(), show);
    EXPECT_EQ(tutorial->stage, kTutorialShow);
    EXPECT_EQ(tutorial->getZOrder(), 100);
    EXPECT_EQ(show->homeItem->getOpacity(), 100);
    EXPECT_EQ(show->cameraItem->getOpacity(), 255);
    EXPECT_FALSE(show->buttonMenu->isEnabled());

    // The player's taps do nothing; the tutorial's own press saves the photo.
    h->advance(2.1f);
    recorder->clearCalls();
    h->tap(kHome);
    h->tap(kCamera);
    EXPECT_FALSE(show->saving);
    EXPECT_TRUE(recorder->playedEffects().empty());
    show->cameraButton();
    EXPECT_TRUE(show->saving);
    h->advance(4.6f);
    // The save confirmed raises the flag the tutorial waits on; its poll takes it.
    EXPECT_EQ(dm->tutorialPhotoSaved, 0);
    EXPECT_EQ(tutorial->step, 1);
    EXPECT_FALSE(show->buttonMenu->isEnabled());
}

TEST_F(FashionShowTest, BackKeyAsksWhetherToQuit) {
    enter();
    h->back();
    EXPECT_EQ(hostCalls, (std::vector<std::string>{"showYesNoBox|Game End|Are you want to quit the game?|Yes|No"}));
    EXPECT_TRUE(h->find(kFashionShowTag));
}

// Also leaves pictures of the runway beside the generated assets for people to look at.
TEST_F(FashionShowTest, TheDressedModelWalksUnderTheLightsAndTheFlashCoversHer) {
    ASSERT_TRUE(h->hasGL());
    const std::filesystem::path shots = std::filesystem::path(GLAMDRIFT_TEST_ASSETS_DIR).parent_path() / "screenshots";
    std::filesystem::create_directories(shots);
    for (ItemRecord& item : dm->items) item.state = kItemOwned;
    dm->currentModel = 4;
    dm->currentTheme = 0;
    dm->hairIndex = 9;
    dm->dressIndex = 10;
    dm->shoesIndex = 9;
    dm->necklaceIndex = 9;
    dm->earringIndex = 9;
    dm->crownIndex = 2;
    // A point on her dress, in the model layer's space scaled onto the screen.
    const Vec2 dress = Vec2(W / 2 - 45, H / 2 - 100) + Vec2(200, 330) * 0.29f;
    const Vec2 floor(40, 40);

    FashionShow* show = enter();
    EXPECT_EQ(h->pixelAt(floor), (Color4B{0, 0, 0, 255})) << "the cover hides the runway at first";
    h->advance(2.5f);
    EXPECT_TRUE(h->saveScreenshot((shots / "show_runway.png").string()));
    const Color4B dressed = h->pixelAt(dress);
    const Color4B runway = h->pixelAt(floor);
    EXPECT_NE(dressed, runway);

    show->cameraButton();
    h->step();
    EXPECT_TRUE(h->saveScreenshot((shots / "show_flash.png").string()));
    for (Vec2 p : {dress, floor}) {
        const Color4B c = h->pixelAt(p);
        EXPECT_GT(std::min({c.r, c.g, c.b}), 230) << p.x << "," << p.y;
    }
    EXPECT_FALSE(show->buttonMenu->isVisible());
    h->advance(0.6f);
    EXPECT_EQ(h->pixelAt(dress), dressed);

    // A show that clears a quest brings the status bar down over the top of the stage.
    const Vec2 barPoint(W / 2, H - 5);
    const Color4B stage = h->pixelAt(barPoint);
    clearTheShowQuestOnEntry();
    dm->coins = 1250;
    dm->fameLevel = 7;
    dm->levelPercent = 40;
    enter();
    h->advance(1.1f);
    EXPECT_TRUE(h->saveScreenshot((shots / "show_status_bar.png").string()));
    EXPECT_NE(h->pixelAt(barPoint), stage);
}
