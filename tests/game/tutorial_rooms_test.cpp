// The tutorial's stages over the styling rooms and the show: the makeup stick's drag onto
// the eye, the fingers' bands as the rooms place them, the dress room's tabs and the show's
// wait for a free screen before its camera.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/GameTags.h"
#include "dress/DressRoom.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "makeup/HairRoom.h"
#include "makeup/MakeupRoom.h"
#include "model/ModelLayer.h"
#include "office/Office.h"
#include "office/PopupLayer.h"
#include "pickers/PickerSpec.h"
#include "scene_test_app.h"
#include "shell/SceneFactory.h"
#include "show/FashionShow.h"
#include "store/DataManager.h"
#include "tutorial/TutorialLayer.h"
#include "tutorial/TutorialSteps.h"
#include "tutorial_fixture.h"

using namespace engine;

namespace {

class TutorialRoomsTest : public TutorialFixture {
protected:
    void SetUp() override {
        TutorialFixture::SetUp();
        dm->currentModel = 0;
        dm->models[0].hired = 1;
        dm->currentTheme = 0;
    }

    // The room's scene with its tutorial stage, once its first step has come and touches
    // have opened.
    template <typename Room> TutorialLayer* enter(int tag) {
        Director::getInstance()->replaceScene(Room::scene());
        h->step();
        room = h->find(tag);
        h->advance(1.6f);
        return h->find<TutorialLayer>(kTutorialLayerTag);
    }

    // The finger held still where it is, so that a band can be measured against it.
    static Rect stillFinger(TutorialLayer* t) {
        t->finger->stopAllActions();
        return t->finger->boundingBox();
    }

    Node* room = nullptr;
};

} // namespace

// The stick's position counts inside the eye zone on its edges too; anywhere outside it the
// stick follows the finger and the step waits.
TEST_F(TutorialRoomsTest, TheStickCompletesTheEyeOnTheZonesEdgeAndNotOneStepOutside) {
    TutorialLayer* t = enter<MakeupRoom>(kMakeupRoomTag);
    ASSERT_TRUE(t);
    auto* makeup = static_cast<MakeupRoom*>(room);
    tapOnward(*h, t);
    ASSERT_EQ(t->step, 1);
    ASSERT_TRUE(makeup->stick);
    EXPECT_TRUE(t->finger->isFlipY());
    const Rect eye = t->eyeZone();
    ASSERT_GT(eye.size.width, 0);
    const Vec2 start = makeup->stick->getPosition();

    // A touch that misses the stick picks nothing up.
    Touch miss(1, t->convertToWorldSpace({5, 5}));
    EXPECT_TRUE(t->onTouchBegan(&miss));
    EXPECT_FALSE(makeup->dragging);
    t->onTouchEnded(&miss);

    recorder->clearCalls();
    Touch finger(2, makeup->convertToWorldSpace(start));
    ASSERT_TRUE(t->onTouchBegan(&finger));
    EXPECT_TRUE(makeup->dragging);
    EXPECT_FALSE(t->finger->isVisible());
    EXPECT_EQ(recorder->playedEffects(), std::vector<std::string>{"makeup.mp3"});
    auto moveStickTo = [&](Vec2 target) {
        finger.moveTo(finger.getLocation() + (target - makeup->stick->getPosition()));
        t->onTouchMoved(&finger);
    };
    const float midX = eye.origin.x + eye.size.width / 2;
    const float midY = eye.origin.y + eye.size.height / 2;
    const Vec2 outside[] = {{eye.minX() - 0.5f, midY},
                            {eye.maxX() + 0.5f, midY},
                            {midX, eye.minY() - 0.5f},
                            {midX, eye.maxY() + 0.5f},
                            {eye.minX() - 0.5f, eye.minY() - 0.5f}};
    for (Vec2 p : outside) {
        SCOPED_TRACE(testing::Message() << p.x << ", " << p.y);
        moveStickTo(p);
        ASSERT_TRUE(makeup->stick);
        EXPECT_EQ(makeup->stick->getPosition(), p);
        EXPECT_EQ(t->step, 1);
    }
    // The zone's far corner itself.
    moveStickTo({eye.maxX(), eye.maxY()});
    EXPECT_EQ(t->step, 2);
    EXPECT_FALSE(makeup->stick);
    EXPECT_FALSE(makeup->getChildByTag(kMakeupStickTag));
    EXPECT_FALSE(makeup->dragging);
    EXPECT_EQ(dm->eyeIndex, 1);
    // The finger now points down at the next button.
    ASSERT_TRUE(t->finger);
    EXPECT_FALSE(t->finger->isFlipY());
}

