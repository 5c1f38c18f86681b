/*
 * Shows the two photo frames and leads from them to the next scene. Setup puts each frame over its
 * picture and stores the frame's bounding box; a touch is later tested against those boxes. A hit
 * writes `cameraType` into the shared store and replaces the scene, while the back button replaces
 * it with the office.
 */
#include "photo/PhotoFrameScene.h"

#include "bridge/Modeljni.h"
#include "common/ButtonGuard.h"
#include "common/GameTags.h"
#include "common/SceneHolding.h"
#include "engine/Director.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/TextureCache.h"
#include "engine/Touch.h"
#include "shell/SceneFactory.h"
#include "store/DataManager.h"
#include "store/StringTotal.h"

using namespace engine;

RefPtr<Scene> PhotoFrameScene::scene() { return sceneHolding<PhotoFrameScene>(); }

RefPtr<PhotoFrameScene> PhotoFrameScene::create() { return createAndInit<PhotoFrameScene>(); }

PhotoFrameScene::~PhotoFrameScene() { releaseArt(*this); }

bool PhotoFrameScene::init() {
    // Alpha 0 keeps the white layer itself invisible, so what shows is the sprites added by
    // initVar(). If the base init fails, nothing is set up.
    if (!initWithColor(Color4B{255, 255, 255, 0})) return false;
    initVar();
    return true;
}

void PhotoFrameScene::initVar() {
    DataManager* dm = DataManager::getInstance();
    const Size win = Director::getInstance()->getWinSize();
    const float w = win.width;
    const float h = win.height;

    setKeypadEnabled(true);
    dm->currentRoom = kRoomPhotoFrames;
    setTouchEnabled(true);
    setTouchMode(TouchMode::AllAtOnce);

    if (RefPtr<Sprite> bg = Sprite::create("frame_bg.png")) {
        bg->setPosition(w / 2, h / 2);
        addChild(bg, 0);
    }
    if (RefPtr<Sprite> bar = Sprite::create("main_menubar_b.png")) {
        bar->setPosition(w / 2, h - bar->getContentSize().height / 2);
        addChild(bar, 0);
    }

    struct Frame {
        const char* image;
        Vec2 position;
        int tag;
        Rect* rect;
        Texture* saved;
        float savedScale;
        const char* placeholder;
    };
    // The saved textures are read from the store once, here, so a picture saved later shows only
    // when the scene is built again. `rect` points at the member that receives the frame's touch
    // area.
    const Frame frames[] = {
        {"frame_frame_0.png",
         {w / 2 - 110, h / 2},
         0,
         &frameRect1,
         dm->savedFrameTexture23,
         0.35f,
         "frame_frame_0_image.png"},
        {"frame_frame_1.png",
         {w / 2 + 110, h / 2 + 10},
         1,
         &frameRect2,
         dm->savedFrameTexture32,
         0.44f,
         "frame_frame_1_image.png"},
    };
    Sprite* secondFrame = nullptr;
    for (const Frame& f : frames) {
        if (RefPtr<Sprite> frame = Sprite::create(f.image)) {
            // The position has to be set before boundingBox() is taken below, because the box
            // includes it.
            frame->setPosition(f.position);
            addChild(frame, 2, f.tag);
            *f.rect = frame->boundingBox();
            // The raw pointer outlives the local RefPtr because the layer now holds the frame as
            // its child.
            if (f.tag == 1) secondFrame = frame.get();
        }
        RefPtr<Sprite> content;
        if (f.saved) {
            content = Sprite::createWithTexture(f.saved);
            if (content) {
                // Saved pictures are stored on their side.
                content->setScale(f.savedScale);
                content->setRotation(90);
            }
        } else {
            // A placeholder is drawn upright at its own size; scale and rotation apply to saved
            // pictures only.
            content = Sprite::create(f.placeholder);
        }
        if (content) {
            content->setPosition(f.position);
            // Depth 1 lies over the background at 0 and under the frame at 2, so the frame's
            // border covers the picture's edges.
            addChild(content, 1);
        }
    }

    if (secondFrame) {
        RefPtr<MenuItemImage> back =
            MenuItemImage::create(stringType(608), stringType(609), [this](Ref*) { backButton(); });
        if (back) {
            const Vec2 at = secondFrame->getPosition();
            // The button is placed from the second frame, which stands at (w / 2 + 110, h / 2 +
            // 10): its x is w / 2 + 170, and its y is 50 below the frame's lower edge.
            back->setPosition(at.x + 60, at.y - secondFrame->getContentSize().height / 2 - 50);
            if (RefPtr<Menu> menu = Menu::create({back.get()})) {
                // With the menu at the origin, the item's position counts directly in the layer's
                // coordinates.
                menu->setPosition(0, 0);
                addChild(menu, 3);
            }
        }
    }
}

void PhotoFrameScene::editButtonClickedFrame_1() {
    // Stored before the scene is replaced, so that the scene coming next can find it.
    DataManager::getInstance()->cameraType = 2;
    SceneFactory::replace(SceneId::Black);
}

void PhotoFrameScene::editButtonClickedFrame_2() {
    DataManager::getInstance()->cameraType = 3;
    SceneFactory::replace(SceneId::Black);
}

void PhotoFrameScene::backButton() {
    playButtonSound();
    SceneFactory::replace(SceneId::Office);
}

// Only the first finger counts, and the first frame wins where the two boxes overlap.
void PhotoFrameScene::onTouchesBegan(const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    const Vec2 p = touches.front()->getLocation();
    if (frameRect1.containsPoint(p)) {
        playButtonSound();
        editButtonClickedFrame_1();
    } else if (frameRect2.containsPoint(p)) {
        playButtonSound();
        editButtonClickedFrame_2();
    }
}

void PhotoFrameScene::keyBackClicked() { askToQuit(); }
