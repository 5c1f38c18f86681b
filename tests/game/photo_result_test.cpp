// The photo result scene: the host's picture read again from its file for every shot, turned
// and mirrored as the camera that took it asks, the model where she stood at the shot, the
// save with the buttons hidden for 4 s, the e-mail after a save, back and home.

#include <gtest/gtest.h>

#include <algorithm>

#include "bridge/AppTouch.h"
#include "common/SpriteHelpers.h"
#include "engine/Director.h"
#include "engine/MessageBox.h"
#include "engine/Texture.h"
#include "model/ModelLayer.h"
#include "office/Office.h"
#include "photo/CameraSaveScene.h"
#include "photo/CameraUIScene.h"
#include "photo_fixture.h"
#include "shell/SceneFactory.h"

using namespace engine;
using namespace photo_test;

namespace {

constexpr Color4B kRed{220, 30, 40, 255};
constexpr Color4B kBlue{30, 50, 210, 255};

class PhotoResultTest : public ::testing::Test {
protected:
    void SetUp() override {
        h = bootScene();
        dm = DataManager::getInstance();
        // The state of a shot just taken. It must be set before enterResult(), since the result
        // scene poses the model from it.
        dm->currentModel = 1;
        dm->photoModelPos = Vec2(300, 140);
        dm->photoModelRotation = -70;
        dm->photoModelScale = 0.6f;
        picture = dm->getFilePath("keshTempSavePic.png");
        writePicture(picture, kRed, 96, 64);
        MessageBoxes::clearShown();
        win = Director::getInstance()->getWinSize();
    }
    void TearDown() override { h.reset(); }

    // Empties the host's record before the scene is built, so the next host.take() in a test holds
    // only what this scene asked for.
    CameraSaveScene* enterResult() {
        host.take();
        return enter<CameraSaveScene>(*h, SceneFactory::create(SceneId::CameraSave));
    }
    std::vector<Sprite*> hideable(CameraSaveScene* s) const {
        return {s->saveButton, s->backButton, s->homeButton, s->mailButton, s->uiBar};
    }
    // Counts the boxes shown since the last clearShown(). The comparison is a bool that adds 0 or
    // 1, and title and text must both match, so other messages are left out.
    size_t savedBoxes() const {
        size_t n = 0;
        for (const ShownMessageBox& box : MessageBoxes::shown()) n += box.title == "Saved" && box.message == "Saved";
        return n;
    }

    // Declared before the app, so it exists before SetUp boots and is still there when the app
    // ends.
    PhotoHost host;
    std::unique_ptr<harness::AppHarness> h;
    DataManager* dm = nullptr;
    std::string picture;
    Size win;
};

TEST_F(PhotoResultTest, EveryShotIsReadAgainFromThePictureFile) {
    CameraSaveScene* first = enterResult();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->photo, nullptr);
    EXPECT_EQ(first->photo->getTexture(), dm->capturedTexture);
    EXPECT_EQ(dm->capturedTexture->getPixelsWide(), 96);
    h->step();
    // Left of the model, over the picture.
    EXPECT_TRUE(near(h->pixelAt({40, 40}), kRed)) << int(h->pixelAt({40, 40}).r);

    // The host writes the next picture under the same name.
    writePicture(picture, kBlue, 80, 60);
    // The name is the same but size and colour are not: a texture kept from the first shot would
    // still be 96 wide and red.
    CameraSaveScene* second = enterResult();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(dm->capturedTexture->getPixelsWide(), 80);
    h->step();
    EXPECT_TRUE(near(h->pixelAt({40, 40}), kBlue));
}