// A stick let go short of the eye stays where it fell; a new touch on it carries it on.
TEST_F(TutorialRoomsTest, AStickLetGoShortOfTheEyeIsPickedUpAgain) {
    TutorialLayer* t = enter<MakeupRoom>(kMakeupRoomTag);
    ASSERT_TRUE(t);
    auto* makeup = static_cast<MakeupRoom*>(room);
    tapOnward(*h, t);
    ASSERT_TRUE(makeup->stick);
    const auto drag = t->stickDrag();
    ASSERT_TRUE(drag);
    const Vec2 from = t->convertToWorldSpace(drag->first);
    const Vec2 to = t->convertToWorldSpace(drag->second);
    const Vec2 halfway = from + (to - from) * 0.3f;
    h->drag(from, halfway, 0.3f);
    h->step(2);
    EXPECT_EQ(t->step, 1);
    EXPECT_FALSE(makeup->dragging);
    ASSERT_TRUE(t->finger);
    EXPECT_TRUE(t->finger->isVisible());
    const auto again = t->stickDrag();
    ASSERT_TRUE(again);
    h->drag(t->convertToWorldSpace(again->first), t->convertToWorldSpace(again->second), 0.3f);
    h->step(2);
    EXPECT_EQ(t->step, 2);
}

// The up finger takes taps only above its top, within the step's margin; the down finger
// from its margin under the tip to 10 points up into it. Taps elsewhere are swallowed. (The
// exact edges are the hit bands' own test; a tap here passes through pixels.)
TEST_F(TutorialRoomsTest, TheRoomsFingersTakeTapsOnlyInTheirBands) {
    struct Probe {
        const char* what;
        float pastRight; // x this far right of the finger's box, or 0 for its middle
        bool fromTop;    // y from the top edge, else from the bottom edge
        float dy;
        bool advances;
    };
    auto at = [](const Rect& f, const Probe& p) {
        return Vec2{p.pastRight > 0 ? f.maxX() + p.pastRight : f.origin.x + f.size.width / 2,
                    (p.fromTop ? f.maxY() : f.minY()) + p.dy};
    };
    // Dress room step 0: the up finger, margins 10 and 70.
    TutorialLayer* t = enter<DressRoom>(kDressRoomTag);
    ASSERT_TRUE(t);
    ASSERT_EQ(t->step, 0);
    ASSERT_TRUE(t->finger && t->finger->isFlipY());
    const Probe upProbes[] = {
        {"just under the top edge", 0, true, -0.5f, false},
        {"70.5 over the top", 0, true, 70.5f, false},
        {"on the finger", 0, true, -10, false},
        {"past the side margin of 10", 10.5f, true, 5, false},
        {"69.5 over the top", 0, true, 69.5f, true},
    };
    for (const Probe& p : upProbes) {
        SCOPED_TRACE(p.what);
        h->tap(t->convertToWorldSpace(at(stillFinger(t), p)));
        EXPECT_EQ(t->step, p.advances ? 1 : 0);
    }
    h->advance(0.6f);
    // 50.5 over the top of the next step's finger (margin 50 there) is outside; 49.5 inside.
    ASSERT_EQ(t->step, 1);
    const Rect f = stillFinger(t);
    h->tap(t->convertToWorldSpace({f.origin.x + f.size.width / 2, f.maxY() + 50.5f}));
    EXPECT_EQ(t->step, 1);
    h->tap(t->convertToWorldSpace({f.origin.x + f.size.width / 2, f.maxY() + 49.5f}));
    EXPECT_EQ(t->step, 2);

    // Hair room step 1: the down finger over the next button, margins 25 and 25. The tap
    // that counts ends the stage, and the layer removes itself.
    t = enter<HairRoom>(kHairRoomTag);
    ASSERT_TRUE(t);
    RefPtr<TutorialLayer> keep(t);
    tapOnward(*h, t);
    ASSERT_EQ(t->step, 1);
    ASSERT_FALSE(t->finger->isFlipY());
    const Probe downProbes[] = {
        {"25.5 under the tip", 0, false, -25.5f, false},
        {"10.5 into the finger", 0, false, 10.5f, false},
        {"over the finger", 0, true, 5, false},
        {"past the side margin of 25", 25.5f, false, -5, false},
        {"inside the side margin", 24.5f, false, -5, true},
    };
    for (const Probe& p : downProbes) {
        SCOPED_TRACE(p.what);
        h->tap(t->convertToWorldSpace(at(stillFinger(t), p)));
        EXPECT_EQ(t->step, p.advances ? 2 : 1);
    }
}

