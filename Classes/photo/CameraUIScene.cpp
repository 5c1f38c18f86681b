/*
 * Runs the live camera as requests to the host and answers polled from the store. initVar() opens
 * the camera, builds the buttons and the model and starts the poll; touches pose the model or send
 * a request, and scheduleRoot() does what the answer calls for. Taking a picture or cancelling
 * therefore does not change the scene at once: touches go off and the scene waits for the answer.
 */
#include "photo/CameraUIScene.h"

#include "bridge/Modeljni.h"
#include "common/GameTags.h"
#include "common/SceneHolding.h"
#include "common/SpriteHelpers.h"
#include "engine/Director.h"
#include "engine/TextureCache.h"
#include "engine/Touch.h"
#include "model/ModelLayer.h"
#include "shell/SceneFactory.h"
#include "store/DataManager.h"

using namespace engine;

namespace {

constexpr const char* kPollTimer = "scheduleRoot";
constexpr const char* kRotateTimer = "CameraRotateFlag";

// Result codes of the camera in the store's `cameraResponse`.
constexpr int kPictureTaken = 1;
constexpr int kCameraClosed = 2;
constexpr int kCameraSwitched = 3;
constexpr int kNoOtherCamera = 6;

RefPtr<Sprite> turnedSprite(const char* name) {
    RefPtr<Sprite> sprite = Sprite::create(name);
    if (sprite) sprite->setRotation(-90);
    return sprite;
}

} // namespace

RefPtr<Scene> CameraUIScene::scene() { return sceneHolding<CameraUIScene>(); }

RefPtr<CameraUIScene> CameraUIScene::create() { return createAndInit<CameraUIScene>(); }

CameraUIScene::~CameraUIScene() {
    // After a cancel this is a second call, since the cancel button has already asked for the
    // removal.
    camera_Remove();
    // Only the camera's surface is see-through; every other scene clears to black.
    Director::getInstance()->setClearColor(Color4F{0, 0, 0, 1});
    releaseArt(*this);
}

bool CameraUIScene::init() {
    if (!Layer::init()) return false;
    initVar();
    return true;
}

void CameraUIScene::initVar() {
    DataManager* dm = DataManager::getInstance();
    const Size win = Director::getInstance()->getWinSize();
    const float w = win.width;
    const float h = win.height;

    Director::getInstance()->setClearColor(Color4F{0, 0, 0, 0});
    rotating = false;
    setKeypadEnabled(true);
    dm->cameraSwitchUnavailable = 0;
    setTouchEnabled(true);
    setTouchMode(TouchMode::AllAtOnce);
    dm->currentRoom = kRoomCamera;

    dm->cameraType = 1;
    dm->frontCamera = 0;
    camera_Call(1);

    if (RefPtr<Sprite> bar = turnedSprite("camera-ui-bar-iphone5.png")) {
        bar->setScaleY(220);
        bar->setPosition(w - bar->boundingBox().size.width / 2, h / 2);
        bar->setOpacity(200);
        uiBar = bar.get();
        addChild(bar, 1);
    }
    if (RefPtr<Sprite> take = turnedSprite("camera-take-button.png")) {
        const Vec2 barAt = uiBar ? uiBar->getPosition() : Vec2{w, h / 2};
        take->setPosition(barAt.x - 30, barAt.y);
        takeButton = take.get();
        addChild(take, 6);
    }
    if (RefPtr<Sprite> cancel = turnedSprite("cancel-button.png")) {
        const Size box = cancel->boundingBox().size;
        cancel->setPosition(box.width / 2 + 10, box.height / 2 + 10);
        cancelButton = cancel.get();
        addChild(cancel, 4);
    }
    if (RefPtr<Sprite> rotate = turnedSprite("camera-rotate-button.png")) {
        const Size box = rotate->boundingBox().size;
        rotate->setPosition(box.width / 2 + 10, h - box.height / 2 - 10);
        rotateButton = rotate.get();
        addChild(rotate, 5);
    }
    if (RefPtr<ModelLayer> layer = ModelLayer::create()) {
        modelLayer = layer.get();
        addChild(layer, 0);
        if (Node* root = model()) {
            const Sprite* body = modelLayer->getSlot(ModelSprite::Body);
            // A missing body counts as size zero. For a body of 120 by 360 in a 320 by 480 window
            // the root lands at x 160 + 60 + 50 = 270 and y 240 - 30 = 210.
            const Size bodyBox = body ? body->boundingBox().size : Size{};
            root->setRotation(-90);
            root->setScale(0.5f);
            root->setPosition(w / 2 + bodyBox.width / 2 + 50, h / 2 - bodyBox.height / 12);
        }
    }

    gesture.start(model());
    // Cleared before polling begins, so a code left from earlier is not taken for a new answer.
    dm->cameraResponse = 0;
    schedule([this](float) { scheduleRoot(); }, kPollTimer);
}

