#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "DrawnNumbers.h"
#include "HostCallLog.h"
#include "OpenedTarget.h"
#include "bridge/Modeljni.h"
#include "common/GameTags.h"
#include "engine/AudioEngine.h"
#include "engine/Bridge.h"
#include "engine/Director.h"
#include "engine/Image.h"
#include "engine/LabelAtlas.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/ProgressTimer.h"
#include "engine/Scene.h"
#include "engine/Texture.h"
#include "engine/TextureCache.h"
#include "model/ModelLayer.h"
#include "office/Office.h"
#include "office/PopupLayer.h"
#include "photo/PhotoFrameScene.h"
#include "scene_test_app.h"
#include "shell/SceneFactory.h"
#include "store/DataManager.h"
#include "store/StringTotal.h"

using namespace engine;

namespace {

using harness::shownLevel;
using harness::shownNumber;

template <typename T> T* photo_running() {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) return nullptr;
    for (const auto& child : scene->getChildren()) {
        if (auto* layer = dynamic_cast<T*>(child.get())) return layer;
    }
    return nullptr;
}

class OfficeTest : public ::testing::Test {
protected:
    void SetUp() override {
        h = bootScene();
        dm = DataManager::getInstance();
        recorder = AudioEngine::getInstance()->useRecorder();
        dm->officeMusicPlaying = 0;
        dm->standardLook = 0;
    }
    void TearDown() override {
        Bridge::registry().unregisterAll();
        h.reset();
    }

    // Replaces the running scene with a new office and lets the replacement happen.
    Office* enter() {
        Director::getInstance()->replaceScene(Office::scene());
        h->step();
        return h->find<Office>(kOfficeTag);
    }

    // A host that answers the web view and the yes/no dialog and records them.
    void fakeHost() {
        BridgeRegistry& reg = Bridge::registry();
        reg.registerStatic(
            kHostClass, "cppCall", "()Ljava/lang/Object;",
            [&reg](BridgeObject, const std::vector<BridgeValue>&) -> BridgeValue { return reg.newObject(kHostClass); });
        reg.registerMethod(kHostClass, "callWebView", "()V", [this](BridgeObject, const std::vector<BridgeValue>&) {
            hostCalls.push_back("callWebView");
            return BridgeValue{};
        });
        logYesNoBox(reg, hostCalls);
    }

    std::unique_ptr<harness::AppHarness> h;
    DataManager* dm = nullptr;
    AudioRecorder* recorder = nullptr;
    std::vector<std::string> hostCalls;
};

} // namespace

TEST_F(OfficeTest, NewGameOfficeHasNoModelAndResetsTheVisit) {
    dm->currentModel = -1;
    dm->mixedThemeOutfit = 1;
    dm->dressIndex = 4;
    dm->eyeIndex = 2;
    dm->currentRoom = 3;
    dm->coins = 120;
    dm->diamonds = 7;
    dm->fameLevel = 12;
    Office* office = enter();
    ASSERT_TRUE(office);
    EXPECT_EQ(officeLayer, office);
    EXPECT_FALSE(office->modelLayer);
    EXPECT_FALSE(h->find(kModelLayerTag));
    EXPECT_EQ(dm->currentRoom, 0);
    EXPECT_EQ(dm->mixedThemeOutfit, 0);
    EXPECT_EQ(dm->standardLook, 1);
    EXPECT_EQ(dm->dressIndex, -1);
    EXPECT_EQ(dm->eyeIndex, 0);
    EXPECT_EQ(shownNumber(office->bar.coinCounter), "120");
    EXPECT_EQ(shownNumber(office->bar.diamondCounter), "7");
    EXPECT_EQ(shownLevel(office->bar.levelButton), "12");
    EXPECT_EQ(recorder->currentMusic(), "main.mp3");
    EXPECT_EQ(dm->officeMusicPlaying, 1);
}

