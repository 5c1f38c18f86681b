// Stages 2 and 3: the makeup room, where an eye colour is picked and the stick is dragged
// onto the eye, and the hair room, where the first hair style is worn.

#include "common/ButtonGuard.h"
#include "common/GameTags.h"
#include "common/SpriteHelpers.h"
#include "engine/Actions.h"
#include "engine/ParticleSystem.h"
#include "engine/Touch.h"
#include "makeup/HairRoom.h"
#include "makeup/MakeupRoom.h"
#include "model/ModelLayer.h"
#include "pickers/PickerSpec.h"
#include "store/DataManager.h"
#include "store/ModelSprite.h"
#include "store/_PreDefine.h"
#include "tutorial/TutorialLayer.h"
#include "tutorial/TutorialSteps.h"

using namespace engine;

namespace {

// Index into the model layer's makeupTouchRects. The stick's drop test and the finger's target
// both go through it.
constexpr int kEyeZone = 3;
// One key for starting and stopping the watch, so the callback can end its own schedule.
constexpr const char* kStickWatchKey = "stickWatch";

// The stick's position counts on the zone's edges too.
bool insideClosed(const Rect& r, Vec2 p) {
    return r.origin.x <= p.x && p.x <= r.origin.x + r.size.width && r.origin.y <= p.y &&
           p.y <= r.origin.y + r.size.height;
}

} // namespace

// Both casts give null when the parent is another kind of node or there is no parent, so callers
// test the result before using the room.
MakeupRoom* TutorialLayer::getMakeUpScene() const { return dynamic_cast<MakeupRoom*>(getParent()); }
HairRoom* TutorialLayer::getHairRoomScene() const { return dynamic_cast<HairRoom*>(getParent()); }

Rect TutorialLayer::roomPanelBox() const {
    if (MakeupRoom* makeup = getMakeUpScene()) return boxInLayer(makeup->makeupBackground);
    if (HairRoom* hair = getHairRoomScene()) return boxInLayer(hair->background);
    return {};
}

// The rectangle is in the room's coordinates, the same as the stick's position; anything drawn in
// this layer has to be converted first. It is empty while there is no room or model.
Rect TutorialLayer::eyeZone() const {
    MakeupRoom* room = getMakeUpScene();
    if (!room || !room->modelLayer) return {};
    return room->modelLayer->makeupTouchRects[kEyeZone];
}

// Runs what the current step needs on entry. It returns false only at step 3, after handing over
// to the room's nextTouched.
bool TutorialLayer::enterMakeupStep() {
    MakeupRoom* room = getMakeUpScene();
    const Rect m = roomPanelBox();
    switch (step) {
    case 0: createFinger({m.origin.x + m.size.width / 2, m.origin.y + m.size.height - 140}); return true;
    case 1: {
        if (!room || !room->modelLayer) return true;
        room->modelLayer->setMakeup(ModelSprite::Eye, 1);
        if (!room->stick) return true;
        const Vec2 stick = convertToNodeSpace(room->convertToWorldSpace(room->stick->getPosition()));
        // The finger stands 40 below the stick, so a stick at (150, 130) puts it at (150, 90). It
        // must be placed before showStickDrag, which takes its starting point from it.
        createFinger({stick.x, stick.y - 40});
        showStickDrag();
        // In the half second the tutorial does not listen, a quick player's touch reaches
        // the room, which carries the stick to the eye by itself; the step ends then too, or
        // nothing would be left to drag.
        schedule(
            [this](float) {
                MakeupRoom* host = getMakeUpScene();
                if (step != 1 || !host) {
                    unschedule(kStickWatchKey);
                    return;
                }
                // A null stick means the eye is already done. When stickTouchMoved finished the
                // drag, step is 2 by now and the check above has ended the watch.
                if (host->stick) return;
                unschedule(kStickWatchKey);
                host->dragging = false;
                step = 2;
                changeCounter();
            },
            kStickWatchKey);
        return true;
    }
    case 2: createFinger({m.origin.x + m.size.width - 50, m.origin.y + 50}); return true;
    case 3: {
        // Holds a reference so this layer outlives the call even if the room lets go of it.
        RefPtr<TutorialLayer> keep(this);
        if (room) room->nextTouched(nullptr);
        return false;
    }
    default: return true;
    }
}

bool TutorialLayer::enterHairStep() {
    HairRoom* room = getHairRoomScene();
    const Rect m = roomPanelBox();
    switch (step) {
    case 0: createFinger({m.origin.x + m.size.width / 2 - 75, m.origin.y + m.size.height - 170}); return true;
    case 1:
        if (room && room->modelLayer) room->modelLayer->setMakeup(ModelSprite::Hair, 0);
        createFinger({m.origin.x + m.size.width - 50, m.origin.y + 50});
        return true;
    case 2: {
        RefPtr<TutorialLayer> keep(this);
        if (room) room->nextTouched(nullptr);
        // The hair room is the last styling stage, so the layer also takes itself out; the
        // reference above keeps it alive until the return.
        removeFromParent(true);
        return false;
    }
    default: return true;
    }
}

