// The live camera scene: what it asks the host, where it puts the model and its buttons, the
// one- and two-finger gesture on the touch tracker, the buttons on release, and the per-frame
// poll of the host's answers.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "bridge/AppTouch.h"
#include "engine/Director.h"
#include "engine/Touch.h"
#include "model/ModelLayer.h"
#include "office/Office.h"
#include "photo/CameraSaveScene.h"
#include "photo/CameraUIScene.h"
#include "photo_fixture.h"
#include "shell/SceneFactory.h"

using namespace engine;
using namespace photo_test;

namespace {

// Every test runs against a freshly booted app with the live camera scene on show. The host member
// is built before SetUp runs, so the calls the scene makes while opening are already in its list.
// Tests that care about later calls first empty that list with take().
class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        h = bootScene();
        dm = DataManager::getInstance();
        // The model and dress go into the store before the scene is created, because the scene
        // dresses the model from these values as it opens; the first test looks for the dress.
        dm->currentModel = 2;
        dm->dressIndex = 3;
        camera = enter<CameraUIScene>(*h, SceneFactory::create(SceneId::CameraUI));
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use camera and
        // its model without checking for null.
        ASSERT_NE(camera, nullptr);
        ASSERT_NE(camera->model(), nullptr);
        w = Director::getInstance()->getWinSize().width;
        hgt = Director::getInstance()->getWinSize().height;
    }
    void TearDown() override { h.reset(); }

    // The point comes from the bounding box and not from the node's position, so it is the middle
    // whatever the node's anchor is.
    Vec2 centreOf(const Node* n) const {
        const Rect b = n->boundingBox();
        return {b.origin.x + b.size.width / 2, b.origin.y + b.size.height / 2};
    }
    // A point on the screen well away from the bar and the buttons.
    Vec2 open() const { return {w / 2 - 60, hgt / 2}; }

    PhotoHost host;
    std::unique_ptr<harness::AppHarness> h;
    DataManager* dm = nullptr;
    CameraUIScene* camera = nullptr;
    float w = 0, hgt = 0;
};

TEST_F(CameraTest, OpensTheCameraAndStandsTheModelTurnedBesideTheButtonBar) {
    // Comparing the whole list also proves that opening makes no second call to the host.
    EXPECT_EQ(host.take(), Calls{"cameraStartInternal"});
    const Color4F clear = Director::getInstance()->getClearColor();
    EXPECT_EQ(clear.a, 0.0f) << "the host's picture shows through";
    EXPECT_EQ(clear.r + clear.g + clear.b, 0.0f);
    EXPECT_EQ(dm->currentRoom, 5);
    EXPECT_EQ(dm->cameraType, 1);
    EXPECT_EQ(dm->cameraResponse, 0);
    EXPECT_TRUE(camera->isScheduled("scheduleRoot"));

    // The bar lies flush against the right edge, vertically centred, the shutter on it.
    const Rect bar = camera->uiBar->boundingBox();
    EXPECT_FLOAT_EQ(bar.maxX(), w);
    EXPECT_FLOAT_EQ(bar.origin.y + bar.size.height / 2, hgt / 2);
    EXPECT_FLOAT_EQ(bar.size.width, 110); // the 0.5-point-high bar stretched 220 times, turned
    EXPECT_EQ(camera->uiBar->getOpacity(), 200);
    EXPECT_EQ(camera->takeButton->getPosition(), camera->uiBar->getPosition() - Vec2(30, 0));
    EXPECT_FLOAT_EQ(camera->cancelButton->boundingBox().origin.x, 10);
    EXPECT_FLOAT_EQ(camera->cancelButton->boundingBox().origin.y, 10);
    EXPECT_FLOAT_EQ(camera->rotateButton->boundingBox().maxY(), hgt - 10);

    Node* model = camera->model();
    const Rect body = camera->modelLayer->getSlot(ModelSprite::Body)->boundingBox();
    EXPECT_EQ(model->getRotation(), -90);
    EXPECT_EQ(model->getScale(), 0.5f);
    // The offsets come from the body sprite's own box: half its width plus 50 to the right of the
    // centre, and a twelfth of its height below it. A body picture of another size therefore moves
    // the expected point too.
    EXPECT_EQ(model->getPosition(), Vec2(w / 2 + body.size.width / 2 + 50, hgt / 2 - body.size.height / 12));
    EXPECT_NE(camera->modelLayer->getSlot(ModelSprite::Dress), nullptr) << "she wears what the store says";
    // The gesture's base values must start equal to the model's pose. Two-finger changes are
    // applied to them, so a different base would make the model jump at the first pinch.
    EXPECT_EQ(camera->gesture.baseScale, 0.5f);
    EXPECT_EQ(camera->gesture.baseRotation, -90);
}