TEST_F(OfficeTest, OfficeTuneStartsOnlyWhenAnotherWasPlaying) {
    struct Case {
        uint8_t officeTunePlaying;
        uint8_t musicOn;
        bool starts;
    };
    for (const Case& c : {Case{0, 1, true}, Case{0, 0, false}, Case{1, 1, false}}) {
        SCOPED_TRACE(testing::Message() << int(c.officeTunePlaying) << int(c.musicOn));
        AudioEngine::getInstance()->stopBackgroundMusic();
        recorder->clearCalls();
        dm->officeMusicPlaying = c.officeTunePlaying;
        dm->musicOn = c.musicOn;
        dm->roomMusicPlaying = 1;
        dm->runwayMusicPlaying = c.officeTunePlaying ? 0 : 1;
        enter();
        EXPECT_EQ(recorder->isMusicPlaying(), c.starts);
        EXPECT_EQ(dm->officeMusicPlaying, 1);
        if (!c.officeTunePlaying) {
            EXPECT_EQ(dm->roomMusicPlaying, 0);
            EXPECT_EQ(dm->runwayMusicPlaying, 0);
        }
    }
}

TEST_F(OfficeTest, CurrentModelStandsInHerStandardLook) {
    dm->currentModel = 2;
    Office* office = enter();
    ASSERT_TRUE(office && office->modelLayer);
    // Held so the replacement cannot reuse the old layer's address.
    RefPtr<ModelLayer> model(office->modelLayer);
    EXPECT_EQ(model->getParent(), office);
    EXPECT_EQ(model->getZOrder(), 1);
    EXPECT_FLOAT_EQ(model->getScale(), 0.8f);
    EXPECT_EQ(model->getPosition(), Vec2(240 - 172, 160 - 194.5f));
    // Standard look: the body is the layer's only child and carries face, hair and clothes.
    ASSERT_EQ(model->getChildrenCount(), 1u);
    EXPECT_EQ(model->getRoot()->getChildrenCount(), 5u);

    // Choosing another model rebuilds the layer in the same place.
    dm->currentModel = 5;
    office->createModelLayer();
    ASSERT_TRUE(office->modelLayer);
    EXPECT_NE(office->modelLayer, model.get());
    EXPECT_FALSE(model->getParent());
    EXPECT_EQ(h->findAll(kModelLayerTag).size(), 1u);
    EXPECT_EQ(office->modelLayer->getPosition(), Vec2(240 - 172, 160 - 194.5f));
}

TEST_F(OfficeTest, EntranceLiftsTheCoverAndTintsTheRoomIn) {
    Office* office = enter();
    ASSERT_TRUE(office->fadeCover && office->background);
    EXPECT_EQ(office->background->getColor(), Color3B::black());
    h->advance(0.6f);
    EXPECT_FALSE(office->fadeCover);
    EXPECT_EQ(office->background->getColor(), Color3B::white());
    EXPECT_EQ(office->badgeJumps, 1);
    ASSERT_TRUE(office->newBadge);
    EXPECT_EQ(office->newBadge->getParent(), office->questButton);
    EXPECT_TRUE(office->newBadge->getNumberOfRunningActions() > 0);

    // Steam rises from the coffee cup: six puffs at most, in the cup's colours fading to 80.
    ParticleSystem* steam = office->coffeeSteam;
    ASSERT_TRUE(steam);
    EXPECT_EQ(steam->getParent(), office);
    EXPECT_EQ(steam->getZOrder(), 0);
    EXPECT_EQ(steam->getTotalParticles(), 6);
    EXPECT_FLOAT_EQ(steam->getScale(), 0.2f);
    EXPECT_EQ(steam->getPosition(), Vec2(240 - 14.5f, 160 - 19));
    EXPECT_EQ(steam->getEndColor(), Color4F::from(Color4B{255, 255, 255, 80}));
    ASSERT_TRUE(steam->getTexture());
    h->advance(2);
    EXPECT_GT(steam->getParticleCount(), 0u);
    EXPECT_LE(steam->getParticleCount(), 6u);
}

