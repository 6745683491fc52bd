#pragma once

// A running 800 x 480 scene on a headless GL context with the built UI packages, for the widget
// tests: touches go through the director's event dispatcher, time through its main loop.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "HeadlessGL.h"
#include "ScopedAssetRoot.h"
#include "app/ActionCaster.h"
#include "app/AssetSearchPaths.h"
#include "app/DesignResolution.h"
#include "data/PackageLoader.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/FontAtlasCache.h"
#include "engine/RenderTexture.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"

class WidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string assets = test_support::builtAssetDir("ui/uiMenu.zol");
        if (assets.empty()) GTEST_SKIP() << "no built assets";
        gl = std::make_unique<test_support::HeadlessGL>(800, 480);
        if (!gl->context) GTEST_SKIP() << "no headless GL";
        root = std::make_unique<test_support::ScopedAssetRoot>(assets, zol::assetSearchPaths());
        director()->setFrameSize(800, 480);
        zol::DesignResolution::apply();
        ASSERT_GT(zol::PackageLoader::instance().genUIPackage("uiMenu"), 0);
        ASSERT_GT(zol::PackageLoader::instance().genUIPackage("uiBattle"), 0);
        director()->runWithScene(engine::Scene::create());
        director()->mainLoop(0.f);
        scene = director()->getRunningScene();
        zol::ActionCaster::instance().init();
    }
    void TearDown() override {
        if (!gl || !gl->context) return;
        zol::ActionCaster::instance().clearFrameAnimation();
        zol::ActionCaster::instance().performDelay();
        director()->reset();
        engine::AutoreleasePool::instance().clear();
        // Glyph pages are textures of this context: the next test has another one.
        engine::FontAtlasCache::instance().releaseTextures();
        engine::FontAtlasCache::instance().clear();
        engine::SpriteFrameCache::instance().removeSpriteFrames();
        zol::ActionCaster::instance().init();  // drops the textures of this context
    }
    static engine::Director* director() { return engine::Director::getInstance(); }
    static engine::EventDispatcher* touches() { return director()->getEventDispatcher(); }
    static void tap(int id, const engine::Vec2& at) {
        touches()->handleTouchBegan(id, at);
        touches()->handleTouchEnded(id, at);
    }
    // Runs the scene for `seconds` in frames of `step`.
    static void advance(float seconds, float step = 0.05f) {
        const int frames = static_cast<int>(seconds / step + 0.5f);
        for (int i = 0; i < frames; ++i) director()->mainLoop(step);
    }
    // The scene drawn into an 800 x 480 render texture, RGBA rows top first.
    std::vector<uint8_t> renderScene() {
        auto* target = engine::RenderTexture::create(800, 480);
        if (!target) return {};
        target->beginWithClear(0.f, 0.f, 0.f, 1.f);
        target->renderNode(scene);
        target->end();
        return target->readPixels();
    }
    // The pixel at design point (x, y) (y up) of a renderScene picture.
    static const uint8_t* pixelAt(const std::vector<uint8_t>& picture, int x, int y) {
        return &picture[(static_cast<size_t>(479 - y) * 800 + static_cast<size_t>(x)) * 4];
    }

    std::unique_ptr<test_support::HeadlessGL> gl;
    std::unique_ptr<test_support::ScopedAssetRoot> root;
    engine::Scene* scene = nullptr;
};
