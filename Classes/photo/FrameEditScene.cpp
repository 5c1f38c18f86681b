/*
 * Lets the player drag and pinch an album picture behind a fixed frame, then cuts out the framed
 * part. initVar() scales the picture to cover the frame; the touch methods feed a touch tracker
 * and turn its counts and distances into moves and scales, and a release ends in snapToFrame(),
 * which pulls the picture back to the frame. OK renders the picture into a texture of the stored
 * frame size and saves it. Fitting, snapping and cutting all measure against frameRect().
 */
#include "photo/FrameEditScene.h"

#include <algorithm>
#include <string>

#include "bridge/AppTouch.h"
#include "bridge/Modeljni.h"
#include "common/SceneHolding.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/MessageBox.h"
#include "engine/RenderTexture.h"
#include "engine/Texture.h"
#include "engine/TextureCache.h"
#include "engine/Touch.h"
#include "photo/HostPicture.h"
#include "shell/SceneFactory.h"
#include "store/DataManager.h"
#include "store/StringTotal.h"

using namespace engine;

namespace {

constexpr int kOkTag = 0;
constexpr int kBackTag = 1;
// "Select a different photo from Pictures."
constexpr int kOtherPhotoEntry = 496;

// Any other camera type counts as 3x2; the answer selects the artwork, the fitting rule and the
// size of the cut alike.
bool isTwoByThree() { return DataManager::getInstance()->cameraType == 2; }

// Moves `node` by `delta` in its parent's space.
void shift(Node* node, Vec2 delta) { node->setPosition(node->getPosition() + delta); }

} // namespace

RefPtr<Scene> FrameEditScene::scene() { return sceneHolding<FrameEditScene>(); }

RefPtr<FrameEditScene> FrameEditScene::create() { return createAndInit<FrameEditScene>(); }

FrameEditScene::~FrameEditScene() { releaseArt(*this); }

bool FrameEditScene::init() {
    if (!Layer::init()) return false;
    initVar();
    return true;
}

void FrameEditScene::getCameraPicture() { loadCapturedPicture(kAlbumPictureFile); }

void FrameEditScene::initVar() {
    DataManager* dm = DataManager::getInstance();
    const Size win = Director::getInstance()->getWinSize();
    const float w = win.width;
    const float h = win.height;

    setKeypadEnabled(true);
    getCameraPicture();
    setTouchEnabled(true);
    setTouchMode(TouchMode::AllAtOnce);

    const bool twoByThree = isTwoByThree();
    RefPtr<Sprite> mask = Sprite::create(twoByThree ? "frame_white2x3.png" : "frame_white3x2.png");
    RefPtr<Sprite> line = Sprite::create(twoByThree ? "frame_white2x3_line.png" : "frame_white3x2_line.png");
    if (mask) {
        mask->setRotation(-90);
        mask->setPosition(w / 2, h / 2);
        addChild(mask, 1);
    }
    if (line) {
        line->setRotation(-90);
        // The 2x3 line stands 25 left of the mask's centre, and it is the line that frameRect()
        // measures.
        line->setPosition(twoByThree ? Vec2{w / 2 - 25, h / 2} : Vec2{w / 2, h / 2});
        frameLine = line.get();
        addChild(line, 2);
    }

    RefPtr<MenuItemImage> ok =
        MenuItemImage::create(stringType(628), stringType(627), [this](Ref* sender) { buttonClicked(sender); });
    RefPtr<MenuItemImage> back =
        MenuItemImage::create(stringType(626), stringType(625), [this](Ref* sender) { buttonClicked(sender); });
    std::vector<MenuItem*> items;
    if (ok) {
        ok->setRotation(-90);
        ok->setTag(kOkTag);
        ok->setPosition(w - 25, h / 2 + 60);
        items.push_back(ok.get());
    }
    if (back) {
        back->setRotation(-90);
        back->setTag(kBackTag);
        back->setPosition(w - 25, h / 2 - 60);
        items.push_back(back.get());
    }
    if (RefPtr<Menu> menu = Menu::create(items)) {
        menu->setPosition(0, 0);
        buttonMenu = menu.get();
        addChild(menu, 4);
    }

    if (RefPtr<Sprite> picture = Sprite::createWithTexture(dm->capturedTexture)) {
        picture->setRotation(-90);
        photo = picture.get();
        addChild(picture, 0);
        const Rect P = photo->boundingBox();
        const Rect F = frameRect();
        if (P.size.width > 0 && P.size.height > 0) {
            // The picture must cover the whole window at the start. The largest of the two
            // ratios is the one that does: it is also what the 2x3 frame's own rule (the axis
            // with less to spare) picks whenever that rule covers the window at all, but
            // that rule leaves a strip of the window empty for large portrait pictures.
            const float byHeight = F.size.height / P.size.height;
            const float byWidth = F.size.width / P.size.width;
            if (twoByThree) {
                // For a frame of 200 by 300 and a turned picture of 400 by 500 the ratios are 0.6
                // and 0.5; 0.6 gives 240 by 300, which covers, while 0.5 would leave the height at
                // 250.
                fitScale = std::max(byHeight, byWidth);
            } else {
                fitScale = byHeight;
                if (P.size.width * fitScale < F.size.width) fitScale = byWidth;
            }
        }
        photo->setScale(fitScale);
        const Rect scaled = photo->boundingBox();
        // The anchor is in the centre, so half the scaled size from the frame's corner joins the
        // two lower left corners; the excess sticks out to the right or above.
        photo->setPosition(F.origin.x + scaled.size.width / 2, F.origin.y + scaled.size.height / 2);
    }

    createBottom();

    TOUCH_INIT();
    baseScale = curScale = photo ? photo->getScale() : 1.0f;
    touchStart[0] = touchStart[1] = Vec2{0, 0};

    // Put off to a later tick because pictureUnreadable() replaces the scene, and this one is
    // still being built here.
    if (!photo) scheduleOnce([this](float) { pictureUnreadable(); }, "pictureUnreadable", 0);
}