TEST_F(OfficeTest, CoinsCountUpInStepsOfTenAfterAReward) {
    dm->coins = 500;
    Office* office = enter();
    ASSERT_TRUE(office);
    dm->lastCoinGain = 80;
    office->NumberSchedule();
    std::vector<std::string> shown;
    // First step 0.1 s after the start, then every 0.05 s: sample just after each step.
    h->advance(0.1f);
    shown.push_back(shownNumber(office->bar.coinCounter));
    for (int i = 0; i < 9; ++i) {
        h->advance(0.05f);
        shown.push_back(shownNumber(office->bar.coinCounter));
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"430", "440", "450", "460", "470", "480", "490", "500", "500", "500"}));
    EXPECT_FALSE(office->isScheduled("countNumber"));
    EXPECT_EQ(office->bar.countTicks, 1);

    // A gain that is not a whole number of steps still ends on the balance.
    dm->coins = 505;
    dm->lastCoinGain = 25;
    office->NumberSchedule();
    h->advance(1);
    EXPECT_EQ(shownNumber(office->bar.coinCounter), "505");
    EXPECT_FALSE(office->isScheduled("countNumber"));
}

TEST_F(OfficeTest, LevelBarFillsAndShowsTheLevelUpOnARise) {
    dm->levelPercent = 30;
    Office* office = enter();
    ASSERT_TRUE(office->bar.levelBar);
    h->advance(1.6f);
    EXPECT_FLOAT_EQ(office->bar.levelBar->getPercentage(), 30);

    // A gain within the level.
    dm->previousLevelPercent = 30;
    dm->levelPercent = 60;
    dm->levelBarPending = 1;
    office->levelVarEvent();
    EXPECT_EQ(dm->levelBarPending, 0);
    h->advance(1.6f);
    EXPECT_FLOAT_EQ(office->bar.levelBar->getPercentage(), 60);

    // A gain that raises the level: full bar, the new level, a second's pause, then on.
    dm->previousLevelPercent = 60;
    dm->levelPercent = 20;
    dm->fameLevel = 2;
    dm->levelUpPending = 1;
    dm->levelBarPending = 1;
    office->levelVarEvent();
    h->advance(1.55f);
    EXPECT_FLOAT_EQ(office->bar.levelBar->getPercentage(), 100);
    EXPECT_EQ(shownLevel(office->bar.levelButton), "2");
    h->advance(0.9f);
    EXPECT_FLOAT_EQ(office->bar.levelBar->getPercentage(), 100);
    h->advance(1.6f);
    EXPECT_FLOAT_EQ(office->bar.levelBar->getPercentage(), 20);

    // Nothing pending: the bar stays.
    office->levelVarEvent();
    h->advance(1.6f);
    EXPECT_FLOAT_EQ(office->bar.levelBar->getPercentage(), 20);
}

TEST_F(OfficeTest, RatingPromptIsAskedOnceAtLevelThreeAndRemembered) {
    const Destination prompt = popupDestination(21, "rating prompt");
    dm->fameLevel = 2;
    harness::forgetOpened();
    enter();
    EXPECT_FALSE(harness::takeOpened());
    EXPECT_EQ(dm->ratePromptPending, 1);

    dm->fameLevel = 3;
    enter();
    EXPECT_EQ(harness::takeOpened(), prompt);
    EXPECT_EQ(dm->ratePromptPending, 0);
    enter();
    EXPECT_FALSE(harness::takeOpened());
    // The cleared flag is in the save file: reloading brings it back as 0.
    dm->ratePromptPending = 1;
    ASSERT_TRUE(dm->loadAppData());
    EXPECT_EQ(dm->ratePromptPending, 0);
    EXPECT_EQ(dm->fameLevel, 3);
}

