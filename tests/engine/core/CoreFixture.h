#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"

// A fresh director with one running scene (no renderer: scene logic only). Frames are 1/60 s.
class CoreTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.f / 60.f;

    void SetUp() override {
        director = engine::Director::getInstance();
        director->reset();
        scene = engine::Scene::create();
        director->runWithScene(scene);
        director->mainLoop(0.f);  // the scene enters
    }

    void TearDown() override {
        scene = nullptr;
        director->reset();
        engine::AutoreleasePool::instance().clear();
    }

    // n frames of the director's loop (ticks, scene changes, pool drain).
    void frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) director->mainLoop(dt);
    }

    engine::Scheduler* root() const { return director->getScheduler(); }

    engine::Director* director = nullptr;
    engine::Scene* scene = nullptr;
};

// Records what happened, in order.
struct Journal {
    std::vector<std::string> lines;
    void add(const std::string& line) { lines.push_back(line); }
    void clear() { lines.clear(); }
};