TEST_F(PhotoResultTest, ThePictureIsTurnedMirroredAsTheCameraSaysAndSpansTheWindow) {
    struct Case {
        uint8_t frontCamera;
        uint8_t switchUnavailable;
    };
    // All four pairs are run so that a mix-up of the two flags shows: flipX has to follow
    // frontCamera alone and flipY switchUnavailable alone.
    for (Case c : {Case{0, 0}, Case{1, 0}, Case{0, 1}, Case{1, 1}}) {
        dm->frontCamera = c.frontCamera;
        dm->cameraSwitchUnavailable = c.switchUnavailable;
        CameraSaveScene* result = enterResult();
        ASSERT_NE(result, nullptr);
        Sprite* photo = result->photo;
        EXPECT_EQ(photo->getRotation(), -90);
        EXPECT_EQ(photo->isFlipX(), c.frontCamera != 0) << int(c.frontCamera) << int(c.switchUnavailable);
        EXPECT_EQ(photo->isFlipY(), c.switchUnavailable != 0) << int(c.frontCamera) << int(c.switchUnavailable);
        // The box is measured after the quarter turn, so its width comes from the picture's
        // height: the 64 pixel side of the 96 by 64 picture has to fill win.width.
        const Rect box = photo->boundingBox();
        EXPECT_NEAR(box.size.width, win.width, 1e-3);
        EXPECT_NEAR(box.origin.x + box.size.width / 2, win.width / 2, 1e-3);
        EXPECT_NEAR(box.origin.y + box.size.height / 2, win.height / 2, 1e-3);
    }
}

TEST_F(PhotoResultTest, TheModelStandsAsAtTheShotAndCanStillBeMoved) {
    CameraSaveScene* result = enterResult();
    Node* model = result->model();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->getPosition(), Vec2(300, 140));
    EXPECT_EQ(model->getRotation(), -70);
    EXPECT_EQ(model->getScale(), 0.6f);
    // The gesture must start from the pose of the shot. With a base scale of 1 the first pinch
    // would make her jump in size.
    EXPECT_EQ(result->gesture.baseScale, 0.6f);
    EXPECT_EQ(result->gesture.baseRotation, -70);

    // The drag moves by (20, 10), so (300, 140) becomes (320, 150). The pinch then widens the
    // fingers from 50 to 100, a factor of 2, and 0.6 * 2 gives 1.2.
    h->drag({150, 150}, {170, 160});
    EXPECT_NEAR(model->getPosition().x, 320, 0.01);
    EXPECT_NEAR(model->getPosition().y, 150, 0.01);
    h->pinch({150, 150}, 50, 100);
    EXPECT_NEAR(model->getScale(), 1.2f, 1e-3);
    EXPECT_NEAR(model->getRotation(), -70, 0.5) << "the drag before kept her turn";
}

TEST_F(PhotoResultTest, ALiftOverTheHiddenBarLeavesThatFingerInTheTracker) {
    CameraSaveScene* result = enterResult();
    const Vec2 onBar{result->layoutBar->getPositionX(), win.height / 2 - 140};
    ASSERT_FALSE(result->layoutBar->isVisible());
    // Above the buttons, so nothing but the gesture is concerned.
    const Vec2 between{result->saveButton->getPositionX(), win.height / 2 + 160};
    // The hit test passes although the bar is invisible, so a hidden bar still counts as touched.
    // The drag is lifted over it, and the tracker goes on counting that finger.
    ASSERT_TRUE(isTouchSprite(result->layoutBar, between));
    h->drag({100, 100}, between);
    EXPECT_EQ(getTouchCount(), 1);
    // A finger that comes down on the bar moves nothing.
    TOUCH_INIT();
    // TOUCH_INIT() clears the finger left over from the first half, which would otherwise still be
    // in the count that has to be 0 at the end.
    const Vec2 before = result->model()->getPosition();
    h->drag(onBar, {100, 100});
    EXPECT_EQ(result->model()->getPosition(), before);
    EXPECT_EQ(getTouchCount(), 0);
}

