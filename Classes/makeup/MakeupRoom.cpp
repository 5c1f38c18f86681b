#include "makeup/MakeupRoom.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "bridge/Modeljni.h"
#include "common/ButtonGuard.h"
#include "common/GameTags.h"
#include "common/RoomButtons.h"
#include "common/SceneHolding.h"
#include "common/SpriteHelpers.h"
#include "engine/Actions.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/ParticleSystem.h"
#include "engine/TextureCache.h"
#include "engine/Touch.h"
#include "model/ModelLayer.h"
#include "office/PopupLayer.h"
#include "office/RewardLayer.h"
#include "pickers/MakeupLayer.h"
#include "shell/SceneFactory.h"
#include "store/DataManager.h"
#include "store/StringTotal.h"
#include "tutorial/TutorialLayer.h"
#include "tutorial/TutorialSteps.h"

using namespace engine;

namespace {

constexpr const char* kPaintKey = "makeupRoot";

constexpr int kModelZ = 5;
constexpr int kPickerZ = 9;
constexpr int kRevealZ = 5;
constexpr int kStickZ = 10;
constexpr int kSparkleZ = 1000;
constexpr int kModelSelectZ = 102;
constexpr int kRewardZ = 102;
constexpr int kLevelUpZ = 101;
constexpr int kSoundPopupZ = 1000;

// The brush is drawn at least this often along the tip's path (points), so a fast drag
// paints a line rather than a row of dots between the frames' touch points.
constexpr float kBrushSpacing = 3;
// More stamps than a screen-wide jump needs are not drawn.
constexpr int kMaxStampsPerFrame = 400;

Size winSize() { return Director::getInstance()->getWinSize(); }

const char* stickImage(ModelSprite slot) {
    switch (slot) {
    case ModelSprite::Eye: return "makeup_eyes_s%d_a.png";
    case ModelSprite::EyeBrow: return "makeup_eyebrows_s%d_a.png";
    case ModelSprite::Lips: return "makeup_lips_s%d_a.png";
    default: return nullptr;
    }
}

// The smallest rectangle holding both; an empty one adds nothing.
Rect unite(const Rect& a, const Rect& b) {
    if (a.size.width <= 0 || a.size.height <= 0) return b;
    if (b.size.width <= 0 || b.size.height <= 0) return a;
    const float x0 = std::min(a.minX(), b.minX());
    const float y0 = std::min(a.minY(), b.minY());
    return {x0, y0, std::max(a.maxX(), b.maxX()) - x0, std::max(a.maxY(), b.maxY()) - y0};
}

// Where `part` is drawn, in the points of `onto` (which is not rotated).
Rect areaIn(const Node* onto, const Node* part) {
    if (!onto || !part) return {};
    const Size s = part->getContentSize();
    return onto->worldToNodeTransform().concat(part->nodeToWorldTransform()).applyToRect({0, 0, s.width, s.height});
}

void addSparkle(Node* room, const RefPtr<ParticleSystem>& sparkle) {
    if (!sparkle) return;
    // A stroke makes one per movement; each goes when its burst is over.
    sparkle->setAutoRemoveOnFinish(true);
    room->addChild(sparkle, kSparkleZ);
}

} // namespace

RefPtr<Scene> MakeupRoom::scene() { return sceneHolding<MakeupRoom>(); }

RefPtr<MakeupRoom> MakeupRoom::create() { return createAndInit<MakeupRoom>(); }

MakeupRoom::~MakeupRoom() {
    eraserBrush = nullptr;
    releaseArt(*this);
}