TEST_F(CameraTest, LeavingTheSceneClosesTheCameraAndTheSurfaceIsOpaqueAgain) {
    host.take();
    enter<Office>(*h, SceneFactory::create(SceneId::Office));
    EXPECT_EQ(running<CameraUIScene>(), nullptr);
    const Calls calls = host.take();
    // The call is searched for in the list, not compared with the whole of it, because the office
    // that opens here may make host calls of its own.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "cameraEndInternal"), calls.end());
    EXPECT_EQ(Director::getInstance()->getClearColor().a, 1.0f);
}

TEST_F(CameraTest, OneFingerDragsTheModel) {
    Node* model = camera->model();
    const Vec2 start = model->getPosition();
    // The model moves by the same distance as the finger, 40 right and 25 down, unaffected by its
    // own scale of 0.5 or its turn of -90 degrees.
    h->drag(open(), open() + Vec2(40, -25));
    EXPECT_NEAR(model->getPosition().x, start.x + 40, 0.01);
    EXPECT_NEAR(model->getPosition().y, start.y - 25, 0.01);
    EXPECT_EQ(model->getScale(), 0.5f);
    EXPECT_EQ(model->getRotation(), -90);
}

TEST_F(CameraTest, AFingerThatComesDownOnTheBarStartsNoGestureButTheShutterStillWorks) {
    Node* model = camera->model();
    const Vec2 start = model->getPosition();
    // The bar is 110 wide and flush with the right edge, so 20 in from that edge is on it. The
    // drag then ends 170 from the edge, off the bar: what counts is where the finger came down,
    // not where it went.
    const Vec2 onBar{w - 20, hgt / 2 + 120};
    ASSERT_TRUE(camera->uiBar->boundingBox().containsPoint(onBar));
    h->drag(onBar, onBar - Vec2(150, 0));
    EXPECT_EQ(model->getPosition(), start);
    EXPECT_EQ(getTouchCount(), 0);

    host.take();
    h->tap(camera->takeButton->getPosition());
    EXPECT_EQ(host.take(), Calls{"cameraTakePictureInternal"});
}

TEST_F(CameraTest, PinchScalesAndTurnTurnsAboutWhereSheStands) {
    Node* model = camera->model();
    const Vec2 start = model->getPosition();
    // The scale follows the ratio of the finger distances: 0.5 * 120 / 60 = 1.0.
    h->pinch(open(), 60, 120);
    EXPECT_NEAR(model->getScale(), 1.0f, 1e-3);
    EXPECT_EQ(model->getPosition(), start);
    EXPECT_NEAR(camera->gesture.baseScale, 1.0f, 1e-3) << "the next gesture starts from here";

    // Each turn is added to the pose the last gesture left: -90 + 45 = -45, then -45 - 90 = -135.
    h->turn(open(), 60, 45);
    EXPECT_NEAR(model->getRotation(), -45, 0.5);
    EXPECT_NEAR(model->getScale(), 1.0f, 1e-3);
    EXPECT_EQ(model->getPosition(), start);
    h->turn(open(), 60, -90);
    EXPECT_NEAR(model->getRotation(), -135, 0.5) << "turns add up";
}

