#include "shell/SceneFactory.h"

#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/TransitionCrossFade.h"
#include "engine/TransitionFade.h"
#include "office/Office.h"
#include "shell/BlackScene.h"
#include "shell/LogoScene.h"
#include "shell/MainScene.h"
#include "show/FashionShow.h"

using namespace engine;

namespace {

struct NamedScene {
    const char* name;
    SceneId id;
};
constexpr NamedScene kNamedScenes[] = {
    {"logo", SceneId::Logo},   {"title", SceneId::Title},      {"office", SceneId::Office},
    {"black", SceneId::Black}, {"show", SceneId::FashionShow},
};

} // namespace

namespace SceneFactory {

RefPtr<Scene> create(SceneId id) {
    switch (id) {
    case SceneId::Logo: return LogoScene::scene();
    case SceneId::Title: return MainScene::scene();
    case SceneId::Office: return Office::scene();
    case SceneId::Black: return BlackScene::scene();
    case SceneId::FashionShow: return FashionShow::scene();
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

std::optional<SceneId> sceneNamed(std::string_view name) {
    for (const NamedScene& s : kNamedScenes) {
        if (name == s.name) return s.id;
    }
    return std::nullopt;
}

std::string sceneNames() {
    std::string names;
    for (const NamedScene& s : kNamedScenes) {
        if (!names.empty()) names += ", ";
        names += s.name;
    }
    return names;
}

} // namespace SceneFactory
