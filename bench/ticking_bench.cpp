// The time phase of a frame for N nodes on the stage: actions stepping, timers and
// per-frame updates firing, and a whole frame without GL (input, time, scene visit into
// the render queue). Each iteration is one 1/60 s frame, except in the tear-down case,
// where it is taking an N-node tree off the stage.
#include "engine/ActionManager.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/Sprite.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <string>

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60;

// What a busy scene runs on its nodes: a looping walk with eased turns beside a fade and
// tint cycle, each a sequence, so nested actions and the hand-over of unused time are paid.
void runBusyActions(Node* node, int i) {
    float side = 20.0f + float(i % 7);
    node->runAction(RepeatForever::create(Sequence::create(
        {MoveBy::create(0.7f, {side, 0}), EaseInOut::create(RotateBy::create(0.4f, 90), 2),
         MoveBy::create(0.7f, {0, side}), DelayTime::create(0.1f), MoveBy::create(0.7f, {-side, -side})})));
    node->runAction(RepeatForever::create(
        Spawn::create({Sequence::create({FadeTo::create(0.5f, 80), FadeIn::create(0.5f)}),
                       Sequence::create({TintTo::create(0.5f, 255, 120, 160), TintTo::create(0.5f, 255, 255, 255)})})));
}

RefPtr<Scene> stageWithNodes(int n, const std::function<void(Node*, int)>& setUp) {
    Director* director = Director::getInstance();
    director->reset();
    director->setOpenGLView(nullptr, Size(960, 640));
    director->setDesignResolutionSize(960, 640);
    RefPtr<Scene> scene = Scene::create();
    for (int i = 0; i < n; ++i) {
        RefPtr<Sprite> node = Sprite::create();
        node->setPosition(float(i % 960), float(i % 640));
        scene->addChild(node.get());
        setUp(node.get(), i);
    }
    director->runWithScene(scene);
    return scene;
}

void BM_ActionTicking(benchmark::State& state) {
    int n = int(state.range(0));
    RefPtr<Scene> scene = stageWithNodes(n, runBusyActions);
    ActionManager* actions = Director::getInstance()->getActionManager();
    for (auto _ : state) {
        actions->beginFrame();
        actions->update(kFrame);
    }
    state.counters["actions"] = double(2 * n);
    state.SetItemsProcessed(int64_t(state.iterations()) * 2 * n);
    Director::getInstance()->reset();
}

// Half the nodes have a per-frame update, all have a 0.05 s timer (a call every third
// frame), as a scene of counters and blinking lights has them.
void BM_SchedulerTicking(benchmark::State& state) {
    int n = int(state.range(0));
    int64_t calls = 0;
    RefPtr<Scene> scene = stageWithNodes(n, [&calls](Node* node, int i) {
        if (i % 2 == 0) {
            node->scheduleUpdate();
        }
        node->schedule([&calls](float) { ++calls; }, "blink", 0.05f);
    });
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    for (auto _ : state) {
        scheduler->beginFrame();
        scheduler->update(kFrame);
    }
    benchmark::DoNotOptimize(calls);
    state.counters["timer_calls_per_frame"] = double(calls) / double(state.iterations());
    Director::getInstance()->reset();
}

// A whole frame on the CPU: what is left once GL is taken out.
void BM_FrameWithoutGL(benchmark::State& state) {
    int n = int(state.range(0));
    RefPtr<Scene> scene = stageWithNodes(n, runBusyActions);
    Director* director = Director::getInstance();
    for (auto _ : state) {
        director->mainLoop(kFrame);
    }
    state.counters["nodes"] = double(n);
    director->reset();
}

// Leaving a scene: a tree of N nodes (groups of ten under one layer) removed with clean-up
// and released. Busy: every node has its two looping actions and a timer, half have a
// per-frame update; bare nodes have none, the cost of the scene graph alone. Only the
// removal is timed; building the tree is not.
void BM_TreeTeardown(benchmark::State& state) {
    int n = int(state.range(0));
    bool busy = state.range(1) != 0;
    RefPtr<Scene> scene = stageWithNodes(0, [](Node*, int) {});
    for (auto _ : state) {
        state.PauseTiming();
        RefPtr<Node> root = Node::create();
        scene->addChild(root.get());
        Node* group = nullptr;
        for (int i = 0; i < n; ++i) {
            if (i % 10 == 0) {
                RefPtr<Node> g = Node::create();
                root->addChild(g.get());
                group = g.get();
            }
            RefPtr<Sprite> node = Sprite::create();
            group->addChild(node.get());
            if (!busy) {
                continue;
            }
            runBusyActions(node.get(), i);
            if (i % 2 == 0) {
                node->scheduleUpdate();
            }
            node->schedule([](float) {}, "blink", 0.05f);
        }
        state.ResumeTiming();
        root->removeFromParent(true);
        root = nullptr;
    }
    state.counters["nodes"] = double(n);
    Director::getInstance()->reset();
}

} // namespace

BENCHMARK(BM_TreeTeardown)
    ->ArgNames({"nodes", "busy"})
    ->ArgsProduct({{1000, 10000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ActionTicking)->ArgName("nodes")->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SchedulerTicking)->ArgName("nodes")->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWithoutGL)->ArgName("nodes")->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