bool MakeupRoom::init() {
    if (!Layer::init()) return false;
    DataManager* dm = DataManager::getInstance();
    const Size win = winSize();
    const float W = win.width;
    const float H = win.height;

    setKeypadEnabled(true);
    if (dm->roomMusicPlaying == 0) {
        if (dm->musicOn) AudioEngine::getInstance()->playBackgroundMusic("dressroom.mp3", true);
        dm->roomMusicPlaying = 1;
        dm->officeMusicPlaying = 0;
        dm->runwayMusicPlaying = 0;
    }
    if (dm->tutorialActive) {
        dm->popupOpen = 0;
        if (RefPtr<TutorialLayer> tutorial = TutorialLayer::create(kTutorialMakeup)) addChild(tutorial, 100);
    }
    setTouchMode(TouchMode::OneByOne);
    setTouchEnabled(true);

    dm->currentRoom = kRoomMakeup;
    setTag(kMakeupRoomTag);

    if (dm->hairRoomVisited) {
        dm->hairRoomVisited = 0;
    } else if (dm->fittingMode) {
        if (RefPtr<PopupLayer> select = PopupLayer::create(5)) {
            const Rect box = select->boundingBox();
            select->setPosition(Vec2{W / 2, H / 2} - Vec2{box.size.width / 2, box.size.height / 2});
            addChild(select, kModelSelectZ);
        }
    }

    bar.countTicks = 0;
    const float topY = addRoomBackdrop(this, 1);
    if (RefPtr<Sprite> panel = Sprite::create("makeup_bg.png")) {
        panel->setPosition(W / 2 + 93, H / 2 - 18);
        makeupBackground = panel.get();
        addChild(panel, 1);
    }

    if (RefPtr<ModelLayer> model = ModelLayer::create()) {
        modelLayer = model.get();
        addChild(model, kModelZ);
        placeModel();
    }
    if (RefPtr<MakeupLayer> picker = MakeupLayer::create()) {
        makeupLayer = picker.get();
        addChild(picker, kPickerZ);
    }
    buildButtons();

    // Added after the model at the same depth, so it is drawn over her. It lies exactly on
    // the room, pixel for pixel: the snapshot hides the new colour without moving the face.
    const int textureWidth = int(std::ceil(W));
    const int textureHeight = int(std::ceil(H));
    if (RefPtr<RenderTexture> reveal = RenderTexture::create(textureWidth, textureHeight)) {
        reveal->setPosition(float(textureWidth) / 2, float(textureHeight) / 2);
        reveal->setVisible(false);
        revealTexture = reveal.get();
        addChild(reveal, kRevealZ);
    }
    eraserBrush = Sprite::create("draw.png");
    if (eraserBrush) {
        eraserBrush->setScale(1.0f);
        eraserBrush->setBlendFunc({BlendFactor::Zero, BlendFactor::OneMinusSrcAlpha});
    }
    stick = nullptr;
    stickActive = false;

    bar.build(this, TopBar::Layout{topY}, [this](Ref* sender) { soundMute(sender); });
    return true;
}

void MakeupRoom::buildButtons() {
    RoomButtonsLayout layout;
    layout.forwardEntry = 616;
    layout.forward = {234, 36.5f};
    // Back stays where it is in a fitting: the makeup room has no theme button.
    layout.back = layout.fittingBack = {156.5f, 36.5f};
    layout.menuZ = 2;
    buttonMenu = buildRoomButtons(
                     makeupBackground, layout, [this](Ref* sender) { nextTouched(sender); },
                     [this](Ref* sender) { backButtonClicked(sender); })
                     .buttonMenu;
}

void MakeupRoom::placeModel() {
    if (!modelLayer) return;
    const Size win = winSize();
    // The layer stays at the origin, so the root's space is the room's: the stroke zones
    // the model layer computes are room points.
    if (Sprite* root = modelLayer->getRoot()) {
        root->setScale(2.0f);
        root->setPosition(-0.3f * win.width, win.height / 2 - 1450);
    }
}

void MakeupRoom::createModel() {
    // A stick of the old face has nothing to paint on the new one.
    removeMakeup();
    if (modelLayer) {
        modelLayer->removeFromParent(true);
        modelLayer = nullptr;
    }
    if (RefPtr<ModelLayer> model = ModelLayer::create()) {
        modelLayer = model.get();
        addChild(model, kModelZ);
        placeModel();
    }
    // The snapshot must stay above the model.
    if (revealTexture) revealTexture->setZOrder(kRevealZ);
}

