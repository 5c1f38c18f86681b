#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "OpenedTarget.h"
#include "common/GameTags.h"
#include "common/Room.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/Image.h"
#include "engine/LabelAtlas.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/ParticleSystem.h"
#include "engine/RenderTexture.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "makeup/MakeupRoom.h"
#include "model/ModelLayer.h"
#include "office/Office.h"
#include "office/PopUpInApp.h"
#include "office/PopupLayer.h"
#include "pickers/MakeupLayer.h"
#include "scene_test_app.h"
#include "shell/SceneFactory.h"
#include "store/DataManager.h"

using namespace engine;

namespace {

// The number a counter shows, read from its digit labels (ones digit tagged 147).
std::string shownNumber(Node* counter) {
    std::string out;
    for (int tag = 147; tag < 157; ++tag) {
        auto* label = dynamic_cast<LabelAtlas*>(counter->getChildByTag(tag));
        if (!label) break;
        out = label->getString() + out;
    }
    return out;
}

Node* findTagged(Node* root, int tag) {
    for (const RefPtr<Node>& child : root->getChildren()) {
        if (child->getTag() == tag) return child.get();
        if (Node* inner = findTagged(child.get(), tag)) return inner;
    }
    return nullptr;
}

int particlesOn(Node* room) {
    int n = 0;
    for (const RefPtr<Node>& child : room->getChildren()) n += dynamic_cast<ParticleSystem*>(child.get()) ? 1 : 0;
    return n;
}

class MakeupRoomTest : public ::testing::Test {
protected:
    void SetUp() override {
        h = bootScene();
        dm = DataManager::getInstance();
        recorder = AudioEngine::getInstance()->useRecorder();
        dm->roomMusicPlaying = 0;
        harness::forgetOpened();
    }
    void TearDown() override { h.reset(); }

    MakeupRoom* enter() {
        Director::getInstance()->replaceScene(MakeupRoom::scene());
        h->step();
        room = h->find<MakeupRoom>(kMakeupRoomTag);
        return room;
    }

    // Taps the picker's colour `item` of a row (it must be on the row's first page).
    void pick(int row, int item) {
        Sprite* thumb = room->makeupLayer->thumbnailAt(row, item);
        ASSERT_TRUE(thumb);
        h->tap(thumb->getPosition());
        h->step();
    }

    // The point the stick's tip (its top-left corner) is at.
    Vec2 tip() const {
        const Rect b = room->stick->boundingBox();
        return {b.minX(), b.maxY()};
    }

    // Drags the stick by its middle so that its tip travels from where it is to `to`.
    void dragTipTo(Vec2 to, float seconds = 0.3f) {
        const Vec2 grab = room->stick->getPosition();
        h->drag(grab, grab + (to - tip()), seconds);
    }

    // Lifts the stick, then drags its tip along `points` in turn without letting go.
    void paint(const std::vector<Vec2>& points, int framesPerLeg = 8) {
        FrameDriver& d = h->driver();
        Vec2 finger = room->stick->getPosition();
        const Vec2 offset = finger - tip();
        d.touchDown(0, finger);
        h->step();
        for (const Vec2& p : points) {
            const Vec2 target = p + offset;
            const Vec2 from = finger;
            for (int i = 1; i <= framesPerLeg; ++i) {
                finger = from + (target - from) * (float(i) / float(framesPerLeg));
                d.touchMove(0, finger);
                h->step();
            }
        }
        d.touchUp(0, finger);
        h->step();
    }

    // The snapshot's alpha at a room point (the texture is the window, two pixels a point).
    static int snapshotAlpha(const Image& snapshot, Vec2 p) {
        return snapshot.pixelAt(int(p.x * 2), snapshot.getHeight() - 1 - int(p.y * 2)).a;
    }
    static bool sameColour(Color4B a, Color4B b, int tolerance = 16) {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
    }
    static Color4B at(const Image& frame, Vec2 p) {
        const Vec2 px = FrameDriver::toFramePixels(p);
        return frame.pixelAt(int(px.x), int(px.y));
    }

