/*
 * Turns a scene id into a built scene and puts it in place of the running one. The three ways of
 * moving on share one pattern: note the id, build the scene, then hand it to the director,
 * directly or wrapped in a transition. The noted id is a single value for the whole program, read
 * and cleared through the last two functions.
 */
#include "shell/SceneFactory.h"

#include "common/GameTags.h"
#include "dress/DressRoom.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/TransitionCrossFade.h"
#include "engine/TransitionFade.h"
#include "makeup/HairRoom.h"
#include "makeup/MakeupRoom.h"
#include "office/Office.h"
#include "photo/CameraSaveScene.h"
#include "photo/CameraUIScene.h"
#include "photo/FrameEditScene.h"
#include "photo/PhotoFrameScene.h"
#include "shell/BlackScene.h"
#include "shell/LogoScene.h"
#include "shell/MainScene.h"
#include "show/FashionShow.h"

using namespace engine;

namespace SceneFactory {

namespace {
// Empty until the first request and again after forgetLastRequest.
std::optional<SceneId> s_lastRequest;
}

RefPtr<Scene> create(SceneId id) {
    // With no default case, a compiler that checks enum switches can warn when a new SceneId is
    // not handled here.
    switch (id) {
    case SceneId::Logo: return LogoScene::scene();
    case SceneId::Title: return MainScene::scene();
    case SceneId::Office: return Office::scene();
    case SceneId::Black: return BlackScene::scene();
    case SceneId::MakeupRoom: return MakeupRoom::scene();
    case SceneId::HairRoom: return HairRoom::scene();
    case SceneId::DressRoom: return DressRoom::scene();
    case SceneId::FashionShow: return FashionShow::scene();
    case SceneId::CameraUI: return CameraUIScene::scene();
    case SceneId::CameraSave: return CameraSaveScene::scene();
    case SceneId::PhotoFrames: return PhotoFrameScene::scene();
    case SceneId::FrameEdit: return FrameEditScene::scene();
    }
    // Reached only by a value outside the enumerators; the callers below then leave the running
    // scene in place.
    return nullptr;
}

// The id is noted before the scene is built, so lastRequest reports it even when create returned
// null and no replacement took place.
void replace(SceneId id) {
    s_lastRequest = id;
    if (RefPtr<Scene> scene = create(id)) Director::getInstance()->replaceScene(scene);
}

void fadeTo(SceneId id, float seconds) {
    s_lastRequest = id;
    if (RefPtr<Scene> scene = create(id))
        Director::getInstance()->replaceScene(TransitionFade::create(seconds, scene.get()));
}

void crossFadeTo(SceneId id, float seconds) {
    s_lastRequest = id;
    if (RefPtr<Scene> scene = create(id)) {
        Director::getInstance()->replaceScene(TransitionCrossFade::create(seconds, scene.get()));
    }
}

Destination destinationOf(SceneId id) {
    switch (id) {
    case SceneId::Logo: return sceneDestination(0, "logo scene");
    case SceneId::Title: return sceneDestination(0, "title scene");
    case SceneId::Office: return sceneDestination(kOfficeTag, "office");
    case SceneId::Black: return sceneDestination(0, "waiting scene");
    case SceneId::MakeupRoom: return sceneDestination(kMakeupRoomTag, "makeup room");
    case SceneId::HairRoom: return sceneDestination(kHairRoomTag, "hair room");
    case SceneId::DressRoom: return sceneDestination(kDressRoomTag, "dress room");
    case SceneId::FashionShow: return sceneDestination(kFashionShowTag, "fashion show");
    case SceneId::CameraUI: return sceneDestination(0, "camera scene");
    case SceneId::CameraSave: return sceneDestination(0, "photo result scene");
    case SceneId::PhotoFrames: return sceneDestination(0, "photo frame scene");
    case SceneId::FrameEdit: return sceneDestination(0, "frame editor");
    }
    return sceneDestination(0, "unknown scene");
}

// This is a reference to the live value: the next request changes it under the caller, so copy it
// to compare before and after.
const std::optional<SceneId>& lastRequest() { return s_lastRequest; }

void forgetLastRequest() { s_lastRequest.reset(); }

} // namespace SceneFactory