void MakeupRoom::touchMakeup(ModelSprite slot) {
    if (slot == ModelSprite::Eye) {
        unschedule(kPaintKey);
        return;
    }
    if (slot != ModelSprite::EyeBrow && slot != ModelSprite::Lips) return;
    if (revealTexture && modelLayer && modelLayer->getRoot()) {
        revealTexture->showWholePicture();
        m_oldPartArea = areaIn(revealTexture, modelLayer->getSlot(slot));
        revealTexture->setVisible(true);
        revealTexture->beginWithClear(0, 0, 0, 0);
        revealTexture->visitNode(modelLayer->getRoot());
        revealTexture->end();
        revealTexture->setVisible(false);
    }
    // The brush waits for this stroke's first point: where the last stroke ended is not
    // painted on the new snapshot.
    m_brushArmed = false;
    m_lastStamp.reset();
    schedule([this](float) { makeupRoot(); }, kPaintKey);
}

void MakeupRoom::removeMakeup() {
    if (stick) {
        stick->removeFromParent(true);
        stick = nullptr;
    }
    stickActive = false;
    dragging = false;
    if (revealTexture) {
        revealTexture->clear(0, 0, 0, 0);
        revealTexture->showWholePicture();
        revealTexture->setVisible(false);
    }
    unschedule(kPaintKey);
    m_brushArmed = false;
    m_lastStamp.reset();
}

void MakeupRoom::createMakeUpStick(ModelSprite slot, int item) {
    if (stick) {
        stick->removeFromParent(true);
        stick = nullptr;
    }
    const char* pattern = stickImage(slot);
    if (item == 0 || !pattern) return;
    char name[64];
    std::snprintf(name, sizeof name, pattern, item);
    RefPtr<Sprite> s = Sprite::create(name);
    if (!s) return;
    const Size win = winSize();
    s->setPosition(win.width / 2 - 90, win.height / 2 - 30);
    stick = s.get();
    stickActive = true;
    addChild(s, kStickZ, kMakeupStickTag);
}

void MakeupRoom::stampBrush(Vec2 at) {
    eraserBrush->setPosition(at);
    revealTexture->visitNode(eraserBrush);
}

void MakeupRoom::makeupRoot() {
    if (!revealTexture || !eraserBrush || !m_brushArmed) return;
    revealTexture->begin();
    if (m_lastStamp) {
        // The tip's path since the last frame, not only where it is now.
        const Vec2 from = *m_lastStamp;
        const Vec2 d = brushPoint - from;
        const float length = std::sqrt(d.x * d.x + d.y * d.y);
        const int steps = std::min(kMaxStampsPerFrame, int(std::ceil(length / kBrushSpacing)));
        for (int i = 1; i < steps; ++i) stampBrush(from + d * (float(i) / float(steps)));
    }
    stampBrush(brushPoint);
    revealTexture->end();
    m_lastStamp = brushPoint;
}

bool MakeupRoom::onTouchBegan(Touch* touch) {
    if (modalBlocked(kBlockedByModal)) return false;
    const Vec2 p = convertTouchToNodeSpace(touch);
    if (!stick || !stick->boundingBox().containsPoint(p)) return false;
    const int slot = modelLayer ? modelLayer->pendingMakeupSlot : kNoModelSprite;
    if (slot == int(ModelSprite::EyeBrow) || slot == int(ModelSprite::Lips)) playEffect("makeup.mp3");
    dragging = true;
    const Size s = stick->boundingBox().size;
    tipPoint = {p.x - s.width / 2, p.y + s.height / 2};
    m_lastStamp.reset();
    return true;
}

