#include <benchmark/benchmark.h>

#include "engine/ActionInterval.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"

namespace {

using namespace engine;

// Adds `count` nodes to the scene, each running one of four kinds of action.
void addNodesWithActions(Scene* scene, int count) {
    for (int i = 0; i < count; ++i) {
        Node* node = Node::create();
        scene->addChild(node);
        // Alternate kinds so the figure is not that of one action class alone.
        Action* action = nullptr;
        switch (i % 4) {
            case 0:
                action = RepeatForever::create(Sequence::create(MoveBy::create(1.f, Vec2(10.f, 0.f)),
                                                                MoveBy::create(1.f, Vec2(-10.f, 0.f))));
                break;
            case 1:
                action = RepeatForever::create(RotateBy::create(2.f, 360.f));
                break;
            case 2:
                action = RepeatForever::create(Sequence::create(FadeOut::create(0.5f), FadeIn::create(0.5f)));
                break;
            default:
                action = RepeatForever::create(
                    Spawn::create(ScaleBy::create(1.f, 1.01f), TintTo::create(1.f, Color3B(200, 100, 50))));
                break;
        }
        node->runAction(action);
    }
}

// 10,000 nodes in a running scene, each with a running action; one frame's scheduler tick.
void BM_TenThousandNodesOneFrame(benchmark::State& state) {
    Director* director = Director::getInstance();
    director->reset();
    const int count = static_cast<int>(state.range(0));
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    director->mainLoop(0.f);
    addNodesWithActions(scene, count);
    AutoreleasePool::instance().clear();
    Scheduler* scheduler = director->getScheduler();
    for (auto _ : state) {
        scheduler->update(1.f / 60.f);
    }
    state.SetItemsProcessed(state.iterations() * count);
    director->reset();
    AutoreleasePool::instance().clear();
}

BENCHMARK(BM_TenThousandNodesOneFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Leaving a scene of 10,000 nodes with actions and timers: the frame that replaces it (exit,
// cleanup and destruction of every node).
void BM_ReplaceSceneOfTenThousandNodes(benchmark::State& state) {
    Director* director = Director::getInstance();
    director->reset();
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Scene* scene = Scene::create();
        director->replaceScene(scene);
        director->mainLoop(0.f);
        addNodesWithActions(scene, count);
        for (const auto& child : scene->getChildren()) child->schedule([](float) {}, 0.5f, "timer");
        AutoreleasePool::instance().clear();
        director->replaceScene(Scene::create());
        state.ResumeTiming();
        director->mainLoop(0.f);
    }
    director->reset();
    AutoreleasePool::instance().clear();
}

BENCHMARK(BM_ReplaceSceneOfTenThousandNodes)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
