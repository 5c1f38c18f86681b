/*
 * Shows the shot as a still with the model in her stored pose above it, and lets touches pose her
 * or press one of four buttons. initVar() loads the texture, builds the nodes and starts the
 * gesture on the model's root; a release is then tested against the buttons as well. Saving hides
 * the controls, asks the host for the picture and relies on a timer to bring them back, while
 * `saving` holds off another press of save, back or home.
 */
#include "photo/CameraSaveScene.h"

#include <string>

#include "bridge/Modeljni.h"
#include "common/SceneHolding.h"
#include "common/SpriteHelpers.h"
#include "engine/Director.h"
#include "engine/MessageBox.h"
#include "engine/Texture.h"
#include "engine/TextureCache.h"
#include "engine/Touch.h"
#include "model/ModelLayer.h"
#include "photo/HostPicture.h"
#include "shell/SceneFactory.h"
#include "store/DataManager.h"
#include "store/StringTotal.h"

using namespace engine;

namespace {

constexpr float kButtonsHiddenSeconds = 4.0f;

// Localized button images.
constexpr int kBackEntry = 621;
constexpr int kMailEntry = 622;
constexpr int kHomeEntry = 623;
constexpr int kSaveEntry = 624;
constexpr int kSavedEntry = 6;

RefPtr<Sprite> turnedSprite(const char* name) {
    RefPtr<Sprite> sprite = Sprite::create(name);
    if (sprite) sprite->setRotation(-90);
    return sprite;
}

} // namespace

RefPtr<Scene> CameraSaveScene::scene() { return sceneHolding<CameraSaveScene>(); }

RefPtr<CameraSaveScene> CameraSaveScene::create() { return createAndInit<CameraSaveScene>(); }

CameraSaveScene::~CameraSaveScene() { releaseArt(*this); }

bool CameraSaveScene::init() {
    if (!Layer::init()) return false;
    initVar();
    return true;
}

void CameraSaveScene::getCameraPicture() { loadCapturedPicture(kCameraPictureFile); }

void CameraSaveScene::initVar() {
    DataManager* dm = DataManager::getInstance();
    const Size win = Director::getInstance()->getWinSize();
    const float w = win.width;
    const float h = win.height;

    setKeypadEnabled(true);
    // The texture has to be loaded before the picture sprite is made from it further down.
    getCameraPicture();
    dm->cameraResponse = 0;
    setTouchEnabled(true);
    setTouchMode(TouchMode::AllAtOnce);
    saving = false;

    if (RefPtr<ModelLayer> layer = ModelLayer::create()) {
        modelLayer = layer.get();
        addChild(layer, 1);
        if (Node* root = model()) {
            // This is the pose CameraUIScene put in the store when the shutter was pressed.
            root->setRotation(dm->photoModelRotation);
            root->setScale(dm->photoModelScale);
            root->setPosition(dm->photoModelPos);
        }
    }
    gesture.start(model());

    if (RefPtr<Sprite> picture = Sprite::createWithTexture(dm->capturedTexture)) {
        picture->setRotation(-90);
        picture->setFlipX(dm->frontCamera != 0);
        picture->setFlipY(dm->cameraSwitchUnavailable != 0);
        picture->setPosition(w / 2, h / 2);
        // Measured after the turn, so this is the image's height: 640 by 480 gives a box 480 wide,
        // which a window 320 wide scales by 0.667. The picture's extent along the window's height
        // just follows.
        const float boxWidth = picture->boundingBox().size.width;
        if (boxWidth > 0) picture->setScale(w / boxWidth);
        photo = picture.get();
        addChild(picture, 0);
    }

    if (RefPtr<Sprite> bar = turnedSprite("camera-ui-bar.png")) {
        bar->setPosition(w - bar->boundingBox().size.width / 2, h / 2);
        bar->setVisible(false);
        layoutBar = bar.get();
        addChild(bar, 2);
    }
    if (RefPtr<Sprite> bar = turnedSprite("camera-ui-bar-iphone5.png")) {
        // The scale comes before the box is measured, because after the turn it sets the box's
        // width, half of which puts the bar flush with the right edge.
        bar->setScaleY(220);
        bar->setPosition(w - bar->boundingBox().size.width / 2, h / 2);
        bar->setOpacity(200);
        uiBar = bar.get();
        addChild(bar, 2);
    }
    const float column = layoutBar ? layoutBar->getPositionX() : w;
    struct Button {
        int entry;
        float y;
        Sprite** field;
    };
    // Sprites are written through their field's address; a missing image leaves the field
    // untouched, which is why the touch code tests for null. With h 480 the centres are at y 330,
    // 270, 210 and 150.
    for (const Button& b : {Button{kMailEntry, h / 2 + 90, &mailButton}, Button{kSaveEntry, h / 2 + 30, &saveButton},
                            Button{kBackEntry, h / 2 - 30, &backButton}, Button{kHomeEntry, h / 2 - 90, &homeButton}}) {
        if (RefPtr<Sprite> button = turnedSprite(stringType(b.entry))) {
            button->setPosition(column, b.y);
            *b.field = button.get();
            addChild(button, 3);
        }
    }
}

