#pragma once

// Sprites on a running scene: the game scheduler hooked under the director's, a battle layer (a
// game node) the sprites stand in, a handler that records every sprite event with the frame it came
// in, and frame stepping through the director's main loop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameContext.h"
#include "app/GameNode.h"
#include "battle/SpriteEventHandler.h"
#include "battle/UnitSprite.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/RefPtr.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"

namespace zol::test {

struct RecordedEvent {
    int frame = 0;
    SpriteEvent event;
};

class EventRecorder : public SpriteEventHandler {
public:
    void onSpriteEvent(const SpriteEvent& event) override { events.push_back({frame, event}); }
    std::vector<int32_t> types() const {
        std::vector<int32_t> out;
        for (const auto& e : events) out.push_back(e.event.type);
        return out;
    }
    size_t count(int32_t type) const {
        size_t n = 0;
        for (const auto& e : events) n += e.event.type == type ? 1 : 0;
        return n;
    }
    const SpriteEvent* first(int32_t type, const std::string& str = {}) const {
        for (const auto& e : events)
            if (e.event.type == type && (str.empty() || e.event.str == str)) return &e.event;
        return nullptr;
    }
    std::vector<RecordedEvent> events;
    int frame = 0;
};

class SpriteStage {
public:
    static constexpr float FRAME = 1.f / 60.f;

    SpriteStage() {
        engine::Director* director = engine::Director::getInstance();
        previousRoot = GameContext::rootScheduler;
        GameContext::rootScheduler = director->getScheduler();
        GameContext::gameScheduler = engine::Scheduler::create();
        GameContext::rootScheduler->scheduleUpdate(GameContext::gameScheduler.get(),
                                                   engine::Scheduler::PRIORITY_SYSTEM, false);
        director->runWithScene(engine::Scene::create());
        director->mainLoop(0.f);
        scene = director->getRunningScene();
        layer = GameNode::create();
        scene->addChild(layer.get());
    }
    ~SpriteStage() {
        layer->removeFromParent();
        layer = nullptr;
        GameContext::rootScheduler->unscheduleUpdate(GameContext::gameScheduler.get());
        engine::Director::getInstance()->reset();
        engine::AutoreleasePool::instance().clear();
        GameContext::gameScheduler = nullptr;
        GameContext::rootScheduler = previousRoot;
    }
    SpriteStage(const SpriteStage&) = delete;
    SpriteStage& operator=(const SpriteStage&) = delete;

    // Frames of FRAME seconds; the recorder's frame counter follows.
    void step(int frames, EventRecorder* recorder = nullptr) {
        for (int i = 0; i < frames; ++i) {
            if (recorder) ++recorder->frame;
            engine::Director::getInstance()->mainLoop(FRAME);
        }
    }
    void seconds(float s, EventRecorder* recorder = nullptr) {
        step(static_cast<int>(s / FRAME + 0.5f), recorder);
    }
    // Steps until the recorder has an event of that type (at most maxFrames); false when none came.
    bool stepUntil(EventRecorder& recorder, int32_t type, int maxFrames = 600) {
        const size_t before = recorder.count(type);
        for (int i = 0; i < maxFrames && recorder.count(type) == before; ++i) step(1, &recorder);
        return recorder.count(type) > before;
    }

    engine::Scheduler* previousRoot = nullptr;
    engine::Scene* scene = nullptr;
    engine::RefPtr<GameNode> layer;
};

}  // namespace zol::test