    std::unique_ptr<harness::AppHarness> h;
    DataManager* dm = nullptr;
    AudioRecorder* recorder = nullptr;
    MakeupRoom* room = nullptr;
};

} // namespace

TEST_F(MakeupRoomTest, TheOfficesFittingButtonOpensAFreeFittingWithTheModelSelect) {
    dm->officeMusicPlaying = 0;
    Director::getInstance()->replaceScene(Office::scene());
    h->step();
    Office* office = h->find<Office>(kOfficeTag);
    ASSERT_TRUE(office);
    h->advance(0.7f);
    dm->currentTheme = 3;
    harness::forgetOpened();
    h->tap({office->fittingRect.midX(), office->fittingRect.midY()});
    h->step();
    room = h->find<MakeupRoom>(kMakeupRoomTag);
    ASSERT_TRUE(room);
    EXPECT_FALSE(h->find(kOfficeTag));
    EXPECT_EQ(dm->fittingMode, 1);
    EXPECT_EQ(dm->standardLook, 0);
    EXPECT_EQ(dm->currentTheme, 0);
    EXPECT_EQ(dm->currentRoom, kRoomMakeup);
    EXPECT_EQ(recorder->currentMusic(), "dressroom.mp3");
    EXPECT_TRUE(recorder->isMusicPlaying());
    EXPECT_EQ(dm->roomMusicPlaying, 1);
    EXPECT_EQ(dm->officeMusicPlaying, 0);
    EXPECT_EQ(harness::takeOpened(), sceneDestination(kMakeupRoomTag, ""));
    // The model select opens over the room, centred, above the picker.
    auto* select = h->find<PopupLayer>(kPopupLayerTag);
    ASSERT_TRUE(select);
    EXPECT_EQ(select->kind, 5);
    EXPECT_EQ(select->getParent(), room);
    EXPECT_EQ(select->getZOrder(), 102);
    EXPECT_EQ(dm->popupOpen, 1);
}

TEST_F(MakeupRoomTest, ModelSelectOpensOnlyOnAFittingsFirstEntry) {
    struct Case {
        uint8_t fitting;
        uint8_t fromHairRoom;
        bool modelSelect;
    };
    for (const Case c : {Case{1, 0, true}, Case{1, 1, false}, Case{0, 0, false}, Case{0, 1, false}}) {
        SCOPED_TRACE(testing::Message() << int(c.fitting) << int(c.fromHairRoom));
        dm->fittingMode = c.fitting;
        dm->hairRoomVisited = c.fromHairRoom;
        ASSERT_TRUE(enter());
        EXPECT_EQ(harness::modalOnStage() == popupDestination(5, ""), c.modelSelect);
        EXPECT_EQ(dm->hairRoomVisited, 0);
    }
}

TEST_F(MakeupRoomTest, TheFaceFillsTheLeftHalfBesideThePicker) {
    dm->coins = 340;
    dm->diamonds = 6;
    ASSERT_TRUE(enter());
    Sprite* root = room->modelLayer->getRoot();
    ASSERT_TRUE(root);
    EXPECT_FLOAT_EQ(root->getScale(), 2.0f);
    EXPECT_EQ(root->getPosition(), Vec2(-0.3f * 480, 160 - 1450));
    // She is drawn without clothes or hair here: only the body and the face.
    EXPECT_TRUE(room->modelLayer->getSlot(ModelSprite::Lips));
    EXPECT_FALSE(room->modelLayer->getSlot(ModelSprite::Hair));
    const Vec2 eyes = root->convertToWorldSpace(room->modelLayer->getSlot(ModelSprite::Eye)->getPosition());
    EXPECT_LT(eyes.x, 240);
    EXPECT_GT(eyes.y, 0);
    EXPECT_EQ(room->makeupLayer->getParent(), room);
    EXPECT_EQ(room->makeupLayer->getZOrder(), 9);
    EXPECT_FALSE(room->revealTexture->isVisible());
    EXPECT_FALSE(room->stick);
    EXPECT_EQ(shownNumber(room->bar.coinCounter), "340");
    EXPECT_EQ(shownNumber(room->bar.diamondCounter), "6");
}

