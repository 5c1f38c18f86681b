// What the first use of a picture costs: decoding the PNG (libpng, premultiplied on load),
// handing the pixels to GL, and both together through the texture cache, on the generated
// art of the build tree.
#include "BenchContext.h"

#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Texture.h"
#include "engine/TextureCache.h"

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

std::string assetPath(const std::string& name) { return std::string(GLAMDRIFT_BENCH_ASSETS_DIR) + "/hd/" + name; }

void BM_PngDecode(benchmark::State& state, const char* name) {
    std::string path = assetPath(name);
    Image probe;
    if (!probe.initWithFile(path)) {
        state.SkipWithError(("cannot read " + path).c_str());
        return;
    }
    for (auto _ : state) {
        Image image;
        image.initWithFile(path);
        benchmark::DoNotOptimize(image.getData().data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(probe.getData().size()));
    state.counters["pixels"] = double(probe.getWidth()) * probe.getHeight();
}

// What a texture learns of its pixels when it gets them (whether it is opaque, where its
// content and its opaque part are), on decoded art: the cost each new picture adds to a load.
void BM_TextureFromPixels(benchmark::State& state, const char* name) {
    Image image;
    if (!image.initWithFile(assetPath(name))) {
        state.SkipWithError(("cannot read " + assetPath(name)).c_str());
        return;
    }
    for (auto _ : state) {
        RefPtr<Texture> texture = Texture::createWithImage(image);
        benchmark::DoNotOptimize(texture.get());
    }
    state.counters["pixels"] = double(image.getWidth()) * image.getHeight();
}

// A square of premultiplied pixels to GL; the read-back of one texel through a framebuffer
// would measure more than the upload, so glFinish closes each round instead.
void BM_TextureUpload(benchmark::State& state) {
    bench::HeadlessGL& gl = bench::headlessGL();
    if (!gl.ok()) {
        state.SkipWithError("no headless GLES2 context");
        return;
    }
    int side = int(state.range(0));
    Image image;
    image.initWithPixels(std::vector<uint8_t>(size_t(side) * side * 4, 200), side, side, true);
    for (auto _ : state) {
        RefPtr<Texture> texture = Texture::createWithImage(image);
        glFinish();
        benchmark::DoNotOptimize(texture->getName());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(image.getData().size()));
}

// Load by asset name through the search paths and drop it again: what a scene pays for
// each picture it is the first to show.
void BM_TextureCacheLoad(benchmark::State& state, const char* name) {
    bench::HeadlessGL& gl = bench::headlessGL();
    if (!gl.ok()) {
        state.SkipWithError("no headless GLES2 context");
        return;
    }
    FileUtils* files = FileUtils::getInstance();
    files->setAssetsRoot(GLAMDRIFT_BENCH_ASSETS_DIR);
    files->setSearchPaths({"hd"});
    TextureCache* cache = TextureCache::getInstance();
    if (!cache->addImage(name)) {
        state.SkipWithError((std::string("cannot load ") + name).c_str());
        return;
    }
    cache->removeTextureForKey(name);
    for (auto _ : state) {
        Texture* texture = cache->addImage(name);
        glFinish();
        benchmark::DoNotOptimize(texture);
        cache->removeTextureForKey(name);
    }
}

} // namespace

// The largest background, a tall garment, and a small button.
BENCHMARK_CAPTURE(BM_PngDecode, background, "title_1_bg.png")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PngDecode, dress, "ball_dress_10.png")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PngDecode, button, "button_level.png")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TextureFromPixels, background, "title_1_bg.png")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TextureFromPixels, dress, "ball_dress_10.png")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextureUpload)
    ->ArgName("side")
    ->Arg(256)
    ->Arg(1024)
    ->Arg(2048)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_TextureCacheLoad, background, "title_1_bg.png")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_TextureCacheLoad, button, "button_level.png")->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
