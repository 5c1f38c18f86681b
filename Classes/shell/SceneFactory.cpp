#include "shell/SceneFactory.h"

#include "dress/DressRoom.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/TransitionCrossFade.h"
#include "engine/TransitionFade.h"
#include "makeup/HairRoom.h"
#include "makeup/MakeupRoom.h"
#include "office/Office.h"
#include "shell/BlackScene.h"
#include "shell/LogoScene.h"
#include "shell/MainScene.h"

using namespace engine;

namespace SceneFactory {

RefPtr<Scene> create(SceneId id) {
    switch (id) {
    case SceneId::Logo: return LogoScene::scene();
    case SceneId::Title: return MainScene::scene();
    case SceneId::Office: return Office::scene();
    case SceneId::DressRoom: return DressRoom::scene();
    case SceneId::Black: return BlackScene::scene();
    case SceneId::MakeupRoom: return MakeupRoom::scene();
    case SceneId::HairRoom: return HairRoom::scene();
    }
    return nullptr;
}

void replace(SceneId id) {
    if (RefPtr<Scene> scene = create(id)) Director::getInstance()->replaceScene(scene);
}

void fadeTo(SceneId id, float seconds) {
    if (RefPtr<Scene> scene = create(id))
        Director::getInstance()->replaceScene(TransitionFade::create(seconds, scene.get()));
}

void crossFadeTo(SceneId id, float seconds) {
    if (RefPtr<Scene> scene = create(id)) {
        Director::getInstance()->replaceScene(TransitionCrossFade::create(seconds, scene.get()));
    }
}

} // namespace SceneFactory