TEST_F(MakeupRoomTest, AColourHandsAStickAndADragFromElsewhereMovesNothing) {
    ASSERT_TRUE(enter());
    pick(MakeupLayer::kLipsRow, 1);
    ASSERT_TRUE(room->stick);
    EXPECT_TRUE(room->stickActive);
    EXPECT_EQ(room->stick->getTag(), kMakeupStickTag);
    EXPECT_EQ(room->stick->getZOrder(), 10);
    const Vec2 start = room->stick->getPosition();
    EXPECT_EQ(start, Vec2(240 - 90, 160 - 30));

    // From beside the stick, across it, to the lips: the stick stays and nothing is painted.
    h->drag(start + Vec2{-60, 0}, start + Vec2{-60, 0} + (room->modelLayer->makeupTouchRects[2].origin - start), 0.5f);
    h->drag(start + Vec2{-60, 0}, start + Vec2{60, 0}, 0.3f);
    EXPECT_EQ(room->stick->getPosition(), start);
    EXPECT_FALSE(room->dragging);
    EXPECT_FALSE(room->revealTexture->isVisible());
    EXPECT_EQ(dm->lipsIndex, 0);
}

TEST_F(MakeupRoomTest, AnEyeStickDroppedOutsideTheEyeStaysAndColoursTheEyeWhenItGetsThere) {
    ASSERT_TRUE(enter());
    pick(MakeupLayer::kEyesRow, 1);
    ASSERT_TRUE(room->stick);
    const Rect eye = room->modelLayer->makeupTouchRects[3];
    const Vec2 start = room->stick->getPosition();

    // Dropped on the cheek, well below the eye zone.
    h->drag(start, start + Vec2{0, -40});
    ASSERT_TRUE(room->stick);
    EXPECT_EQ(room->stick->getPosition(), start + Vec2(0, -40));
    EXPECT_EQ(dm->eyeIndex, 0);

    // Picked up again and moved until its middle reaches the zone's edge.
    recorder->clearCalls();
    const Vec2 grab = room->stick->getPosition();
    h->drag(grab, grab + (Vec2{eye.minX(), eye.minY()} - grab), 0.5f);
    EXPECT_FALSE(room->stick);
    EXPECT_FALSE(room->stickActive);
    EXPECT_FALSE(h->find(kMakeupStickTag));
    EXPECT_EQ(dm->eyeIndex, 1);
    EXPECT_EQ(room->modelLayer->getSlot(ModelSprite::Eye)->getTexture(),
              TextureCache::getInstance()->addImage("guest0_eyes1.png"));
    EXPECT_EQ(recorder->playedEffects(), (std::vector<std::string>{"makeup.mp3"}));
    EXPECT_EQ(particlesOn(room), 2);
}