TEST_F(OfficeTest, TouchesRouteToTheButtonUnderTheFinger) {
    fakeHost();
    Office* office = enter();
    h->advance(0.7f);
    recorder->clearCalls();

    // Modal layers and the tutorial switch the office's touches off.
    const Vec2 quest(office->questRect.midX(), office->questRect.midY());
    for (uint8_t* flag :
         {&dm->numberGateOpen, &dm->popupOpen, &dm->rewardOpen, &dm->purchasePopupOpen, &dm->tutorialActive}) {
        *flag = 1;
        h->tap(quest);
        *flag = 0;
        EXPECT_TRUE(office->newBadge);
    }
    EXPECT_TRUE(recorder->playedEffects().empty());

    // The quest button takes the badge away and clicks.
    h->tap(quest);
    EXPECT_FALSE(office->newBadge);
    EXPECT_EQ(recorder->playedEffects(), (std::vector<std::string>{"button_2.ogg"}));
    EXPECT_EQ(office->touchPoint, quest);
    ASSERT_TRUE(h->find<PopupLayer>(kPopupLayerTag));
    h->find<PopupLayer>(kPopupLayerTag)->closePopup();

    // The award button opens the host's web view, silently.
    recorder->clearCalls();
    h->tap({office->awardRect.midX(), office->awardRect.midY()});
    EXPECT_EQ(hostCalls, (std::vector<std::string>{"callWebView"}));
    EXPECT_TRUE(recorder->playedEffects().empty());

    // No click when effects are off.
    dm->effectsOn = 0;
    h->tap({office->fashionShowRect.midX(), office->fashionShowRect.midY()});
    EXPECT_TRUE(recorder->playedEffects().empty());
}

// Where touch rectangles overlap, the first in the office's order acts alone: picture,
// fashion show, fitting, model, quest; only when none of them is hit do the award button
// and then the framed photos act, both of them if both are hit.
TEST_F(OfficeTest, OverlappingAreasActInTheTouchOrder) {
    fakeHost();
    using Area = Rect Office::*;
    const Area all[] = {&Office::pictureRect, &Office::fashionShowRect, &Office::fittingRect, &Office::modelRect,
                        &Office::questRect,   &Office::awardRect,       &Office::frameRectA,  &Office::frameRectB};
    const std::string frames = harness::describe(SceneFactory::destinationOf(SceneId::PhotoFrames));
    const std::string web = "callWebView";
    struct Case {
        std::vector<Area> under; // the areas under the finger
        std::vector<std::string> acted;
    };
    const Case cases[] = {
        {{all[0], all[1], all[2], all[3], all[4], all[5], all[6], all[7]}, {frames}},
        {{&Office::fashionShowRect, &Office::fittingRect, &Office::modelRect, &Office::questRect, &Office::awardRect,
          &Office::frameRectA},
         {"popup 2"}},
        {{&Office::fittingRect, &Office::modelRect, &Office::questRect, &Office::awardRect},
         {harness::describe(SceneFactory::destinationOf(SceneId::MakeupRoom))}},
        {{&Office::modelRect, &Office::questRect, &Office::frameRectB}, {"popup 12"}},
        {{&Office::questRect, &Office::awardRect, &Office::frameRectA}, {"popup 1"}},
        {{&Office::awardRect, &Office::frameRectA}, {web, frames}},
        {{&Office::awardRect, &Office::frameRectB}, {web, frames}},
        {{&Office::awardRect}, {web}},
        {{&Office::frameRectB}, {frames}},
        {{}, {}},
    };
    const Vec2 finger(300, 200);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        Office* office = enter();
        for (Area a : all) office->*a = Rect(-100, -100, 1, 1);
        for (Area a : cases[i].under) office->*a = Rect(finger.x - 10, finger.y - 10, 20, 20);
        hostCalls.clear();
        harness::forgetOpened();
        h->tap(finger);
        std::vector<std::string> acted = hostCalls;
        if (std::optional<Destination> opened = harness::takeOpened()) {
            acted.push_back(harness::describe(opened));
        }
        EXPECT_EQ(acted, cases[i].acted);
    }
}

