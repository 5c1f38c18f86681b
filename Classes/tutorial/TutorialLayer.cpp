/*
 * Runs the tutorial as a small state machine: `stage` picks the scene, `step` the entry in the
 * step table, and a step is left by a touch, a polled store flag or a finished animation.
 * Whichever it is sets `step` first and then calls changeCounter(), which closes touches, drops
 * the old guides, runs the stage's entry code and, if that allows, reopens touches after a pause.
 * The finger sprite doubles as the hit area, so a tap is tested against the box the player sees.
 * An entry may take the layer off its scene, so code that still runs afterwards holds a reference.
 */
#include "tutorial/TutorialLayer.h"

#include "common/ButtonGuard.h"
#include "common/GameTags.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Touch.h"
#include "office/Office.h"
#include "office/PopupLayer.h"
#include "store/DataManager.h"
#include "store/StringTotal.h"
#include "tutorial/TutorialSteps.h"

using namespace engine;

namespace {

constexpr float kTouchPause = 0.5f;
// Keys of the scheduled callbacks, so that one can be cancelled without disturbing the others.
constexpr const char* kTouchOnKey = "touchOn";
constexpr const char* kPollKey = "flagCheckRoot";
constexpr const char* kDeferredKey = "deferredStep";

} // namespace

RefPtr<TutorialLayer> TutorialLayer::create(int stage) { return createAndInit<TutorialLayer>(stage); }

TutorialLayer::~TutorialLayer() {
    for (RefPtr<Sprite>& guide : guides) {
        if (guide && guide->getParent() == this) guide->removeFromParent(true);
    }
    guides.clear();
}

bool TutorialLayer::init(int stageNumber) {
    if (!ColorLayer::initWithColor(Color4B{0, 0, 0, 0})) return false;
    stage = stageNumber;
    initVar();
    return true;
}

void TutorialLayer::initVar() {
    DataManager* dm = DataManager::getInstance();
    const Size win = Director::getInstance()->getWinSize();
    const float w = win.width;
    const float h = win.height;

    setTag(kTutorialLayerTag);
    setTouchMode(TouchMode::OneByOne);
    setTouchPriority(0);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    touchOpen = true;
    guides.clear();
    step = 0;

    switch (stage) {
    // Step 0 of the office is set up right here, without changeCounter(): its captions are its
    // guides, and touches are open from the start.
    case kTutorialOffice: {
        struct Caption {
            int entry;
            Vec2 at;
        };
        const Caption captions[] = {
            {630, {w / 2 + 128.5f, h / 2 - 80.5f}},
            {500, {w / 2 - 124.5f, h / 2 - 80.5f}},
            {502, {w / 2 - 45.5f, h / 2 - 80.5f}},
            {631, {w / 2 + 44.5f, h / 2 - 80.5f}},
            {629, {w / 2 + 210.5f, h / 2 - 80.5f}},
            {498, {w / 2 - 204, h / 2 - 80.5f}},
            {497, {w / 10, h - 48}},
        };
        for (const Caption& c : captions) {
            if (RefPtr<Sprite> caption = Sprite::create(stringType(c.entry))) {
                caption->setPosition(c.at);
                addGuide(caption, 0);
            }
        }
        break;
    }
    case kTutorialMakeup:
    case kTutorialHair:
    case kTutorialDress:
        // The room first settles in; then the finger comes.
        touchOpen = false;
        // Enters step 0 itself, since `step` is not raised first. Touches stay closed through this
        // second and the pause that follows the entry.
        scheduleOnce([this](float) { changeCounter(); }, "firstStep", 1.0f);
        break;
    case kTutorialShow:
        dm->tutorialStage = kTutorialShow;
        dm->tutorialSubStep = 0;
        // Step 0 has no entry call here; the poll ends it once the store reports
        // tutorialPhotoSaved.
        startPoll();
        break;
    default: break;
    }
}