TEST_F(CameraTest, ADragBeforeAPinchKeepsHerTurn) {
    Node* model = camera->model();
    h->drag(open(), open() + Vec2(-20, 0));
    // The ratio 66 / 60 is 1.1, so the scale becomes 0.55. The rotation must still be -90, which
    // shows that the one-finger drag did not disturb the base the pinch starts from.
    h->pinch(open(), 60, 66);
    EXPECT_NEAR(model->getRotation(), -90, 0.5);
    EXPECT_NEAR(model->getScale(), 0.55f, 1e-3);
}

TEST_F(CameraTest, LiftingOnePinchFingerDoesNotStartADrag) {
    Node* model = camera->model();
    auto& d = h->driver();
    const Vec2 a = open(), b = open() + Vec2(80, 0);
    d.touchDown(1, a);
    d.touchDown(2, b);
    h->step();
    // The fingers go from 80 to 120 apart, a ratio of 1.5, so the model grows from its starting
    // scale of 0.5.
    d.touchMove(2, b + Vec2(40, 0));
    h->step();
    const Vec2 afterPinch = model->getPosition();
    const float scale = model->getScale();
    EXPECT_GT(scale, 0.5f);
    d.touchUp(2, b + Vec2(40, 0));
    h->step();
    EXPECT_EQ(getTouchCount(), 1);
    // The maximum stays at two while one finger is still down. That tells the rest of a pinch from
    // a real one-finger drag, so the remaining finger's move by (-50, 30) must leave the model
    // alone.
    EXPECT_EQ(getTouchMaxCount(), 2);
    d.touchMove(1, a + Vec2(-50, 30));
    h->step();
    EXPECT_EQ(model->getPosition(), afterPinch);
    d.touchUp(1, a + Vec2(-50, 30));
    h->step();
    // Once every finger is up, one finger drags again.
    h->drag(open(), open() + Vec2(10, 0));
    EXPECT_NEAR(model->getPosition().x, afterPinch.x + 10, 0.01);
    EXPECT_EQ(model->getScale(), scale);
}

TEST_F(CameraTest, FingersMetOnOneSpotKeepTheScale) {
    Node* model = camera->model();
    auto& d = h->driver();
    const Vec2 a = open(), b = open() + Vec2(60, 0), meet = open() + Vec2(30, 0);
    d.touchDown(1, a);
    d.touchDown(2, b);
    h->step();
    // One finger moves to the midpoint, which halves the distance from 60 to 30 and the scale from
    // 0.5 to 0.25.
    d.touchMove(1, meet);
    h->step();
    const float halfWay = model->getScale();
    EXPECT_NEAR(halfWay, 0.25f, 1e-4);
    // Now the distance is zero, which gives no usable ratio or angle. The scale and rotation must
    // keep their last values, and the position must stay finite.
    d.touchMove(2, meet);
    h->step();
    EXPECT_EQ(model->getScale(), halfWay);
    EXPECT_EQ(model->getRotation(), -90);
    EXPECT_TRUE(std::isfinite(model->getPosition().x));
    d.touchUp(1, meet);
    d.touchUp(2, meet);
    h->step();
}

TEST_F(CameraTest, CancelResetsTheOutfitAndClosesTheCameraThenTheOfficeFollowsTheHostsAnswer) {
    host.take();
    h->tap(centreOf(camera->cancelButton));
    EXPECT_EQ(host.take(), Calls{"cameraEndInternal"});
    EXPECT_FALSE(camera->isTouchEnabled());
    EXPECT_EQ(dm->dressIndex, -1);
    h->step(5);
    EXPECT_EQ(running<CameraUIScene>(), camera) << "it waits for the host";
    // The test writes the answer into the store in the host's place. The poll picks it up, opens
    // the office and sets the field back to 0, so the same answer is not acted on again.
    dm->cameraResponse = 2;
    h->step(2);
    EXPECT_NE(running<Office>(), nullptr);
    EXPECT_EQ(dm->cameraResponse, 0);
}

