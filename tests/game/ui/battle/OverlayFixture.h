#pragma once

// The battle overlays on a headless GL context at a chosen frame size, with the built tables and
// UI packages, a hero over a save store in a temporary folder, and a battle world of level 1 as
// GameContext::gameScene. Touches go through the director's dispatcher, time through its loop;
// the UI flow events the overlays post are recorded.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "HeadlessGL.h"
#include "ScopedAssetRoot.h"
#include "TempSaveStore.h"
#include "app/ActionCaster.h"
#include "app/AssetSearchPaths.h"
#include "app/DesignResolution.h"
#include "app/EventUI.h"
#include "app/GameContext.h"
#include "battle/GameScene.h"
#include "battle/Level.h"
#include "battle/LevelFactory.h"
#include "battle/Map.h"
#include "data/PackageLoader.h"
#include "data/ResourceManager.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/FontAtlasCache.h"
#include "engine/GLContext.h"
#include "engine/Image.h"
#include "engine/Scene.h"
#include "engine/SceneRenderer.h"
#include "engine/SpriteFrameCache.h"
#include "progress/HeroInfo.h"
#include "progress/LeaderboardManager.h"

namespace zol::test {

class OverlayTest : public ::testing::Test {
protected:
    explicit OverlayTest(int width = 800, int height = 480) : frameW(width), frameH(height) {}

    void SetUp() override {
        const std::string assets = test_support::builtAssetDir("data/data.zol");
        if (assets.empty()) GTEST_SKIP() << "no built assets";
        gl = std::make_unique<test_support::HeadlessGL>(frameW, frameH);
        if (!gl->context) GTEST_SKIP() << "no headless GL";
        root = std::make_unique<test_support::ScopedAssetRoot>(assets, assetSearchPaths());
        static const bool tablesLoaded = PackageLoader::instance().loadTables(ResourceManager::instance());
        ASSERT_TRUE(tablesLoaded);
        director()->setFrameSize(static_cast<float>(frameW), static_cast<float>(frameH));
        DesignResolution::apply();
        for (const char* package : {"uiBattle", "uiMenu", "uiIcon", "uiChar"})
            ASSERT_GT(PackageLoader::instance().genUIPackage(package), 0) << package;

        ASSERT_TRUE(store.open());
        GameContext::heroInfo = std::make_unique<HeroInfo>(ResourceManager::instance());
        GameContext::heroInfo->init();
        LeaderboardManager::instance().init(ResourceManager::instance());
        srand48(7);

        director()->setFrameRenderer(std::make_unique<engine::SceneRenderer>());
        director()->runWithScene(engine::Scene::create());
        director()->mainLoop(0.f);
        scene = director()->getRunningScene();
        ActionCaster::instance().init();
        flowListener = EventListenerUI::create([this](EventUI* event) {
            if (event->eventType == EventUI::EVENT_FLOW) flows.push_back(event->flowType);
        });
        touches()->addEventListenerWithFixedPriority(flowListener.get(), 1);
    }

    void TearDown() override {
        if (!gl || !gl->context) return;
        LeaderboardManager::instance().endBattle();
        battle.reset();
        level.reset();
        // A hand left in the caster would free its texture's id in the next test's context.
        for (int id = 0; id < GUIDE_IDS_BELOW; ++id) ActionCaster::instance().freeGuideHand(id);
        ActionCaster::instance().clearGuideHands();
        ActionCaster::instance().clearFrameAnimation();
        ActionCaster::instance().performDelay();
        while (ActionCaster::instance().tipHoldCount() > 0) ActionCaster::instance().releaseTips();
        flowListener = nullptr;
        director()->reset();
        engine::AutoreleasePool::instance().clear();
        engine::FontAtlasCache::instance().releaseTextures();
        engine::FontAtlasCache::instance().clear();
        engine::SpriteFrameCache::instance().removeSpriteFrames();
        ActionCaster::instance().init();
        GameContext::heroInfo.reset();
    }

    static engine::Director* director() { return engine::Director::getInstance(); }
    static engine::EventDispatcher* touches() { return director()->getEventDispatcher(); }
    static void tap(const engine::Vec2& at, int id = 1) {
        touches()->handleTouchBegan(id, at);
        touches()->handleTouchEnded(id, at);
    }
    // Runs the scene for `seconds` in frames of `step`.
    static void advance(float seconds, float step = 0.05f) {
        const int frames = static_cast<int>(seconds / step + 0.5f);
        for (int i = 0; i < frames; ++i) director()->mainLoop(step);
    }

    // The battle world of level 1, published as GameContext::gameScene.
    void startLevel(int levelId = 1) {
        const ResourceManager& tables = ResourceManager::instance();
        level = LevelFactory::make(tables.getLevelData(levelId), tables);
        ASSERT_TRUE(level);
        battle = std::make_unique<GameScene>(
            levelId, std::make_unique<Map>(tables.getLevelData(levelId)->mapID), level.get(), 0.f, nullptr);
    }

    // One drawn frame of the running scene, RGBA rows top first, the frame's own size.
    std::vector<uint8_t> drawFrame() {
        director()->mainLoop(0.f);
        return engine::GLContext::readPixels(0, 0, frameW, frameH);
    }
    // The pixel at frame pixel (x, y), y up, of a drawFrame picture.
    const uint8_t* pixelAt(const std::vector<uint8_t>& picture, int x, int y) const {
        return &picture[(static_cast<size_t>(frameH - 1 - y) * static_cast<size_t>(frameW) +
                         static_cast<size_t>(x)) *
                        4];
    }
    void saveFrame(const std::string& name) {
        const auto picture = drawFrame();
        const std::string path =
            "/tmp/zol_overlay_" + name + "_" + std::to_string(frameW) + "x" + std::to_string(frameH) + ".png";
        EXPECT_TRUE(engine::Image::savePNG(path, frameW, frameH, picture.data())) << path;
    }
    int count(EventUI::FlowType flow) const {
        int n = 0;
        for (EventUI::FlowType f : flows) n += f == flow;
        return n;
    }

    static constexpr int GUIDE_IDS_BELOW = 1000;  // every id of the guide table is below this

    int frameW, frameH;
    std::unique_ptr<test_support::HeadlessGL> gl;
    std::unique_ptr<test_support::ScopedAssetRoot> root;
    test_support::TempSaveStore store;
    engine::Scene* scene = nullptr;
    engine::RefPtr<EventListenerUI> flowListener;
    std::vector<EventUI::FlowType> flows;
    std::unique_ptr<Level> level;
    std::unique_ptr<GameScene> battle;
};

}  // namespace zol::test