Node* CameraUIScene::model() const { return modelLayer ? modelLayer->getRoot() : nullptr; }

void CameraUIScene::scheduleRoot() {
    DataManager* dm = DataManager::getInstance();
    // A handled code is set back to 0 before the action, so one answer is acted on once; the two
    // that leave the scene also stop the poll.
    switch (dm->cameraResponse) {
    case kPictureTaken:
        dm->cameraResponse = 0;
        unschedule(kPollTimer);
        SceneFactory::replace(SceneId::CameraSave);
        break;
    case kCameraClosed:
        dm->cameraResponse = 0;
        unschedule(kPollTimer);
        SceneFactory::replace(SceneId::Office);
        break;
    case kCameraSwitched:
        dm->cameraResponse = 0;
        // Flipped on the host's answer and not on the tap, so the flag follows a switch that was
        // reported; CameraSaveScene mirrors the picture by it.
        dm->frontCamera = dm->frontCamera ? 0 : 1;
        break;
    case kNoOtherCamera:
        dm->cameraResponse = 0;
        dm->cameraSwitchUnavailable = 1;
        if (rotateButton) rotateButton->setVisible(false);
        break;
    default: break;
    }
}

void CameraUIScene::CameraRotateFlag() { rotating = false; }

void CameraUIScene::onTouchesBegan(const std::vector<Touch*>& touches) { gesture.began(touches, uiBar); }

void CameraUIScene::onTouchesMoved(const std::vector<Touch*>& touches) { gesture.moved(touches, uiBar, model()); }

void CameraUIScene::onTouchesEnded(const std::vector<Touch*>& touches) {
    // The gesture ends first, so the pose stored by the shutter below is taken after it.
    gesture.ended(touches, model());
    if (touches.empty()) return;
    DataManager* dm = DataManager::getInstance();
    const Vec2 p = convertToNodeSpace(touches.front()->getLocation());

    // The bar itself does nothing; the buttons lying on it still do.
    if (cancelButton && isTouchSpriteScale(cancelButton, p)) {
        setTouchEnabled(false);
        dm->itemInit();
        // Cleared before the request, because the answer arrives in this same field and clearing
        // it afterwards could wipe it.
        dm->cameraResponse = 0;
        camera_Remove();
    } else if (rotateButton && rotateButton->isVisible() && isTouchSpriteScale(rotateButton, p)) {
        // Blocks the shutter for a second; the timer lifts the block, whether or not the host has
        // answered.
        rotating = true;
        scheduleOnce([this](float) { CameraRotateFlag(); }, kRotateTimer, 1.0f);
        camera_rotation();
    } else if (takeButton && isTouchSpriteScale(takeButton, p)) {
        if (rotating) return;
        setTouchEnabled(false);
        // The save scene rebuilds the pose from these three values, so they are stored before the
        // picture is asked for, with touches already off.
        if (Node* m = model()) {
            dm->photoModelPos = m->getPosition();
            dm->photoModelRotation = m->getRotation();
            dm->photoModelScale = m->getScale();
        }
        // Set ahead of questCheck(), which thus runs with the shot already noted.
        dm->cameraShotTaken = 1;
        camera_Take_Picture();
        dm->questCheck(-1);
    }
}

void CameraUIScene::keyBackClicked() { askToQuit(); }
