// What dressing the model costs: every room builds its own model layer when it opens, and
// every thumbnail tap rebuilds one slot. Textures are decoded once and then come from the
// cache, as they do in play after the first scene; no GL is needed to build the tree.
#include "model/ModelLayer.h"
#include "store/DataManager.h"

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "engine/TextureCache.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

using namespace engine;

namespace {

// The store of a new game whose model wears a full hip-hop outfit (the theme with the
// most slots), with the art and a scratch writable directory in place.
DataManager* dressedStore(int room) {
    static bool ready = [] {
        FileUtils* fu = FileUtils::getInstance();
        fu->setAssetsRoot(GLAMDRIFT_BENCH_ASSETS_DIR);
        fu->setSearchPaths({"hd"});
        const std::string dir = (std::filesystem::temp_directory_path() / "glamdrift_modellayer_bench/").string();
        std::filesystem::create_directories(dir);
        fu->setWritablePath(dir);
        Director::getInstance()->setContentScaleFactor(2);
        DataManager* dm = DataManager::getInstance();
        dm->initAppData();
        dm->itemInit();
        return true;
    }();
    (void)ready;
    DataManager* dm = DataManager::getInstance();
    dm->currentModel = 0;
    dm->currentTheme = 2;
    dm->currentRoom = room;
    dm->standardLook = 0;
    dm->mixedThemeOutfit = 0;
    dm->hairIndex = 2;
    dm->dressIndex = 1;
    dm->maskIndex = 1;
    dm->earringIndex = 1;
    dm->necklaceIndex = 1;
    dm->braceletIndex = 1;
    dm->shoesIndex = 3;
    dm->bagIndex = 1;
    dm->uppercloIndex = 1;
    dm->downcloIndex = 2;
    dm->glassesIndex = 1;
    dm->socksIndex = 1;
    return dm;
}

// A whole model layer as the dress room (all 21 slots) or the makeup room (body and face)
// makes it.
void BM_BuildModelLayer(benchmark::State& state) {
    dressedStore(int(state.range(0)));
    // The room being left still shows the same model, so its textures stay in the cache.
    RefPtr<ModelLayer> previousRoom = ModelLayer::create();
    size_t parts = 0;
    for (auto _ : state) {
        RefPtr<ModelLayer> layer = ModelLayer::create();
        parts = layer->getRoot()->getChildrenCount();
        benchmark::DoNotOptimize(layer.get());
    }
    state.counters["parts"] = double(parts);
}
BENCHMARK(BM_BuildModelLayer)->Arg(3)->Arg(1)->Unit(benchmark::kMicrosecond);

// One thumbnail tap: the slot's sprite replaced, tinted in and attached.
void BM_WearItem(benchmark::State& state) {
    dressedStore(3);
    RefPtr<ModelLayer> layer = ModelLayer::create();
    int index = 0;
    for (auto _ : state) {
        layer->setMakeup(ModelSprite::Upperclo, index);
        index = (index + 1) % 3; // owned tops 0..2, never the same twice in a row
    }
}
BENCHMARK(BM_WearItem)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