const TutorialStep* TutorialLayer::currentStep() const { return tutorialStep(stage, step); }

void TutorialLayer::changeCounter() {
    DataManager* dm = DataManager::getInstance();
    if (dm->tutorialTouchBlocked) {
        // The sound options are open over the scene. A step that came due meanwhile (a
        // call-back or a poll) is entered once they close, or the tutorial would stop here.
        schedule(
            [this](float) {
                if (DataManager::getInstance()->tutorialTouchBlocked) return;
                // Dropped on the first frame without the block, so the step is entered once and
                // not again on every frame.
                unschedule(kDeferredKey);
                changeCounter();
            },
            kDeferredKey);
        return;
    }
    // An entry such as the office's step 12 removes the layer from its parent, which could free it
    // while enterStep() still has to ask for getParent().
    RefPtr<TutorialLayer> keep(this);
    touchOpen = false;
    // An opening still pending from the step before would cut this one's pause short: entered 0.3
    // s into the old pause, it would take taps after 0.2 s.
    unschedule(kTouchOnKey);
    clearGuides();
    enterStep();
}

void TutorialLayer::touchOn() { touchOpen = true; }

void TutorialLayer::enterStep() {
    bool opensTouches = true;
    switch (stage) {
    case kTutorialOffice: opensTouches = enterOfficeStep(); break;
    case kTutorialMakeup: opensTouches = enterMakeupStep(); break;
    case kTutorialHair: opensTouches = enterHairStep(); break;
    case kTutorialDress: opensTouches = enterDressStep(); break;
    case kTutorialShow: opensTouches = enterShowStep(); break;
    default: break;
    }
    // A layer that its own entry has just removed has no parent and gets no timer.
    if (opensTouches && getParent()) openTouchesLater();
}

void TutorialLayer::openTouchesLater() {
    scheduleOnce([this](float) { touchOn(); }, kTouchOnKey, kTouchPause);
}

// Moves step 3 to 4 and step 4 to 5. At any other step or stage a late callback is ignored, so it
// cannot skip a step.
void TutorialLayer::actionCallback() {
    if (stage != kTutorialOffice || (step != 3 && step != 4)) return;
    ++step;
    changeCounter();
}

void TutorialLayer::createFinger(Vec2 point) {
    RefPtr<Sprite> sprite = Sprite::create("finger.png");
    if (!sprite) return;
    // Callers give the point to show; the sprite is placed 20 above it.
    sprite->setPosition(point.x, point.y + 20);
    const TutorialStep* s = currentStep();
    // The picture points down; flipped it points up at what lies above it.
    sprite->setFlipY(s && s->fingerUp);
    finger = sprite.get();
    // Taken before the bobbing starts, because boundingBox() moves with the sprite from then on.
    m_fingerRest = sprite->boundingBox();
    addGuide(sprite, 100);
    fingerAction(finger);
}

void TutorialLayer::fingerAction(Sprite* sprite) {
    if (!sprite) return;
    // The two moves cancel out, so the finger is back at its resting place after each second and
    // does not drift.
    sprite->runAction(
        RepeatForever::create(Sequence::create({MoveBy::create(0.5f, {0, 10}), MoveBy::create(0.5f, {0, -10})})));
}

// `a` widens the band on both sides and `b` deepens it downwards. For a finger box at (100, 200)
// sized 40 x 60, with a = 10 and b = 30, x must lie between 90 and 150 and y between 170 and 210.
// The box is the current one, so the band bobs along.
bool TutorialLayer::isTouchFinger(Vec2 p, const Sprite* sprite, float a, float b) {
    if (!sprite) return false;
    const Rect f = sprite->boundingBox();
    const float left = f.origin.x;
    const float bottom = f.origin.y;
    return left - a < p.x && p.x < left + f.size.width + a && bottom - b < p.y && p.y < bottom + 10;
}

