// Turning sprites from four textures at 960 x 640 headless: our engine (scene graph,
// render queue, GLES2 backend) beside SDL2's own 2D renderer on its GLES2 backend with its
// command batching on, both on the same software GL. Each frame ends with a one-pixel
// read-back so the rasterizer's work is inside the measured time, not queued behind it.
//
// Two forms. Fill-bound: 64-pixel soft discs, 1,000 and 10,000 of them (about 5 and 40
// frames' area), where the pixels decide and frames per second is the figure. CPU-bound:
// 2-pixel sprites, where the pixels cost next to nothing and what counts is the main
// thread's own time per sprite (scene graph or SDL's calls, plus the driver's vertex work
// on that thread), read from the thread's CPU clock.
//
// `interleaved` 0 puts the sprites of one texture side by side (as a scene built by hand has
// them, so batching merges each run), 1 alternates the textures sprite by sprite (every quad
// breaks the batch in the queue; the engine's draw plan joins again the runs of a texture
// that share no pixel with what lies between).
#include "BenchContext.h"

#include "engine/Director.h"
#include "engine/Image.h"
#include "engine/RenderQueue.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"

#include <GLES2/gl2.h>
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <time.h>

using namespace engine;

namespace {

constexpr int kWidth = bench::kFrameWidth;
constexpr int kHeight = bench::kFrameHeight;
constexpr int kTextures = 4;
// Side of the disc textures: 64 pixels fill-bound, 2 CPU-bound.
constexpr int kDiscSize = 64;
constexpr int kTinySize = 2;

enum class Form { FillBound, CpuBound };

int textureSize(Form form) { return form == Form::FillBound ? kDiscSize : kTinySize; }

// Soft discs in four colours, straight alpha.
std::vector<uint8_t> discPixels(int which, int side) {
    static const uint8_t colours[kTextures][3] = {{250, 120, 170}, {90, 170, 255}, {255, 210, 60}, {120, 230, 140}};
    std::vector<uint8_t> px(size_t(side) * side * 4);
    float r = side / 2.0f;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            float d = std::hypot(x + 0.5f - r, y + 0.5f - r) / r;
            uint8_t* p = &px[(size_t(y) * side + x) * 4];
            p[0] = colours[which][0];
            p[1] = colours[which][1];
            p[2] = colours[which][2];
            p[3] = uint8_t(std::clamp((1.0f - d) * 8.0f, 0.0f, 1.0f) * 255);
        }
    }
    return px;
}

// Where each sprite sits, how big, how faded and turned; the same for both renderers.
struct Placement {
    int texture;
    float x, y, scale, rotation;
    uint8_t opacity;
};

std::vector<Placement> placements(int n, bool interleaved) {
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> px(0, kWidth), py(0, kHeight), scale(0.5f, 1.0f), rot(0, 360);
    std::uniform_int_distribution<int> alpha(160, 255);
    std::vector<Placement> out;
    out.reserve(n);
    for (int i = 0; i < n; ++i) {
        int texture = interleaved ? i % kTextures : i * kTextures / n;
        out.push_back({texture, px(rng), py(rng), scale(rng), rot(rng), uint8_t(alpha(rng))});
    }
    return out;
}

RefPtr<Scene> engineScene(int n, bool interleaved, Form form, std::vector<Sprite*>& sprites) {
    TextureCache* cache = TextureCache::getInstance();
    Texture* textures[kTextures];
    const int side = textureSize(form);
    for (int t = 0; t < kTextures; ++t) {
        std::string key = "bench:disc" + std::to_string(t) + "/" + std::to_string(side);
        textures[t] = cache->textureForKey(key);
        if (!textures[t]) {
            Image img;
            img.initWithPixels(discPixels(t, side), side, side, false);
            textures[t] = cache->addImage(img, key);
        }
    }
    RefPtr<Scene> scene = Scene::create();
    sprites.clear();
    for (const Placement& p : placements(n, interleaved)) {
        RefPtr<Sprite> s = Sprite::createWithTexture(textures[p.texture]);
        s->setPosition(p.x, p.y);
        s->setScale(p.scale);
        s->setRotation(p.rotation);
        s->setOpacity(p.opacity);
        sprites.push_back(s.get());
        scene->addChild(s.get());
    }
    return scene;
}