// Moves the selection frame to the thumbnail the tutorial picks. It must run while step is still
// 0, because other steps change nothing here.
void TutorialLayer::stylingAdvanceAction() {
    Node* room = getParent();
    if (!room) return;
    if (stage == kTutorialMakeup && step == 0) {
        if (Node* picker = room->getChildByTag(kMakeupPickerTag)) {
            picker->removeChildByTag(kFrameTagFirstRow, true);
            // The 1 matches the value enterMakeupStep gives setMakeup for the eye; the hair branch
            // uses 0 in both places.
            if (RefPtr<Sprite> frame = selectLine(_PreDefine::Sumnail_3_type_1(1), 2))
                picker->addChild(frame, 10, kFrameTagFirstRow);
        }
    } else if (stage == kTutorialHair && step == 0) {
        if (Node* picker = room->getChildByTag(kHairPickerTag)) {
            picker->removeChildByTag(kFrameTagFirstRow, true);
            if (RefPtr<Sprite> frame = selectLine(_PreDefine::hairSumnailType1Position(0), 1))
                picker->addChild(frame, 10, kFrameTagFirstRow);
        }
    }
}

// The touch arrives in this layer's coordinates but the stick belongs to the room, so the point
// goes through world space before the hit test.
void TutorialLayer::stickTouchBegan(Vec2 p) {
    MakeupRoom* room = getMakeUpScene();
    if (!room || !room->stick ||
        !isTouchSpriteMakeUpScale(room->stick, room->convertToNodeSpace(convertToWorldSpace(p))))
        return;
    room->dragging = true;
    if (finger) {
        finger->stopAllActions();
        finger->setVisible(false);
    }
    playEffect("makeup.mp3");
}

void TutorialLayer::stickTouchMoved(Touch* touch) {
    MakeupRoom* room = getMakeUpScene();
    if (!room || !room->dragging || !room->stick || !room->modelLayer) return;
    Sprite* stick = room->stick;
    // Moving by the delta keeps the stick at the offset where it was grabbed instead of jumping to
    // the touch.
    stick->setPosition(stick->getPosition() + touch->getDelta());
    if (!insideClosed(eyeZone(), stick->getPosition())) return;
    RefPtr<TutorialLayer> keep(this);
    // Cleared before anything else, so the end of this same touch makes stickTouchEnded return
    // early.
    room->dragging = false;
    ModelLayer* model = room->modelLayer;
    model->createEye(static_cast<ModelSprite>(model->pendingMakeupSlot), model->pendingMakeupValue);
    const Rect box = stick->boundingBox();
    // Taken before the stick is removed. A box at (100, 120) with height 40 gives sparkles at
    // (100, 157) and (160, 157).
    const Vec2 at{box.origin.x, box.origin.y + box.size.height - 3};
    for (Vec2 point : {at, at + Vec2{60, 0}}) {
        if (RefPtr<ParticleSystem> sparkle = ParticleMakeupEye(point)) room->addChild(sparkle, 1000);
    }
    stick->removeFromParent(true);
    // Must be cleared along with the node: the watch, stickDrag and the touch handlers all read
    // null as no stick left.
    room->stick = nullptr;
    room->stickActive = false;
    if (finger) finger->setVisible(true);
    step = 2;
    changeCounter();
}

void TutorialLayer::stickTouchEnded() {
    MakeupRoom* room = getMakeUpScene();
    if (!room || !room->dragging) return;
    // Let go before the eye: the stick stays where it was dropped, another touch on it picks
    // it up again, and the finger shows the way from there.
    room->dragging = false;
    if (!finger || !room->stick) return;
    const Vec2 stick = convertToNodeSpace(room->convertToWorldSpace(room->stick->getPosition()));
    // Ends up 20 below the stick, closer than the 40 used on entry. The position is set first
    // because showStickDrag loops from it.
    finger->setPosition(stick.x, stick.y - 40 + 20);
    finger->setVisible(true);
    showStickDrag();
}

void TutorialLayer::showStickDrag() {
    if (!finger) return;
    // Instead of bobbing, the finger shows the drag: from the stick to the eye, again and
    // again.
    finger->stopAllActions();
    // Stopping the actions can cut a fade short and leave the finger partly transparent.
    finger->setOpacity(255);
    const Rect eye = eyeZone();
    MakeupRoom* room = getMakeUpScene();
    // Aims 5 below the middle of the zone's lower edge: a zone at (100, 150) sized 60 x 30 gives
    // (130, 145) in the room.
    const Vec2 target =
        room ? convertToNodeSpace(room->convertToWorldSpace({eye.origin.x + eye.size.width / 2, eye.origin.y - 5}))
             : Vec2{};
    const Vec2 from = finger->getPosition();
    Sprite* shown = finger;
    // One round lasts 1.1 seconds. The jump back to the start happens between the fades, while the
    // finger is invisible.
    finger->runAction(RepeatForever::create(
        Sequence::create({MoveTo::create(0.5f, target), FadeOut::create(0.3f),
                          CallFunc::create([shown, from] { shown->setPosition(from); }), FadeIn::create(0.3f)})));
}

// Gives the drag that would finish the current step, in this layer's coordinates, or nothing
// unless the step waits for the stick and touches are being accepted. The end point is the zone's
// centre, which insideClosed accepts.
std::optional<std::pair<Vec2, Vec2>> TutorialLayer::stickDrag() const {
    const TutorialStep* s = currentStep();
    MakeupRoom* room = getMakeUpScene();
    if (!s || s->advance != TutorialAdvance::StickDrag || !touchOpen || !room || !room->stick) return std::nullopt;
    if (DataManager::getInstance()->tutorialTouchBlocked) return std::nullopt;
    const Rect eye = eyeZone();
    const Vec2 from = convertToNodeSpace(room->convertToWorldSpace(room->stick->getPosition()));
    const Vec2 to = convertToNodeSpace(
        room->convertToWorldSpace({eye.origin.x + eye.size.width / 2, eye.origin.y + eye.size.height / 2}));
    return std::make_pair(from, to);
}