TEST_F(MakeupRoomTest, EyebrowsGoOnAtTheFirstContactAndShowOnlyWhereTheTipPassed) {
    if (!h->hasGL()) GTEST_SKIP() << "no GL";
    ASSERT_TRUE(enter());
    h->step();
    // The face as it was, before a stick lies over it.
    const Image before = h->screenshot();
    pick(MakeupLayer::kEyebrowsRow, 1);
    ASSERT_TRUE(room->stick);
    const Rect left = room->modelLayer->makeupTouchRects[0];
    const Rect right = room->modelLayer->makeupTouchRects[1];

    // The tip approaches the left zone: nothing is put on yet.
    recorder->clearCalls();
    paint({{left.minX() - 30, left.maxY() + 30}, {left.minX() - 2, left.midY()}});
    EXPECT_EQ(recorder->playedEffects(), (std::vector<std::string>{"makeup.mp3"}));
    EXPECT_EQ(dm->eyebrowIndex, 0);
    EXPECT_FALSE(room->revealTexture->isVisible());

    // Across the left zone, back and forth from its top to its bottom, at a brisk pace
    // (three frames a leg, so the touch points are far apart).
    std::vector<Vec2> strokes;
    for (float y = left.maxY() - 1; y >= left.minY(); y -= 4) {
        strokes.push_back({left.minX(), y});
        strokes.push_back({left.maxX(), y});
        strokes.push_back({left.maxX(), y - 2});
        strokes.push_back({left.minX(), y - 2});
    }
    paint(strokes, 3);
    EXPECT_EQ(dm->eyebrowIndex, 1);
    EXPECT_TRUE(room->revealTexture->isVisible());
    EXPECT_EQ(room->modelLayer->lastWorn[int(ModelSprite::EyeBrow)], 1);
    EXPECT_GT(particlesOn(room), 0);
    // The sparkles burst and go.
    h->advance(1.5f);
    EXPECT_EQ(particlesOn(room), 0);
    const Image painted = h->screenshot();

    // The snapshot is cleared along the path and whole elsewhere on the face.
    std::unique_ptr<Image> snapshot = room->revealTexture->newImage();
    ASSERT_TRUE(snapshot);
    // Between the frames' touch points too, where a fast finger leaves gaps.
    for (size_t i = 0; i + 1 < strokes.size(); ++i) {
        for (float t : {0.f, 0.25f, 0.5f, 0.75f}) {
            const Vec2 p = strokes[i] + (strokes[i + 1] - strokes[i]) * t;
            EXPECT_LE(snapshotAlpha(*snapshot, p), 8) << p.x << "," << p.y;
        }
    }
    EXPECT_EQ(snapshotAlpha(*snapshot, {right.midX(), right.midY()}), 255);
    EXPECT_EQ(snapshotAlpha(*snapshot, {right.midX(), right.maxY() + 25}), 255);

    // On screen: the new colour where the tip passed, the old brows where it did not.
    room->removeMakeup();
    h->step();
    const Image after = h->screenshot();
    int changedLeft = 0, changedRight = 0, wrongLeft = 0, wrongRight = 0;
    for (float x = left.minX() + 3; x <= left.maxX() - 3; x += 1) {
        for (float y = left.minY() + 3; y <= left.maxY() - 3; y += 1) {
            if (sameColour(at(before, {x, y}), at(after, {x, y}))) continue;
            ++changedLeft;
            if (!sameColour(at(painted, {x, y}), at(after, {x, y}))) ++wrongLeft;
        }
    }
    for (float x = right.minX(); x <= right.maxX(); x += 1) {
        for (float y = right.minY(); y <= right.maxY(); y += 1) {
            if (sameColour(at(before, {x, y}), at(after, {x, y}))) continue;
            ++changedRight;
            if (!sameColour(at(painted, {x, y}), at(before, {x, y}))) ++wrongRight;
        }
    }
    EXPECT_GT(changedLeft, 20) << "the new brows must differ from the old under the path";
    EXPECT_GT(changedRight, 20);
    EXPECT_EQ(wrongLeft, 0);
    EXPECT_EQ(wrongRight, 0);
}