// The mirror case, with the band starting at the top edge: for the same box and margins y must lie
// between 260 and 290.
bool TutorialLayer::isTouchFingerUP(Vec2 p, const Sprite* sprite, float a, float b) {
    if (!sprite) return false;
    const Rect f = sprite->boundingBox();
    const float left = f.origin.x;
    const float top = f.origin.y + f.size.height;
    return left - a < p.x && p.x < left + f.size.width + a && top < p.y && p.y < top + b;
}

// The returned points hold through the whole bob only while the step's `b` is above 15. Under the
// finger, 5 below rest is 15 below the box at its highest; over it, 15 above rest is 15 above the
// box at its lowest.
std::optional<Vec2> TutorialLayer::pointToTap() const {
    const DataManager* dm = DataManager::getInstance();
    const TutorialStep* s = currentStep();
    if (!s || !touchOpen || dm->tutorialTouchBlocked) return std::nullopt;
    const Size win = Director::getInstance()->getWinSize();
    if (s->advance == TutorialAdvance::AnyTouch) return Vec2{win.width / 2, win.height / 2};
    if (!finger) return std::nullopt;
    // The finger bobs 10 points up from where it was put; these points are inside the band
    // wherever it is on its way.
    const Rect f = m_fingerRest;
    const float x = f.origin.x + f.size.width / 2;
    switch (s->advance) {
    case TutorialAdvance::UnderFingerNoPopup:
        if (dm->popupOpen) return std::nullopt;
        [[fallthrough]];
    case TutorialAdvance::UnderFinger:
        // Just under the fingertip: the band reaches from b below it to 10 above.
        return Vec2{x, f.origin.y - 5};
    case TutorialAdvance::OverFinger: return Vec2{x, f.origin.y + f.size.height + 15};
    default: return std::nullopt;
    }
}

bool TutorialLayer::onTouchBegan(Touch* touch) {
    DataManager* dm = DataManager::getInstance();
    // While touches are closed or blocked the touch is not claimed at all; once they are open it
    // is claimed even when it misses the finger.
    if (dm->tutorialTouchBlocked || !touchOpen) return false;
    RefPtr<TutorialLayer> keep(this);
    const TutorialStep* s = currentStep();
    if (!s) return true;
    const Vec2 p = convertTouchToNodeSpace(touch);
    bool meets = false;
    switch (s->advance) {
    case TutorialAdvance::AnyTouch: meets = true; break;
    case TutorialAdvance::UnderFinger: meets = isTouchFinger(p, finger, s->a, s->b); break;
    case TutorialAdvance::OverFinger: meets = isTouchFingerUP(p, finger, s->a, s->b); break;
    case TutorialAdvance::UnderFingerNoPopup: meets = !dm->popupOpen && isTouchFinger(p, finger, s->a, s->b); break;
    case TutorialAdvance::StickDrag: stickTouchBegan(p); return true;
    case TutorialAdvance::None: break;
    }
    if (!meets) return true;
    if (s->sound) playEffect(s->sound);
    // Must run before `step` changes: the dress room's action, for one, picks its thumbnail by the
    // step being left.
    advanceAction();
    step = s->next;
    changeCounter();
    return true;
}

void TutorialLayer::onTouchMoved(Touch* touch) {
    if (stage == kTutorialMakeup && step == 1) stickTouchMoved(touch);
}

void TutorialLayer::onTouchEnded(Touch*) {
    if (stage == kTutorialMakeup && step == 1) stickTouchEnded();
}

void TutorialLayer::advanceAction() {
    switch (stage) {
    case kTutorialMakeup:
    case kTutorialHair: stylingAdvanceAction(); break;
    case kTutorialDress: dressAdvanceAction(); break;
    default: break;
    }
}