Node* CameraSaveScene::model() const { return modelLayer ? modelLayer->getRoot() : nullptr; }

void CameraSaveScene::savePicture() {
    // The controls go first so that the stored screen shows the picture and the model without
    // them; layoutBar is already invisible.
    for (Sprite* s : {saveButton, backButton, homeButton, mailButton, uiBar}) {
        if (s) s->setVisible(false);
    }
    savePhotoAlbum(nullptr, 0);
    const std::string key = "savePhotoActionEnd" + std::to_string(++savesStarted);
    scheduleOnce([this](float) { savePhotoActionEnd(); }, key, kButtonsHiddenSeconds);
}

void CameraSaveScene::savePhotoActionEnd() {
    for (Sprite* s : {saveButton, backButton, homeButton, mailButton, uiBar}) {
        if (s) s->setVisible(true);
    }
    endDialog();
    saving = false;
    MessageBox(stringType(kSavedEntry), stringType(kSavedEntry));
}

void CameraSaveScene::open_mail() { open_Email(nullptr, 0); }

void CameraSaveScene::onTouchesBegan(const std::vector<Touch*>& touches) { gesture.began(touches, layoutBar); }

void CameraSaveScene::onTouchesMoved(const std::vector<Touch*>& touches) { gesture.moved(touches, layoutBar, model()); }

void CameraSaveScene::onTouchesEnded(const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    const Vec2 p = convertToNodeSpace(touches.front()->getLocation());

    // Leaving while a save runs would drop its confirmation and leave the host's waiting
    // indicator up, so back and home wait for the save to end.
    if (backButton && isTouchSpriteScale(backButton, p)) {
        if (!saving) {
            // Touches stop here so that another tap cannot ask for a second scene change.
            setTouchEnabled(false);
            SceneFactory::replace(SceneId::CameraUI);
        }
    } else if (saveButton && isTouchSpriteScale(saveButton, p)) {
        if (!saving) {
            // Set before the work starts; savePhotoActionEnd() clears it and takes the waiting
            // indicator down.
            saving = true;
            startDialog();
            savePicture();
        }
    } else if (homeButton && isTouchSpriteScale(homeButton, p)) {
        if (!saving) {
            setTouchEnabled(false);
            SceneFactory::replace(SceneId::Office);
        }
    } else if (mailButton && isTouchSpriteScale(mailButton, p)) {
        // The album must hold the picture before the host composes the mail.
        savePicture();
        open_mail();
    }

    // A release over the bar is kept from the gesture; without a bar it goes through.
    if (!layoutBar || !isTouchSprite(layoutBar, p)) gesture.ended(touches, model());
}

void CameraSaveScene::keyBackClicked() { askToQuit(); }