void FrameEditScene::pictureUnreadable() {
    engine::log("FrameEditScene: the album picture %s could not be read",
                DataManager::getInstance()->getFilePath(kAlbumPictureFile).c_str());
    MessageBox(stringType(kOtherPhotoEntry), stringType(kOtherPhotoEntry));
    SceneFactory::replace(SceneId::PhotoFrames);
}

void FrameEditScene::createBottom() {
    const Size win = Director::getInstance()->getWinSize();
    Texture* band = TextureCache::getInstance()->addImage("frame_menubar.png");
    if (!band) return;
    // One piece per point of height, sharing one texture: 480 sprites in a window 480 high. Turned
    // about its lower left corner, a piece reaches left from the right edge, and z 3 keeps it
    // above the frame but below the buttons.
    for (int y = 0; y < win.height; ++y) {
        RefPtr<Sprite> piece = Sprite::createWithTexture(band);
        if (!piece) return;
        piece->setAnchorPoint({0, 0});
        piece->setRotation(-90);
        piece->setPosition(win.width, float(y));
        addChild(piece, 3);
    }
}

// The box is in this layer's space, like the photo's, so the two compare directly; it is empty
// when the line image did not load.
Rect FrameEditScene::frameRect() const { return frameLine ? frameLine->boundingBox() : Rect{}; }

void FrameEditScene::buttonClicked(Ref* sender) {
    auto* item = dynamic_cast<Node*>(sender);
    if (!item) return;
    if (item->getTag() == kOkTag) {
        DataManager::getInstance()->questCheck(-1);
        // The cut draws the photo node, so it comes before the scene is replaced.
        cutFrameAndSave();
        SceneFactory::replace(SceneId::Office);
    } else if (item->getTag() == kBackTag) {
        SceneFactory::replace(SceneId::Black);
    }
}

void FrameEditScene::cutFrameAndSave() {
    DataManager* dm = DataManager::getInstance();
    if (!photo) return;
    const Size size = isTwoByThree() ? dm->frame2x3Size : dm->frame3x2Size;
    const Rect F = frameRect();
    // Drawing starts at the texture's origin, so the photo moves until the frame's lower left
    // corner is there: a frame at (40, 90) shifts it by (-40, -90). The photo is the one node
    // drawn, which keeps mask, line and buttons out.
    shift(photo, Vec2{-F.origin.x, -F.origin.y});
    RefPtr<RenderTexture> cut = RenderTexture::create(int(size.width), int(size.height));
    if (!cut) return;
    cut->beginWithClear(0, 0, 0, 0);
    cut->visitNode(photo);
    cut->end();
    dm->saveFrame(size, dm->cameraType, cut.get());
}