// Every sound of the styling stages follows the effects switch: the thumbnail's click, the
// stick taken up, the next button's click.
TEST_F(TutorialRoomsTest, TheMakeupStagesSoundsFollowTheEffectsSwitch) {
    for (uint8_t on : {uint8_t(1), uint8_t(0)}) {
        SCOPED_TRACE(int(on));
        dm->effectsOn = on;
        TutorialLayer* t = enter<MakeupRoom>(kMakeupRoomTag);
        ASSERT_TRUE(t);
        recorder->clearCalls();
        tapOnward(*h, t);
        const auto drag = t->stickDrag();
        ASSERT_TRUE(drag);
        h->drag(t->convertToWorldSpace(drag->first), t->convertToWorldSpace(drag->second), 0.3f);
        h->advance(0.6f);
        ASSERT_EQ(t->step, 2);
        RefPtr<TutorialLayer> keep(t);
        tapOnward(*h, t);
        const std::vector<std::string> played = recorder->playedEffects();
        const std::vector<std::string> expected = {"button.ogg", "makeup.mp3", "button_2.ogg"};
        if (on) {
            // The next button's own click may follow the tutorial's.
            ASSERT_GE(played.size(), expected.size());
            EXPECT_EQ(std::vector<std::string>(played.begin(), played.begin() + 3), expected);
        } else {
            EXPECT_TRUE(played.empty());
        }
    }
}

// The dress room's stage: one thumbnail of each tab framed and its item worn, the tutorial
// switching the tabs itself; then the finalize question over the layer, whose OK opens the
// show.
TEST_F(TutorialRoomsTest, TheDressStageDressesTheModelTabByTabAndOpensTheShow) {
    TutorialLayer* t = enter<DressRoom>(kDressRoomTag);
    ASSERT_TRUE(t);
    auto* dress = static_cast<DressRoom*>(room);
    RefPtr<TutorialLayer> keep(t);
    const int pickers[] = {kDressPickerTag, kJewelPickerTag, kMaskPickerTag, kShoesPickerTag, kCrownPickerTag};
    for (int tab = 0; tab < 5; ++tab) {
        SCOPED_TRACE(tab);
        ASSERT_EQ(t->step, tab * 2);
        EXPECT_EQ(dress->selectedTab, tab);
        EXPECT_EQ(dress->tabs[tab]->getZOrder(), 3);
        Node* picker = dress->getChildByTag(pickers[tab]);
        ASSERT_TRUE(picker);
        tapOnward(*h, t);
        EXPECT_TRUE(picker->getChildByTag(kFrameTagFirstRow)) << "the first thumbnail is framed";
        ASSERT_EQ(t->step, tab * 2 + 1);
        tapOnward(*h, t);
        h->advance(0.5f); // the tab's rise and the zoom
    }
    EXPECT_EQ(dm->dressIndex, 0);
    EXPECT_EQ(dm->earringIndex, 0);
    EXPECT_EQ(dm->maskIndex, 0);
    EXPECT_EQ(dm->shoesIndex, 0);
    EXPECT_EQ(dm->crownIndex, 0);
    ASSERT_EQ(t->step, 10);
    auto* finalize = dynamic_cast<PopupLayer*>(t->popup);
    ASSERT_TRUE(finalize);
    EXPECT_EQ(finalize->kind, 14);
    EXPECT_EQ(finalize->getParent(), t);
    EXPECT_TRUE(t->finger->isFlipY());
    SceneFactory::forgetLastRequest();
    tapOnward(*h, t);
    EXPECT_FALSE(t->getParent()) << "the layer removed itself";
    h->advance(0.1f);
    EXPECT_TRUE(h->find<FashionShow>(kFashionShowTag));
}