TEST_F(PhotoResultTest, SaveHidesTheButtonsForFourSecondsThenSaysSaved) {
    CameraSaveScene* result = enterResult();
    h->tap(result->saveButton->getPosition());
    EXPECT_EQ(host.take(), (Calls{"startDialog", "savePhotoAlbum|0"}));
    EXPECT_TRUE(result->saving);
    for (Sprite* s : hideable(result)) EXPECT_FALSE(s->isVisible());

    // Presses while the save runs: another save, back and home are all ignored.
    h->tap(result->saveButton->getPosition());
    h->tap(result->backButton->getPosition());
    h->tap(result->homeButton->getPosition());
    EXPECT_EQ(host.take(), Calls{});
    EXPECT_EQ(running<CameraSaveScene>(), result);

    // 3.8 s falls just short of the end and the next 0.2 s reaches 4.0, so the delay is held from
    // both sides.
    h->advance(3.8f);
    for (Sprite* s : hideable(result)) EXPECT_FALSE(s->isVisible());
    EXPECT_EQ(savedBoxes(), 0u);
    h->advance(0.2f);
    for (Sprite* s : hideable(result)) EXPECT_TRUE(s->isVisible());
    EXPECT_EQ(host.take(), Calls{"endDialog"});
    EXPECT_FALSE(result->saving);
    EXPECT_EQ(savedBoxes(), 1u);
    EXPECT_FALSE(result->layoutBar->isVisible()) << "the layout bar is never shown";
}

TEST_F(PhotoResultTest, MailSavesFirstAndDuringASaveSaysSavedTwice) {
    CameraSaveScene* result = enterResult();
    h->tap(result->mailButton->getPosition());
    // Mail starts a save of its own without startDialog, and asks for the e-mail in the same tap
    // rather than when the save ends.
    EXPECT_EQ(host.take(), (Calls{"savePhotoAlbum|0", "emailContestSend"}));
    h->advance(4.1f);
    EXPECT_EQ(savedBoxes(), 1u);
    host.take();

    MessageBoxes::clearShown();
    h->tap(result->saveButton->getPosition());
    h->advance(1.0f);
    // Mail still answers while hidden, and a running save does not hold it back. The two saves
    // overlap: one runs from 0 to 4 s, the other from 1 to 5 s, so there is one box at 4.1 s and
    // there are two at 5.1 s.
    h->tap(result->mailButton->getPosition());
    EXPECT_EQ(host.take(), (Calls{"startDialog", "savePhotoAlbum|0", "savePhotoAlbum|0", "emailContestSend"}));
    h->advance(3.1f);
    EXPECT_EQ(savedBoxes(), 1u);
    for (Sprite* s : hideable(result)) EXPECT_TRUE(s->isVisible()) << "the first save's end shows them";
    h->advance(1.0f);
    EXPECT_EQ(savedBoxes(), 2u);
}

TEST_F(PhotoResultTest, BackTakesAnotherPictureAndHomeGoesToTheOffice) {
    CameraSaveScene* result = enterResult();
    h->tap(result->backButton->getPosition());
    h->step();
    EXPECT_NE(running<CameraUIScene>(), nullptr);
    EXPECT_EQ(host.take(), Calls{"cameraStartInternal"});

    result = enterResult();
    h->tap(result->homeButton->getPosition());
    h->step();
    EXPECT_NE(running<Office>(), nullptr);
}

TEST_F(PhotoResultTest, WithoutAPictureFileTheModelStillStands) {
    // The file must be gone before the scene is entered, since it is read on entry. photo and
    // capturedTexture are then both null.
    std::remove(picture.c_str());
    CameraSaveScene* result = enterResult();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->photo, nullptr);
    EXPECT_EQ(dm->capturedTexture, nullptr);
    EXPECT_NE(result->model(), nullptr);
    // This is not the scene's back button: it asks the host whether to quit, where the button
    // starts the camera.
    h->back();
    EXPECT_EQ(host.take(), Calls{"showYesNoBox|Game End|Are you want to quit the game?|Yes|No"});
}

} // namespace