TEST_F(CameraTest, TheShutterWaitsASecondAfterASwitch) {
    host.take();
    h->tap(centreOf(camera->rotateButton));
    EXPECT_EQ(host.take(), Calls{"cameraChange"});
    EXPECT_TRUE(camera->rotating);
    h->tap(camera->takeButton->getPosition());
    EXPECT_EQ(host.take(), Calls{}) << "within 1 s of the switch";
    // A refused shot must leave the scene usable: touches go off only when a shot is really taken,
    // as checked further down.
    EXPECT_TRUE(camera->isTouchEnabled());
    h->advance(1.0f);
    EXPECT_FALSE(camera->rotating);

    // The shot keeps the pose and completes the photo quest of the current model.
    h->drag(open(), open() + Vec2(-30, 10));
    h->pinch(open(), 50, 75);
    // The quest has to be a photo shoot for the current model to be completed by the shot. Its
    // template id, 7, is what must turn up as the pending reward.
    QuestRecord shoot{};
    shoot.type = static_cast<int32_t>(QuestType::PhotoShoot);
    shoot.model = dm->currentModel;
    shoot.templateId = 7;
    dm->quests[0] = shoot;
    dm->quests[1].type = static_cast<int32_t>(QuestType::None);
    const Node* model = camera->model();
    h->tap(camera->takeButton->getPosition());
    EXPECT_EQ(host.take(), Calls{"cameraTakePictureInternal"});
    EXPECT_FALSE(camera->isTouchEnabled());
    EXPECT_EQ(dm->photoModelPos, model->getPosition());
    EXPECT_EQ(dm->photoModelRotation, model->getRotation());
    EXPECT_NEAR(dm->photoModelScale, 0.75f, 1e-3);
    EXPECT_EQ(dm->cameraShotTaken, 1);
    EXPECT_EQ(dm->pendingRewardQuestType, static_cast<int32_t>(QuestType::PhotoShoot));
    EXPECT_EQ(dm->pendingReward, 7);
}

TEST_F(CameraTest, PollFollowsTheHostsAnswers) {
    // The cases run on one scene and build on each other. Answer 3 flips the side 0 to 1, later 1
    // to 0, and 1 again at the end. Answers 4 and 5 change nothing and stay in the store, while 3
    // and 6 are consumed. After 6 the switch stays hidden, even when another 3 arrives.
    struct Case {
        int response;
        int frontCamera;
        bool switchUnavailable;
        int left; // what the poll leaves in the store
    };
    // Each switch toggles the camera side; "no other camera" hides the switch for good.
    for (Case c : {Case{0, 0, false, 0}, Case{3, 1, false, 0}, Case{4, 1, false, 4}, Case{3, 0, false, 0},
                   Case{5, 0, false, 5}, Case{6, 0, true, 0}, Case{3, 1, true, 0}}) {
        dm->cameraResponse = c.response;
        h->step();
        EXPECT_EQ(dm->frontCamera, c.frontCamera) << c.response;
        EXPECT_EQ(dm->cameraSwitchUnavailable != 0, c.switchUnavailable) << c.response;
        EXPECT_EQ(camera->rotateButton->isVisible(), !c.switchUnavailable) << c.response;
        EXPECT_EQ(dm->cameraResponse, c.left) << c.response;
        EXPECT_EQ(running<CameraUIScene>(), camera);
    }
    host.take();
    h->tap(centreOf(camera->rotateButton));
    EXPECT_EQ(host.take(), Calls{}) << "a hidden switch does nothing";

    dm->cameraResponse = 1;
    h->step(2);
    EXPECT_NE(running<CameraSaveScene>(), nullptr);
}

TEST_F(CameraTest, BackKeyAsksToQuit) {
    host.take();
    // The back key only puts the question to the host; the list holds that one call, so the camera
    // is not closed at this point.
    h->back();
    EXPECT_EQ(host.take(), Calls{"showYesNoBox|Game End|Are you want to quit the game?|Yes|No"});
}

} // namespace