// The show's camera step waits for a free screen: with a popup open a tap in the band does
// nothing. Then the tutorial takes the photo, ends itself and saves, and the office opens
// once the save is confirmed.
TEST_F(TutorialRoomsTest, TheShowIgnoresTapsWhileAPopupIsOpenThenSavesThePhotoAndEnds) {
    SceneFactory::replace(SceneId::FashionShow);
    h->step();
    auto* show = h->find<FashionShow>(kFashionShowTag);
    ASSERT_TRUE(show);
    auto* t = h->find<TutorialLayer>(kTutorialLayerTag);
    ASSERT_TRUE(t);
    RefPtr<TutorialLayer> keep(t);
    EXPECT_EQ(dm->tutorialStage, 5);
    h->advance(2.5f);
    EXPECT_EQ(t->step, 0) << "no finger before the show's popups are over";
    EXPECT_FALSE(t->finger);
    // The level-up popup closes: the popup layer raises the flag the poll waits on.
    dm->tutorialPhotoSaved = 1;
    h->step();
    EXPECT_EQ(t->step, 1);
    EXPECT_EQ(dm->tutorialPhotoSaved, 0);
    h->advance(0.6f);
    ASSERT_TRUE(t->finger);
    EXPECT_TRUE(t->getChildByTag(100000000)) << "the picture caption";

    const Rect f = stillFinger(t);
    const Vec2 inBand = t->convertToWorldSpace({f.origin.x + f.size.width / 2, f.minY() - 5});
    dm->popupOpen = 1;
    EXPECT_FALSE(t->pointToTap());
    h->tap(inBand);
    h->advance(0.6f);
    EXPECT_EQ(t->step, 1);
    EXPECT_FALSE(show->saving);
    dm->popupOpen = 0;
    const std::filesystem::path saveFile =
        std::filesystem::path(FileUtils::getInstance()->getWritablePath()) / kSaveFileName;
    std::filesystem::remove(saveFile);
    h->tap(inBand);
    EXPECT_EQ(t->step, 2);
    EXPECT_FALSE(t->getChildByTag(100000000));
    EXPECT_TRUE(show->saving);
    EXPECT_EQ(dm->tutorialActive, 0);
    EXPECT_TRUE(std::filesystem::exists(saveFile)) << "saved as over";
    EXPECT_FALSE(h->find<Office>(kOfficeTag)) << "the office waits for the save's confirmation";
    h->advance(5.0f);
    h->step(2);
    EXPECT_TRUE(h->find<Office>(kOfficeTag));
    EXPECT_FALSE(h->find(kTutorialLayerTag));
}

// A quick player takes the stick within the half second the tutorial does not listen: the
// room drags it and puts the eye colour on by itself, and the tutorial goes on from there.
TEST_F(TutorialRoomsTest, AnEyePutOnByTheRoomDuringThePauseStillEndsTheDragStep) {
    TutorialLayer* t = enter<MakeupRoom>(kMakeupRoomTag);
    ASSERT_TRUE(t);
    auto* makeup = static_cast<MakeupRoom*>(room);
    const auto p = t->pointToTap();
    ASSERT_TRUE(p);
    h->tap(t->convertToWorldSpace(*p));
    ASSERT_EQ(t->step, 1);
    ASSERT_FALSE(t->touchOpen);
    ASSERT_TRUE(makeup->stick);
    const Rect eye = t->eyeZone();
    const Vec2 from = makeup->convertToWorldSpace(makeup->stick->getPosition());
    h->drag(from, makeup->convertToWorldSpace({eye.origin.x + eye.size.width / 2, eye.origin.y + eye.size.height / 2}),
            0.2f);
    h->advance(0.6f);
    EXPECT_EQ(dm->eyeIndex, 1);
    EXPECT_EQ(t->step, 2);
    ASSERT_TRUE(t->finger);
    EXPECT_TRUE(t->pointToTap());
}