TEST_F(MakeupRoomTest, WhileAPartIsPaintedTheRestOfTheFaceLooksAsItDid) {
    if (!h->hasGL()) GTEST_SKIP() << "no GL";
    ASSERT_TRUE(enter());
    h->advance(2);
    const Image before = h->screenshot();
    // Where a part is drawn, in room points (the room lies on the window).
    auto area = [](Sprite* part) {
        const Size s = part->getContentSize();
        const Vec2 a = part->convertToWorldSpace({0, 0});
        const Vec2 b = part->convertToWorldSpace({s.width, s.height});
        return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
    };
    ASSERT_TRUE(room->modelLayer->getSlot(ModelSprite::Lips));
    const Rect oldLips = area(room->modelLayer->getSlot(ModelSprite::Lips));
    pick(MakeupLayer::kLipsRow, 1);
    const Rect lips = room->modelLayer->makeupTouchRects[2];
    paint({{lips.minX() + 4, lips.midY()}, {lips.maxX() - 4, lips.midY()}});
    h->advance(1.5f);
    ASSERT_TRUE(room->revealTexture->isVisible());
    ASSERT_EQ(particlesOn(room), 0);
    const Rect newLips = area(room->modelLayer->getSlot(ModelSprite::Lips));
    const Rect stick = room->stick->boundingBox();
    const Image painted = h->screenshot();

    // The face beside the picker and below the top bar: the same pixels as before the stroke,
    // but for the lips (old and new) and the stick lying over them. A cover laid over all of
    // her would show her soft edges twice over, darker.
    const Rect picker = room->makeupBackground->boundingBox();
    auto near = [](const Rect& r, Vec2 p) {
        return p.x >= r.minX() - 2 && p.x <= r.maxX() + 2 && p.y >= r.minY() - 2 && p.y <= r.maxY() + 2;
    };
    int compared = 0, changed = 0;
    for (float y = 0.25f; y < 280; y += 0.5f) {
        for (float x = 0.25f; x < picker.minX(); x += 0.5f) {
            const Vec2 p{x, y};
            if (near(oldLips, p) || near(newLips, p) || near(stick, p)) continue;
            ++compared;
            const Color4B a = at(before, p);
            const Color4B b = at(painted, p);
            if (a.r != b.r || a.g != b.g || a.b != b.b) ++changed;
        }
    }
    EXPECT_GT(compared, 100000);
    EXPECT_EQ(changed, 0);
    // Under the brush the new colour shows.
    EXPECT_FALSE(sameColour(at(before, {lips.midX(), lips.midY()}), at(painted, {lips.midX(), lips.midY()}), 4));
}

TEST_F(MakeupRoomTest, TheBareFaceItemTakesStickSnapshotAndMakeupAway) {
    if (!h->hasGL()) GTEST_SKIP() << "no GL";
    dm->lipsIndex = 3;
    ASSERT_TRUE(enter());
    // Lips 1 (the second page holds 3): paint a little of them.
    pick(MakeupLayer::kLipsRow, 1);
    const Rect lips = room->modelLayer->makeupTouchRects[2];
    paint({{lips.midX(), lips.midY()}, {lips.maxX(), lips.midY()}});
    ASSERT_TRUE(room->revealTexture->isVisible());
    ASSERT_EQ(dm->lipsIndex, 1);
    EXPECT_TRUE(room->isScheduled("makeupRoot"));

    pick(MakeupLayer::kLipsRow, 0);
    EXPECT_FALSE(room->stick);
    EXPECT_FALSE(room->stickActive);
    EXPECT_FALSE(room->revealTexture->isVisible());
    EXPECT_FALSE(room->isScheduled("makeupRoot"));
    EXPECT_EQ(dm->lipsIndex, 0);
    EXPECT_EQ(room->modelLayer->getSlot(ModelSprite::Lips)->getTexture(),
              TextureCache::getInstance()->addImage("guest0_lips0.png"));
    std::unique_ptr<Image> snapshot = room->revealTexture->newImage();
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshotAlpha(*snapshot, {lips.midX(), lips.midY() + 30}), 0);
}

TEST_F(MakeupRoomTest, AFastDragPaintsALineWithoutGaps) {
    if (!h->hasGL()) GTEST_SKIP() << "no GL";
    ASSERT_TRUE(enter());
    pick(MakeupLayer::kLipsRow, 1);
    const Rect lips = room->modelLayer->makeupTouchRects[2];
    const Vec2 from{lips.minX(), lips.midY()};
    const Vec2 to{lips.minX() + 120, lips.midY()};
    // To the start at leisure, then 30 points a frame.
    paint({from, to}, 4);
    std::unique_ptr<Image> snapshot = room->revealTexture->newImage();
    ASSERT_TRUE(snapshot);
    for (float x = from.x; x <= to.x; x += 1) EXPECT_LE(snapshotAlpha(*snapshot, {x, from.y}), 8) << x;
}