void FrameEditScene::onTouchesBegan(const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    const size_t count = std::min<size_t>(touches.size(), 2);
    for (size_t i = 0; i < count; ++i) {
        touchStart[i] = touches[i]->getLocation();
        TOUCH_BEGIN(touches[i]->getID(), touchStart[i]);
    }
    lastTouch = touchStart[0];
}

void FrameEditScene::onTouchesMoved(const std::vector<Touch*>& touches) {
    if (touches.empty() || !photo) return;
    const size_t count = std::min<size_t>(touches.size(), 2);
    // The tracker gets the new points first, since the count and distance below are read from it.
    for (size_t i = 0; i < count; ++i) TOUCH_MOVE(touches[i]->getID(), touches[i]->getLocation());
    const Vec2 location = touches.front()->getLocation();
    const Rect F = frameRect();

    if (getTouchCount() == 2) {
        photoPos = photo->getPosition();
        const float d = getTouchDistance();
        if (d > 0 && getTouchFirstDistance() > 0) {
            // baseScale stays put while fingers move, so steps do not compound: from 0.6, fingers
            // going from 100 to 150 apart give 0.9. A zero distance is skipped, as it would divide
            // by zero or shrink the picture to nothing.
            curScale = baseScale * d / getTouchFirstDistance();
            photo->setScale(curScale);
        }
        if (photo->boundingBox().size.width < F.size.width) {
            // With the picture turned, this anchor is the middle of its bottom edge.
            photo->setAnchorPoint({0, 0.5f});
            photo->setPosition(F.origin.x + F.size.width / 2, F.origin.y);
        }
    } else if (getTouchCount() == 1 && getTouchMaxCount() == 1) {
        // The maximum count must be 1 too, so a finger left over from a pinch does not drag the
        // picture.
        shift(photo, location - lastTouch);
        lastTouch = location;
    }
}

void FrameEditScene::onTouchesEnded(const std::vector<Touch*>& touches) {
    for (Touch* touch : touches) TOUCH_END(touch->getID());
    baseRotation = curRotation;
    if (!photo) return;
    baseScale = photo->getScale();
    // Undoes the anchor a pinch may have set; this precedes the snap, which measures the box and
    // moves it.
    photo->setAnchorPoint({0.5f, 0.5f});
    snapToFrame();
}

void FrameEditScene::snapToFrame() {
    const Rect F = frameRect();
    const Rect P = photo->boundingBox();
    // A flag is true when that edge of the picture lies inside the frame. The width test comes
    // first, after which left and right cannot both hold; corners are tried before single sides,
    // which would correct one axis of two. With the frame starting at x 40 and the picture at 55,
    // the shift is -15.
    const bool left = P.minX() > F.minX();
    const bool right = P.maxX() < F.maxX();
    const bool bottom = P.minY() > F.minY();
    const bool top = P.maxY() < F.maxY();

    if (P.size.width < F.size.width) {
        photo->setScale(fitScale);
        // Measured again because the new scale has changed the box that has to meet the frame's
        // corner.
        const Rect fitted = photo->boundingBox();
        shift(photo, F.origin - fitted.origin);
    } else if (left && bottom) {
        shift(photo, Vec2{F.minX() - P.minX(), F.minY() - P.minY()});
    } else if (left && top) {
        shift(photo, Vec2{F.minX() - P.minX(), F.maxY() - P.maxY()});
    } else if (right && bottom) {
        shift(photo, Vec2{F.maxX() - P.maxX(), F.minY() - P.minY()});
    } else if (right && top) {
        shift(photo, Vec2{F.maxX() - P.maxX(), F.maxY() - P.maxY()});
    } else if (right) {
        shift(photo, Vec2{F.maxX() - P.maxX(), 0});
    } else if (left) {
        shift(photo, Vec2{F.minX() - P.minX(), 0});
    } else if (bottom) {
        shift(photo, Vec2{0, F.minY() - P.minY()});
    } else if (top) {
        shift(photo, Vec2{0, F.maxY() - P.maxY()});
    }
}

void FrameEditScene::keyBackClicked() { askToQuit(); }