double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The figure each form is read by: frames per second of real time (the rate of iterations),
// or the main thread's CPU time per sprite.
void report(benchmark::State& state, Form form, int n, double cpuSeconds) {
    state.counters["sprites"] = double(n);
    if (form == Form::FillBound) {
        state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    } else if (state.iterations() > 0) {
        state.counters["main_ns_per_sprite"] = cpuSeconds * 1e9 / double(state.iterations()) / n;
    }
}

void BM_EngineSprites(benchmark::State& state, Form form, int n, bool interleaved) {
    bench::HeadlessGL& gl = bench::headlessGL();
    if (!gl.ok()) {
        state.SkipWithError("no headless GLES2 context");
        return;
    }
    Director* director = Director::getInstance();
    director->reset();
    director->setOpenGLView(gl.backend.get(), Size(kWidth, kHeight));
    director->setDesignResolutionSize(kWidth, kHeight);
    std::vector<Sprite*> sprites;
    director->runWithScene(engineScene(n, interleaved, form, sprites));
    uint8_t pixel[4];
    const double cpuStart = threadCpuSeconds();
    for (auto _ : state) {
        for (Sprite* s : sprites) {
            s->setRotation(s->getRotation() + 1);
        }
        director->mainLoop(1.0f / 60);
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    }
    report(state, form, n, threadCpuSeconds() - cpuStart);
    state.counters["draw_calls"] = double(gl.backend->lastFrameDrawCalls());
    director->reset();
}

// Fill rate: `layers` blended full-frame sprites of a 1024 x 1024 texture shrunk to the
// frame, as stacked backgrounds and panels are. Items are pixels written.
void BM_EngineFullFrameLayers(benchmark::State& state, int layers) {
    bench::HeadlessGL& gl = bench::headlessGL();
    if (!gl.ok()) {
        state.SkipWithError("no headless GLES2 context");
        return;
    }
    TextureCache* cache = TextureCache::getInstance();
    Texture* texture = cache->textureForKey("bench:layer");
    if (!texture) {
        constexpr int kSide = 1024;
        std::vector<uint8_t> px(size_t(kSide) * kSide * 4);
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                uint8_t* p = &px[(size_t(y) * kSide + x) * 4];
                p[0] = uint8_t(x / 4);
                p[1] = uint8_t(y / 4);
                p[2] = uint8_t((x + y) / 8);
                p[3] = 200;
            }
        }
        Image img;
        img.initWithPixels(std::move(px), kSide, kSide, false);
        texture = cache->addImage(img, "bench:layer");
    }
    Director* director = Director::getInstance();
    director->reset();
    director->setOpenGLView(gl.backend.get(), Size(kWidth, kHeight));
    director->setDesignResolutionSize(kWidth, kHeight);
    RefPtr<Scene> scene = Scene::create();
    for (int i = 0; i < layers; ++i) {
        RefPtr<Sprite> s = Sprite::createWithTexture(texture);
        s->setScaleX(float(kWidth) / s->getContentSize().width);
        s->setScaleY(float(kHeight) / s->getContentSize().height);
        s->setPosition(kWidth / 2.0f, kHeight / 2.0f);
        scene->addChild(s.get());
    }
    director->runWithScene(scene);
    uint8_t pixel[4];
    for (auto _ : state) {
        director->mainLoop(1.0f / 60);
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * layers * kWidth * kHeight);
    director->reset();
}

// The CPU half alone: visiting the tree into a render queue, no GL.
void BM_EngineQueueOnly(benchmark::State& state, int n, bool interleaved) {
    Director::getInstance()->reset();
    std::vector<Sprite*> sprites;
    RefPtr<Scene> scene = engineScene(n, interleaved, Form::CpuBound, sprites);
    RenderQueue queue;
    for (auto _ : state) {
        for (Sprite* s : sprites) {
            s->setRotation(s->getRotation() + 1);
        }
        queue.reset();
        scene->visit(queue, AffineTransform::identity());
        benchmark::DoNotOptimize(queue.quads().data());
    }
    state.counters["draw_calls"] = double(queue.drawCallCount());
}

struct SdlPeer {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    // Per form: the discs and the tiny sprites.
    SDL_Texture* textures[2][kTextures] = {};
    std::string error;
};