TEST_F(MakeupRoomTest, ANewStrokeDoesNotStartWhereTheLastOneEnded) {
    if (!h->hasGL()) GTEST_SKIP() << "no GL";
    ASSERT_TRUE(enter());
    pick(MakeupLayer::kLipsRow, 1);
    const Rect lips = room->modelLayer->makeupTouchRects[2];
    const Vec2 end{lips.maxX() - 4, lips.midY()};
    paint({{lips.minX() + 4, lips.midY()}, end});
    // The colour picked again: a fresh snapshot, whole until this stroke's tip touches it.
    pick(MakeupLayer::kLipsRow, 1);
    h->step(5);
    std::unique_ptr<Image> snapshot = room->revealTexture->newImage();
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshotAlpha(*snapshot, end), 255);
}

TEST_F(MakeupRoomTest, ALockedColourAsksForThePurchaseUnderWhichTheStickSinks) {
    ASSERT_TRUE(enter());
    pick(MakeupLayer::kEyesRow, 1);
    ASSERT_TRUE(room->stick);
    Sprite* stick = room->stick;
    harness::forgetOpened();
    pick(MakeupLayer::kEyesRow, 2); // 10 coins
    EXPECT_EQ(harness::takeOpened(), layerDestination(kPurchasePopupTag, ""));
    EXPECT_EQ(dm->purchaseHighlight, 3);
    EXPECT_EQ(dm->purchaseItem, 2);
    EXPECT_EQ(dm->purchaseItemPart, int(ModelSprite::Eye));
    EXPECT_EQ(dm->purchaseThumb, room->makeupLayer->thumbnailAt(MakeupLayer::kEyesRow, 2));
    // The old stick is still out, below the popup's depth.
    EXPECT_EQ(room->stick, stick);
    EXPECT_EQ(stick->getZOrder(), 8);
    EXPECT_EQ(room->modelLayer->pendingMakeupValue, 1);
}

TEST_F(MakeupRoomTest, BackGoesStraightToTheOffice) {
    dm->fittingMode = 1;
    // Back from the hair room: no model select over the buttons.
    dm->hairRoomVisited = 1;
    ASSERT_TRUE(enter());
    recorder->clearCalls();
    MenuItem* back = dynamic_cast<MenuItem*>(room->buttonMenu->getChildren().back().get());
    ASSERT_TRUE(back);
    h->tap(room->buttonMenu->convertToWorldSpace(back->getPosition()));
    // No transition: the office is the running scene's own layer at once.
    EXPECT_TRUE(h->find<Office>(kOfficeTag));
    EXPECT_EQ(h->scene()->getChildByTag(kOfficeTag), h->find(kOfficeTag));
    EXPECT_EQ(recorder->playedEffects(), (std::vector<std::string>{"button_2.ogg"}));
}

TEST_F(MakeupRoomTest, NextClearsTheMakeupQuestWithARewardOrMovesOnToTheHairRoom) {
    // A new game's makeup quest belongs to model 0.
    dm->currentModel = 0;
    ASSERT_TRUE(enter());
    harness::forgetOpened();
    room->nextTouched();
    EXPECT_EQ(harness::takeOpened(), layerDestination(kRewardLayerTag, ""));
    auto* reward = h->find(kRewardLayerTag);
    ASSERT_TRUE(reward);
    EXPECT_EQ(reward->getParent(), room);
    EXPECT_EQ(reward->getZOrder(), 102);
    EXPECT_EQ(reward->getPosition(), Vec2(240, 160));
    EXPECT_EQ(dm->rewardCoins, 50);
    h->advance(1);
    EXPECT_TRUE(h->find(kMakeupRoomTag));
    // Its OK pays 50 coins, which the room counts up, and leads on to the hair room.
    const int32_t coins = dm->coins;
    auto* ok = dynamic_cast<MenuItem*>(findTagged(reward, 10023844));
    ASSERT_TRUE(ok);
    h->tap(ok->getParent()->convertToWorldSpace(ok->getPosition()));
    h->advance(1.05f);
    EXPECT_EQ(dm->coins, coins + 50);
    EXPECT_TRUE(room->bar.isCounting());
    h->advance(0.8f);
    EXPECT_TRUE(h->find(kHairRoomTag));

    // With no quest to clear, the hair room cross-fades in at once.
    ASSERT_TRUE(enter());
    room->nextTouched();
    h->advance(0.6f);
    EXPECT_FALSE(h->find(kMakeupRoomTag));
    EXPECT_TRUE(h->find(kHairRoomTag));
    EXPECT_EQ(dm->currentRoom, kRoomHair);

    // Buttons are dead while a popup is open.
    ASSERT_TRUE(enter());
    dm->popupOpen = 1;
    recorder->clearCalls();
    room->nextTouched();
    room->backButtonClicked();
    h->advance(0.6f);
    EXPECT_TRUE(h->find(kMakeupRoomTag));
    EXPECT_TRUE(recorder->playedEffects().empty());
}