void TutorialLayer::flagCheckRoot() {
    DataManager* dm = DataManager::getInstance();
    bool advance = false;
    if (stage == kTutorialOffice && step == 60 && dm->rewardAnimationDone) {
        // The flag is used up as it is read. In the show, steps 0 and 2 wait on the same flag, so
        // step 2 needs it set anew and cannot end on the one that ended step 0.
        dm->rewardAnimationDone = 0;
        advance = true;
    } else if (stage == kTutorialShow && (step == 0 || step == 2) && dm->tutorialPhotoSaved) {
        dm->tutorialPhotoSaved = 0;
        advance = true;
    }
    if (!advance) return;
    stopPoll();
    // The table decides what follows, which need not be the next number.
    if (const TutorialStep* s = currentStep()) step = s->next;
    changeCounter();
}

void TutorialLayer::startPoll() {
    schedule([this](float) { flagCheckRoot(); }, kPollKey);
}

void TutorialLayer::stopPoll() { unschedule(kPollKey); }

// The move of 100 up from -100 ends at (0, 0). With no popup nothing is added and `done` does not
// run, so a step that relies on it gets no callback.
void TutorialLayer::rise(RefPtr<Node> popupNode, void (TutorialLayer::*done)(Node*)) {
    if (!popupNode) return;
    Node* node = popupNode.get();
    node->setPosition(0, -100);
    addChild(node, 10);
    node->runAction(Sequence::create({MoveBy::create(0.5f, {0, 100}), CallFunc::create([this, node, done] {
                                          // The popup may have been closed on its way up; `done`
                                          // then has nothing to point at.
                                          if (ownChild(node)) (this->*done)(node);
                                      })}));
}

// `popup` and `purchasePopup` are plain pointers that can outlast their nodes, so they are looked
// up among the living children before use.
Node* TutorialLayer::ownChild(Node* node) const {
    if (!node) return nullptr;
    for (const RefPtr<Node>& child : getChildren()) {
        if (child.get() == node) return node;
    }
    return nullptr;
}

Rect TutorialLayer::panelBox(Node* popupNode) const {
    return boxInLayer(popupNode ? popupNode->getChildByTag(kPopupWindowTag) : nullptr);
}

// Converts two opposite corners, so scaling and offsets of the parents are accounted for: 100
// points wide under a parent at half scale gives 50 here. A rotated parent would not give a true
// box. Without a node or a parent the result is an empty box.
Rect TutorialLayer::boxInLayer(const Node* node) const {
    if (!node || !node->getParent()) return {};
    const Rect box = node->boundingBox();
    const Node* parent = node->getParent();
    const Vec2 a = convertToNodeSpace(parent->convertToWorldSpace(box.origin));
    const Vec2 b = convertToNodeSpace(parent->convertToWorldSpace(box.origin + Vec2{box.size.width, box.size.height}));
    return Rect(a, Size{b.x - a.x, b.y - a.y});
}

void TutorialLayer::addGuide(RefPtr<Sprite> sprite, int z) {
    if (!sprite) return;
    addChild(sprite.get(), z);
    guides.push_back(std::move(sprite));
}

// `finger` points at a sprite that `guides` holds, so it has to be cleared along with them. A
// guide already taken off this layer is only forgotten.
void TutorialLayer::clearGuides() {
    for (RefPtr<Sprite>& guide : guides) {
        if (guide && guide->getParent() == this) guide->removeFromParent(true);
    }
    guides.clear();
    finger = nullptr;
}

Office* TutorialLayer::getOfficeScene() const { return dynamic_cast<Office*>(getParent()); }

// Uses the button's position unconverted, so its parent and this layer must share an origin. A
// button at y 40 and 60 high gives 85, and createFinger() then puts the sprite at 105. Without an
// office or a button the point is (0, 0).
Vec2 TutorialLayer::questButtonPoint() const {
    const Office* office = getOfficeScene();
    if (!office || !office->questButton) return {};
    const Sprite* button = office->questButton;
    return {button->getPositionX(), button->getPositionY() + button->getContentSize().height - 15};
}
