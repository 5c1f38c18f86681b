// Stage 5: the fashion show. Once the show's reward and its level-up are over the finger
// points at the camera button; the tutorial saves the photo itself, the tutorial is over
// and saved as such, and the office opens.

#include "engine/Director.h"
#include "shell/SceneFactory.h"
#include "show/FashionShow.h"
#include "store/DataManager.h"
#include "store/StringTotal.h"
#include "tutorial/TutorialLayer.h"

using namespace engine;

namespace {

constexpr int kPictureCaptionEntry = 576;
constexpr int kPictureCaptionTag = 100000000;

} // namespace

FashionShow* TutorialLayer::getFashionRoomScene() const { return dynamic_cast<FashionShow*>(getParent()); }

bool TutorialLayer::enterShowStep() {
    DataManager* dm = DataManager::getInstance();
    const Size win = Director::getInstance()->getWinSize();
    const Vec2 camera{win.width / 2 + 200, win.height / 2 - 132 + 20};
    switch (step) {
    case 1:
        if (RefPtr<Sprite> caption = Sprite::create(stringType(kPictureCaptionEntry))) {
            caption->setPosition(camera.x - 70, camera.y + 30);
            addChild(caption, 0, kPictureCaptionTag);
        }
        createFinger(camera);
        return true;
    case 2: {
        RefPtr<TutorialLayer> keep(this);
        removeChildByTag(kPictureCaptionTag, true);
        if (FashionShow* show = getFashionRoomScene()) show->cameraButton();
        dm->tutorialActive = 0;
        dm->saveAppData();
        startPoll();
        return false;
    }
    case 3: SceneFactory::replace(SceneId::Office); return false;
    default: return true;
    }
}