TEST_F(MakeupRoomTest, CoinsCountUpFromTheGainInTensForAtMost36Ticks) {
    struct Case {
        int32_t coins, gain;
        std::string firstTick, last;
    };
    for (const Case& c : {Case{500, 80, "430", "500"}, Case{2000, 1000, "1010", "1360"}}) {
        SCOPED_TRACE(c.gain);
        dm->coins = c.coins;
        dm->lastCoinGain = c.gain;
        ASSERT_TRUE(enter());
        Room* asRoom = runningRoom();
        ASSERT_EQ(asRoom, static_cast<Room*>(room));
        asRoom->NumberSchedule();
        h->advance(0.11f);
        EXPECT_EQ(shownNumber(room->bar.coinCounter), c.firstTick);
        h->advance(3);
        EXPECT_EQ(shownNumber(room->bar.coinCounter), c.last);
        EXPECT_FALSE(room->bar.isCounting());
    }
}

TEST_F(MakeupRoomTest, ALevelUpFillsTheBarThenShowsTheLevelUpPopup) {
    ASSERT_TRUE(enter());
    dm->levelBarPending = 1;
    dm->levelUpPending = 1;
    dm->previousLevelPercent = 40;
    dm->levelPercent = 20;
    dm->fameLevel = 3;
    harness::forgetOpened();
    runningRoom()->levelVarEvent();
    EXPECT_EQ(dm->levelBarPending, 0);
    h->advance(1.4f);
    EXPECT_FALSE(harness::takeOpened());
    h->advance(0.2f);
    EXPECT_EQ(harness::takeOpened(), popupDestination(13, ""));
}

TEST_F(MakeupRoomTest, TheSoundButtonOnlyLocksItselfWhileAPopupIsOpen) {
    ASSERT_TRUE(enter());
    dm->purchasePopupOpen = 1;
    room->soundMute();
    EXPECT_FALSE(harness::takeOpened());
    EXPECT_FALSE(room->bar.soundMenu->isEnabled());
    dm->purchasePopupOpen = 0;
    room->soundMenuEnabled(true);
    room->soundMute();
    EXPECT_EQ(harness::takeOpened(), popupDestination(22, ""));
}

// The office's popup goes with the office only after the makeup room has opened its model
// select; the popup still up keeps the modal flag.
TEST_F(MakeupRoomTest, ThePopupLeavingWithTheOldSceneLeavesTheModelSelectModal) {
    Director::getInstance()->replaceScene(Office::scene());
    h->step();
    Office* office = h->find<Office>(kOfficeTag);
    ASSERT_TRUE(office);
    office->addChild(PopupLayer::create(22), 1000);
    ASSERT_EQ(dm->popupOpen, 1);
    dm->fittingMode = 1;
    SceneFactory::replace(SceneId::MakeupRoom);
    h->step(2);
    ASSERT_FALSE(h->find(kOfficeTag));
    EXPECT_EQ(harness::modalOnStage(), popupDestination(5, ""));
    EXPECT_EQ(dm->popupOpen, 1);
    // The model select closed, the room's buttons answer again.
    h->find<PopupLayer>(kPopupLayerTag)->closePopup();
    h->step();
    EXPECT_EQ(dm->popupOpen, 0);
}