void MakeupRoom::onTouchMoved(Touch* touch) {
    if (!stick || !dragging) return;
    stick->setPosition(stick->getPosition() + touch->getDelta());
    const Rect box = stick->boundingBox();
    tipPoint = {box.minX(), box.maxY()};
    if (!modelLayer) return;

    const int slot = modelLayer->pendingMakeupSlot;
    const int value = modelLayer->pendingMakeupValue;
    if (slot == int(ModelSprite::Eye)) {
        const Rect eye = modelLayer->makeupTouchRects[3];
        if (eye.containsPoint(stick->getPosition())) {
            dragging = false;
            playEffect("makeup.mp3");
            modelLayer->createEye(ModelSprite::Eye, value);
            addSparkle(this, ParticleMakeupEye({eye.origin.x - 10, eye.origin.y + 15}));
            addSparkle(this, ParticleMakeupEye({eye.origin.x + 45, eye.origin.y + 15}));
            stick->removeFromParent(true);
            stick = nullptr;
            stickActive = false;
            return;
        }
    } else if (slot == int(ModelSprite::EyeBrow) || slot == int(ModelSprite::Lips)) {
        paintAt(tipPoint);
    }
    brushPoint = tipPoint;
    m_brushArmed = true;
}

void MakeupRoom::paintAt(Vec2 tip) {
    const bool brows = modelLayer->pendingMakeupSlot == int(ModelSprite::EyeBrow);
    const Rect* zones = brows ? &modelLayer->makeupTouchRects[0] : &modelLayer->makeupTouchRects[2];
    const int zoneCount = brows ? 2 : 1;
    for (int z = 0; z < zoneCount; ++z) {
        if (!zones[z].containsPoint(tip)) continue;
        if (revealTexture && !revealTexture->isVisible()) {
            // First contact: the old face covers the model while she takes the new colour,
            // so nothing changes on screen until the brush erases the cover.
            revealTexture->setVisible(true);
            const int value = modelLayer->pendingMakeupValue;
            const ModelSprite slot = brows ? ModelSprite::EyeBrow : ModelSprite::Lips;
            if (brows) {
                modelLayer->createEyeBrow(slot, value);
            } else {
                modelLayer->createLips(slot, value);
            }
            // Only the old part and the new one differ from the face under the cover; shown
            // anywhere else, the cover would lay the model's soft edges over themselves a
            // second time and darken them.
            revealTexture->limitShownArea(unite(m_oldPartArea, areaIn(revealTexture, modelLayer->getSlot(slot))));
        }
        addSparkle(this, ParticleMakeup(tip));
    }
}

void MakeupRoom::onTouchEnded(Touch*) {
    dragging = false;
    tipPoint = {0, 0};
    m_lastStamp.reset();
}

void MakeupRoom::onTouchCancelled(Touch* touch) { onTouchEnded(touch); }

void MakeupRoom::reward(int value) {
    RefPtr<RewardLayer> layer = RewardLayer::create(value, DataManager::getInstance()->pendingRewardQuestType);
    if (!layer) return;
    const Size win = winSize();
    layer->setPosition(win.width / 2, win.height / 2);
    addChild(layer, kRewardZ);
}

void MakeupRoom::levelVarEvent() {
    bar.levelVarEvent([this] { levelUpEffect(); });
}

void MakeupRoom::levelUpEffect() {
    if (RefPtr<PopupLayer> levelUp = PopupLayer::create(13)) addChild(levelUp, kLevelUpZ);
    bar.redrawLevel();
}

void MakeupRoom::nextTouched(Ref*) {
    if (!buttonPressed(kBlockedByModal)) return;
    DataManager* dm = DataManager::getInstance();
    if (dm->questCheck(-1)) {
        reward(dm->pendingReward);
        return;
    }
    SceneFactory::crossFadeTo(SceneId::HairRoom, 0.5f);
}

void MakeupRoom::backButtonClicked(Ref*) {
    if (!buttonPressed(kBlockedByModal)) return;
    DataManager* dm = DataManager::getInstance();
    if (!dm->fittingMode) dm->itemInit();
    SceneFactory::replace(SceneId::Office);
}

void MakeupRoom::soundMute(Ref*) {
    if (modalBlocked(kBlockedByModal)) {
        bar.setSoundMenuEnabled(false);
        return;
    }
    playButtonSound();
    if (RefPtr<PopupLayer> sound = PopupLayer::create(22)) {
        // It comes down from above into place.
        sound->setPosition(0, 100);
        addChild(sound, kSoundPopupZ);
        sound->runAction(MoveBy::create(0.5f, {0, -100}));
    }
}

void MakeupRoom::keyBackClicked() { askToQuit(); }