SdlPeer& sdlPeer() {
    static SdlPeer peer = [] {
        SdlPeer p;
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
        // Naming a render driver turns SDL's command batching off unless it is asked for.
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            p.error = SDL_GetError();
            return p;
        }
        p.window = SDL_CreateWindow("peer", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL);
        p.renderer = p.window ? SDL_CreateRenderer(p.window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
        if (!p.renderer) {
            p.error = SDL_GetError();
            return p;
        }
        SDL_RendererInfo info;
        SDL_GetRendererInfo(p.renderer, &info);
        if (std::string(info.name) != "opengles2") {
            p.error = std::string("SDL chose the ") + info.name + " renderer";
            return p;
        }
        for (Form form : {Form::FillBound, Form::CpuBound}) {
            const int side = textureSize(form);
            for (int t = 0; t < kTextures; ++t) {
                std::vector<uint8_t> px = discPixels(t, side);
                SDL_Texture*& texture = p.textures[int(form)][t];
                texture = SDL_CreateTexture(p.renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, side, side);
                SDL_UpdateTexture(texture, nullptr, px.data(), side * 4);
                SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
            }
        }
        return p;
    }();
    return peer;
}

void BM_SdlRendererSprites(benchmark::State& state, Form form, int n, bool interleaved) {
    SdlPeer& peer = sdlPeer();
    if (!peer.error.empty()) {
        state.SkipWithError(peer.error.c_str());
        return;
    }
    // Our context may be current on this thread; SDL only re-binds its own when it
    // believes none of its contexts is.
    SDL_GL_MakeCurrent(peer.window, nullptr);
    std::vector<Placement> sprites = placements(n, interleaved);
    SDL_Texture* const* textures = peer.textures[int(form)];
    const float side = float(textureSize(form));
    uint32_t pixel = 0;
    SDL_Rect one{0, 0, 1, 1};
    const double cpuStart = threadCpuSeconds();
    for (auto _ : state) {
        SDL_SetRenderDrawColor(peer.renderer, 0, 0, 0, 255);
        SDL_RenderClear(peer.renderer);
        for (Placement& p : sprites) {
            p.rotation += 1;
            float size = side * p.scale;
            // SDL's y runs down; our sprites are centred on (x, y) with y up.
            SDL_FRect dst{p.x - size / 2, kHeight - p.y - size / 2, size, size};
            SDL_SetTextureAlphaMod(textures[p.texture], p.opacity);
            SDL_RenderCopyExF(peer.renderer, textures[p.texture], nullptr, &dst, p.rotation, nullptr, SDL_FLIP_NONE);
        }
        SDL_RenderReadPixels(peer.renderer, &one, SDL_PIXELFORMAT_ABGR8888, &pixel, 4);
        SDL_RenderPresent(peer.renderer);
    }
    report(state, form, n, threadCpuSeconds() - cpuStart);
}

} // namespace

// Engine and peer take turns at each size, so both meet the driver and the allocator in
// the same state (llvmpipe's per-draw cost depends on what the heap went through before).
int main(int argc, char** argv) {
    auto both = [](Form form, int n, int interleaved) {
        const std::string args = std::string(form == Form::FillBound ? "/fill" : "/cpu") +
                                 "/sprites:" + std::to_string(n) + "/interleaved:" + std::to_string(interleaved);
        benchmark::RegisterBenchmark(("BM_EngineSprites" + args).c_str(), BM_EngineSprites, form, n, interleaved != 0)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("BM_SdlRendererSprites" + args).c_str(), BM_SdlRendererSprites, form, n,
                                     interleaved != 0)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    };
    for (int n : {1000, 10000}) {
        both(Form::FillBound, n, 0);
    }
    for (int interleaved : {0, 1}) {
        for (int n : {1000, 10000}) {
            both(Form::CpuBound, n, interleaved);
        }
    }
    for (int layers : {1, 4, 8}) {
        benchmark::RegisterBenchmark(("BM_EngineFullFrameLayers/layers:" + std::to_string(layers)).c_str(),
                                     BM_EngineFullFrameLayers, layers)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    for (int interleaved : {0, 1}) {
        for (int n : {100, 1000, 10000}) {
            std::string args = "/sprites:" + std::to_string(n) + "/interleaved:" + std::to_string(interleaved);
            benchmark::RegisterBenchmark(("BM_EngineQueueOnly" + args).c_str(), BM_EngineQueueOnly, n, interleaved != 0)
                ->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