// A colour for sale: the purchase popup opens on the picker with the stick sunk under it;
// buying hands the new colour's stick, frames it and takes the price; backing out of
// another puts the stick back on top.
TEST_F(MakeupRoomTest, BuyingAColourHandsItsStickAndBackingOutRaisesTheStick) {
    dm->coins = 100;
    ASSERT_TRUE(enter());
    pick(MakeupLayer::kEyesRow, 1);
    ASSERT_TRUE(room->stick);
    pick(MakeupLayer::kEyesRow, 2); // 10 coins
    auto* offer = dynamic_cast<PopUpInApp*>(room->makeupLayer->getChildByTag(kPurchasePopupTag));
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->getZOrder(), 1000);
    EXPECT_EQ(offer->kind, 1);
    EXPECT_EQ(offer->index, 615);
    EXPECT_EQ(room->stick->getZOrder(), 8);
    EXPECT_EQ(dm->purchasePopupOpen, 1);
    // The room and the picker are deaf under it.
    const Vec2 start = room->stick->getPosition();
    h->drag(start, start + Vec2{0, -30});
    EXPECT_EQ(room->stick->getPosition(), start);

    offer->buttonTouch(findTagged(offer, kPurchaseConfirmTag));
    EXPECT_EQ(dm->items[615].state, kItemOwned);
    EXPECT_EQ(dm->coins, 90);
    ASSERT_TRUE(room->stick);
    EXPECT_EQ(room->stick->getTexture(), TextureCache::getInstance()->addImage("makeup_eyes_s2_a.png"));
    EXPECT_EQ(room->stick->getZOrder(), 10);
    EXPECT_EQ(room->modelLayer->pendingMakeupValue, 2);
    ASSERT_TRUE(room->makeupLayer->frameOf(MakeupLayer::kEyesRow));
    EXPECT_EQ(room->makeupLayer->frameOf(MakeupLayer::kEyesRow)->getPosition(),
              room->makeupLayer->thumbnailAt(MakeupLayer::kEyesRow, 2)->getPosition());
    EXPECT_EQ(shownNumber(room->bar.coinCounter), "90");
    offer->buttonTouch(findTagged(offer, kPurchaseCloseTag));
    h->step();
    EXPECT_FALSE(room->makeupLayer->getChildByTag(kPurchasePopupTag));
    EXPECT_EQ(dm->purchasePopupOpen, 0);

    // Lips 2, then back out: the stick of the eye colour rises again.
    pick(MakeupLayer::kLipsRow, 2);
    offer = dynamic_cast<PopUpInApp*>(room->makeupLayer->getChildByTag(kPurchasePopupTag));
    ASSERT_TRUE(offer);
    EXPECT_EQ(room->stick->getZOrder(), 8);
    offer->buttonTouch(findTagged(offer, kPurchaseBackTag));
    h->step();
    EXPECT_EQ(room->stick->getZOrder(), 10);
    EXPECT_EQ(dm->items[627].state, kItemForCoins);
    EXPECT_EQ(dm->coins, 90);
}

TEST_F(MakeupRoomTest, TheSoundOptionsComeDownOverTheRoom) {
    ASSERT_TRUE(enter());
    room->soundMute();
    auto* sound = h->find<PopupLayer>(kPopupLayerTag);
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->kind, 22);
    EXPECT_EQ(sound->getParent(), room);
    EXPECT_EQ(sound->getZOrder(), 1000);
    EXPECT_EQ(sound->getPosition(), Vec2(0, 100));
    h->advance(0.55f);
    EXPECT_EQ(sound->getPosition(), Vec2(0, 0));
    // Pressed again while it is open, the sound button only locks itself.
    room->soundMute();
    EXPECT_EQ(h->findAll(kPopupLayerTag).size(), 1u);
    EXPECT_FALSE(room->bar.soundMenu->isEnabled());
    sound->closePopup();
    h->step();
    EXPECT_TRUE(room->bar.soundMenu->isEnabled());
}
