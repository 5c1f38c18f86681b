#include "shell/BlackScene.h"

#include "common/SceneHolding.h"

#include "bridge/Modeljni.h"
#include "shell/SceneFactory.h"
#include "store/DataManager.h"

#include "engine/Director.h"
#include "engine/Log.h"

using namespace engine;

namespace {

constexpr const char* kPollTimer = "androidCheckRoot";
// Result codes of the album (see hostCameraResponse).
constexpr int kAlbumPictureReady = 4;
constexpr int kAlbumClosed = 5;

} // namespace

RefPtr<Scene> BlackScene::scene() { return sceneHolding<BlackScene>(); }

RefPtr<BlackScene> BlackScene::create() { return createAndInit<BlackScene>(); }

bool BlackScene::init() {
    setKeypadEnabled(true);
    if (!initWithColor(Color4B{0, 0, 0, 255})) {
        return false;
    }
    if (DataManager::getInstance()->deviceType == 3) {
        startDialog();
        schedule([this](float) { androidCheckRoot(); }, kPollTimer);
    }
    initVar();
    return true;
}

void BlackScene::initVar() {
    DataManager* store = DataManager::getInstance();
    // The answer to an earlier visit is still in the store; left there it would send the
    // player on at the first frame, before the album has even opened.
    store->cameraResponse = 0;
    camera_Call(store->cameraType);
}

void BlackScene::androidCheckRoot() {
    int response = DataManager::getInstance()->cameraResponse;
    if (response != kAlbumPictureReady && response != kAlbumClosed) {
        return;
    }
    unschedule(kPollTimer);
    SceneFactory::replace(response == kAlbumPictureReady ? SceneId::FrameEdit : SceneId::PhotoFrames);
}

void BlackScene::keyBackClicked() { askToQuit(); }