// Each button opens its target over the office (or asks for one not built yet); the office
// stays as it is underneath.
TEST_F(OfficeTest, ButtonsOpenTheirTargetAndLeaveTheOfficeAlone) {
    Office* office = enter();
    h->advance(0.7f);
    // The show popup's carousel takes the theme of the selected quest (quest 0, any theme:
    // couture); building the quest list, that of its fashion show quest (couture too).
    struct Case {
        Rect Office::*rect;
        Destination opened;
        int32_t theme;
    };
    const Case cases[] = {
        {&Office::modelRect, popupDestination(12, "model popup"), 2},
        {&Office::fashionShowRect, popupDestination(2, "show popup"), 0},
        {&Office::questRect, popupDestination(1, "quest list"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(harness::describe(c.opened));
        dm->currentTheme = 2;
        const Rect r = office->*c.rect;
        harness::forgetOpened();
        h->tap({r.midX(), r.midY()});
        h->step();
        EXPECT_EQ(harness::takeOpened(), c.opened);
        EXPECT_EQ(h->find<Office>(kOfficeTag), office);
        EXPECT_EQ(dm->fittingMode, 0);
        EXPECT_EQ(dm->standardLook, 1);
        EXPECT_EQ(dm->currentTheme, c.theme);
        EXPECT_TRUE(recorder->isMusicPlaying()) << "the office tune is not paused";
        if (auto* popup = h->find<PopupLayer>(kPopupLayerTag)) {
            // Placed below the screen, it rises by 100 points in half a second.
            EXPECT_EQ(popup->getParent(), office);
            EXPECT_EQ(popup->getZOrder(), 10);
            h->advance(0.5f);
            EXPECT_EQ(popup->getPosition(), Vec2(0, 0));
            popup->closePopup();
            h->step();
        }
        EXPECT_FALSE(h->find(kPopupLayerTag));
        EXPECT_EQ(dm->popupOpen, 0);
    }

    // The sound button answers through its menu, and not during the tutorial.
    const Vec2 sound(480 - 20, office->topBar->getPositionY() + 1.5f);
    for (uint8_t tutorial : {1, 0}) {
        dm->tutorialActive = tutorial;
        harness::forgetOpened();
        h->tap(sound);
        h->step();
        const std::optional<Destination> opened = harness::takeOpened();
        if (tutorial) {
            EXPECT_FALSE(opened) << harness::describe(opened);
        } else {
            EXPECT_EQ(opened, popupDestination(22, "sound options"));
            // The sound options come down from above, over everything else.
            auto* popup = h->find<PopupLayer>(kPopupLayerTag);
            ASSERT_TRUE(popup);
            EXPECT_EQ(popup->getZOrder(), 1000);
            EXPECT_GT(popup->getPositionY(), 90);
            h->advance(0.5f);
            EXPECT_EQ(popup->getPosition(), Vec2(0, 0));
        }
    }

    // A reward waiting when the office opens asks for the reward layer.
    dm->pendingReward = 4;
    harness::forgetOpened();
    enter();
    EXPECT_EQ(harness::takeOpened(), layerDestination(kRewardLayerTag, "reward layer"));
}

// The picture button and both framed photos lead to the photo frames, cross-faded in 0.5 s.
TEST_F(OfficeTest, PictureButtonAndFramedPhotosCrossFadeToThePhotoFrames) {
    for (Rect Office::*area : {&Office::pictureRect, &Office::frameRectA, &Office::frameRectB}) {
        Office* office = enter();
        h->advance(0.7f);
        const Rect r = office->*area;
        harness::forgetOpened();
        recorder->clearCalls();
        h->tap({r.midX(), r.midY()});
        EXPECT_EQ(harness::takeOpened(), SceneFactory::destinationOf(SceneId::PhotoFrames));
        EXPECT_EQ(recorder->playedEffects(), (std::vector<std::string>{"button_2.ogg"}));
        EXPECT_EQ(photo_running<PhotoFrameScene>(), nullptr) << "still fading";
        h->advance(0.5f);
        EXPECT_NE(photo_running<PhotoFrameScene>(), nullptr);
    }
}

// A second button tapped while a popup is still rising opens nothing more.
TEST_F(OfficeTest, ASecondTapWhileAPopupSlidesInIsIgnored) {
    Office* office = enter();
    h->advance(0.7f);
    h->tap({office->questRect.midX(), office->questRect.midY()});
    h->advance(0.1f);
    EXPECT_EQ(dm->popupOpen, 1);
    recorder->clearCalls();
    h->tap({office->modelRect.midX(), office->modelRect.midY()});
    h->tap({office->fashionShowRect.midX(), office->fashionShowRect.midY()});
    h->tap({480 - 20, office->topBar->getPositionY() + 1.5f});
    h->advance(0.5f);
    const std::vector<Node*> popups = h->findAll(kPopupLayerTag);
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(dynamic_cast<PopupLayer*>(popups.front())->kind, 1);
    EXPECT_TRUE(recorder->playedEffects().empty());
}

// The lettered buttons come in each language's own art (a missing one fails the harness).
TEST_F(OfficeTest, ButtonsAreLetteredInTheDeviceLanguage) {
    for (int language : {0, 2, 1}) {
        SCOPED_TRACE(language);
        dm->languageIndex = language;
        Office* office = enter();
        ASSERT_TRUE(office && office->questButton);
        EXPECT_EQ(office->questButton->getTexture(), TextureCache::getInstance()->addImage(stringType(602)));
    }
    EXPECT_TRUE(h->missingAssets().empty());
}

TEST_F(OfficeTest, BackKeyAsksWhetherToQuit) {
    fakeHost();
    enter();
    h->back();
    EXPECT_EQ(hostCalls, (std::vector<std::string>{"showYesNoBox|Game End|Are you want to quit the game?|Yes|No"}));
}

TEST_F(OfficeTest, SavedFramePictureHangsOnItsSide) {
    std::vector<uint8_t> px(64 * 96 * 4, 200);
    Image image;
    image.initWithRawData(px.data(), 64, 96);
    RefPtr<Texture> saved = Texture::createWithImage(image);
    dm->savedFrameTexture23 = saved.get();
    Office* office = enter();
    dm->savedFrameTexture23 = nullptr;

    // Holder A's photo is the saved picture, turned a quarter and at 0.35; B keeps its placeholder.
    Sprite* photo = nullptr;
    for (const auto& child : office->getChildren()) {
        for (const auto& inner : child->getChildren()) {
            auto* s = dynamic_cast<Sprite*>(inner.get());
            if (s && s->getTexture() == saved.get()) {
                photo = s;
            }
        }
    }
    ASSERT_TRUE(photo);
    EXPECT_FLOAT_EQ(photo->getRotation(), 90);
    EXPECT_FLOAT_EQ(photo->getScale(), 0.35f);
    EXPECT_EQ(photo->getZOrder(), 2);
    EXPECT_EQ(office->frameRectA.size, Size(32 * 0.75f, 48 * 0.75f));
    const Rect holder = photo->getParent()->boundingBox();
    EXPECT_EQ(office->frameRectA.origin, holder.origin + Vec2(-50, -60));
}

// Also leaves pictures of both offices beside the generated assets for people to look at.
TEST_F(OfficeTest, ModelIsDrawnOverTheRoom) {
    ASSERT_TRUE(h->hasGL());
    const std::filesystem::path shots = std::filesystem::path(GLAMDRIFT_TEST_ASSETS_DIR).parent_path() / "screenshots";
    std::filesystem::create_directories(shots);
    // A point on the model's body: the layer's origin is the body's centre in the standard look.
    const Vec2 torso(240 - 172, 160 - 194.5f + 190);

    dm->currentModel = -1;
    enter();
    h->advance(1.0f);
    const Color4B empty = h->pixelAt(torso);
    EXPECT_TRUE(h->saveScreenshot((shots / "office_new_game.png").string()));

    dm->currentModel = 3;
    dm->coins = 1250;
    dm->diamonds = 15;
    dm->fameLevel = 7;
    dm->levelPercent = 45;
    enter();
    h->advance(1.0f);
    EXPECT_NE(h->pixelAt(torso), empty);
    EXPECT_TRUE(h->saveScreenshot((shots / "office_with_model.png").string()));
}
