#pragma once

// The body every scene class's static scene() shares: a new engine scene holding a new
// instance of the scene's layer. A layer that fails to build leaves the scene empty, so the
// director still has something to show.

#include "engine/Node.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/TextureCache.h"

template <typename Layer> engine::RefPtr<engine::Scene> sceneHolding() {
    engine::RefPtr<engine::Scene> scene = engine::Scene::create();
    if (scene) {
        if (engine::RefPtr<Layer> layer = Layer::create()) scene->addChild(layer);
    }
    return scene;
}

// What a scene's layer (or a picker) does as it goes: its children go first, so the textures
// only they held become unused and leave the cache; the next scene's art then has the memory.
inline void releaseArt(engine::Node& layer) {
    layer.removeAllChildren(true);
    engine::TextureCache::getInstance()->removeUnusedTextures();
}
