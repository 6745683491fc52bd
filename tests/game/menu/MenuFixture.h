#pragma once

// The menu scene of the game context on a headless GL context with the built assets, a hero over a
// save store in a temporary folder, touches through the director's dispatcher and time through its
// main loop.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "HeadlessGL.h"
#include "ScopedAssetRoot.h"
#include "TempSaveStore.h"
#include "app/ActionCaster.h"
#include "app/AssetSearchPaths.h"
#include "app/Audio.h"
#include "app/DesignResolution.h"
#include "app/GameContext.h"
#include "app/UIObserver.h"
#include "data/Option.h"
#include "data/PackageLoader.h"
#include "data/ResourceManager.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/FontAtlasCache.h"
#include "engine/HostBridge.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/RenderTexture.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "progress/GuideManager.h"
#include "progress/LeaderboardManager.h"
#include "ui/menu/MenuScene.h"
#include "ui/menu/MenuTabs.h"
#include "ui/menu/MenuUILayer.h"
#include "ui/menu/WelcomeScene.h"
#include "ui/widgets/ShieldLayer.h"

// Records the lines the game logs while it lives.
class LogLines {
public:
    LogLines() {
        previous_ = engine::setLogSink([this](std::string_view tag, std::string_view message) {
            lines.push_back(std::string(tag) + "|" + std::string(message));
        });
    }
    ~LogLines() { engine::setLogSink(previous_); }
    int count(const std::string& line) const {
        int n = 0;
        for (const std::string& l : lines) n += l == line;
        return n;
    }
    std::vector<std::string> lines;

private:
    engine::LogSink previous_;
};

// Counts the host's quit dialogs.
class QuitHost : public engine::HostBridge::Host {
public:
    explicit QuitHost(int& calls) : calls_(calls) {}
    bool callStaticVoidMethod(const std::string&, const std::string&) override {
        ++calls_;
        return true;
    }

private:
    int& calls_;
};

class MenuTest : public ::testing::Test {
protected:
    static constexpr float STEP = 1.f / 60.f;

    // The frame size the test runs at.
    virtual engine::Size frame() const { return engine::Size(800.f, 480.f); }

    void SetUp() override {
        const std::string assets = test_support::builtAssetDir("ui/uiMenu.zol");
        if (assets.empty()) GTEST_SKIP() << "no built assets";
        const engine::Size size = frame();
        gl = std::make_unique<test_support::HeadlessGL>(static_cast<int>(size.width),
                                                        static_cast<int>(size.height));
        if (!gl->context) GTEST_SKIP() << "no headless GL";
        root = std::make_unique<test_support::ScopedAssetRoot>(assets, zol::assetSearchPaths());
        director()->setFrameSize(size.width, size.height);
        zol::DesignResolution::apply();
        zol::ResourceManager& tables = zol::ResourceManager::instance();
        static bool tablesLoaded = false;
        if (!tablesLoaded) tablesLoaded = zol::PackageLoader::instance().loadTables(tables);
        ASSERT_TRUE(tablesLoaded);
        ASSERT_TRUE(store.open());
        zol::option::setDefaults();
        zol::UIObserver::instance().init();
        zol::ActionCaster::instance().init();
        zol::GameContext::init(tables);
        zol::GuideManager::instance().init(*zol::GameContext::heroInfo, tables);
        // The menus' own tutorial overlays would take the taps these tests make; tests of the
        // guides bring a factory of their own.
        zol::GameContext::panelFactories.menuGuide = [](const zol::GuideData&) -> engine::Node* { return nullptr; };
        zol::GameContext::isMenuLoaded = false;
        engine::HostBridge::instance().setHost(std::make_unique<QuitHost>(quitCalls));
    }
    void TearDown() override {
        if (!gl || !gl->context) return;
        engine::HostBridge::instance().setHost(nullptr);
        zol::GameContext::panelFactories.menuGuide = nullptr;
        zol::ActionCaster::instance().clearFrameAnimation();
        zol::ActionCaster::instance().clearPrompt();
        zol::ActionCaster::instance().performDelay();
        director()->reset();
        zol::GameContext::menuScene_ = nullptr;
        zol::GameContext::shieldLayer_ = nullptr;
        zol::GameContext::quitPanel_ = nullptr;
        zol::GameContext::infoPanel_ = nullptr;
        zol::GameContext::popupLayer_ = nullptr;
        zol::GameContext::panelFactories = {};
        zol::GameContext::releaseWelecomeScene();
        if (zol::GameContext::isBattlePaused()) zol::GameContext::resumeBattleScene();
        for (int tab = 0; tab < zol::MenuUILayer::TAB_COUNT; ++tab) zol::MenuTabs::instance().remove(tab);
        zol::Audio::stopBackgroundMusic(true);
        engine::AutoreleasePool::instance().clear();
        engine::FontAtlasCache::instance().releaseTextures();
        engine::FontAtlasCache::instance().clear();
        engine::SpriteFrameCache::instance().removeSpriteFrames();
        zol::ActionCaster::instance().init();
        zol::option::setDefaults();
    }

    zol::HeroInfo& hero() { return *zol::GameContext::heroInfo; }

    // The game context's switch to the menu, on stage after one frame.
    zol::MenuScene* openMenu(int tab = -1) {
        zol::GameContext::switchToMenuScene(tab);
        director()->mainLoop(0.f);
        return zol::GameContext::menuScene_.get();
    }
    // The menu entered again after a battle (replacing the running menu by itself enters nothing).
    zol::MenuScene* reopenMenu(int tab = -1) {
        director()->replaceScene(engine::Scene::create());
        frameStep();
        return openMenu(tab);
    }
    zol::MenuUILayer* tabs() { return zol::GameContext::menuScene_->getTabLayer(); }

    static engine::Director* director() { return engine::Director::getInstance(); }
    static engine::EventDispatcher* touches() { return director()->getEventDispatcher(); }
    static void frameStep() { director()->mainLoop(STEP); }
    static std::string lang(int id) { return zol::ResourceManager::instance().getLangData(id); }
    // Every prompt label on the running scene, oldest first.
    static std::vector<std::string> prompts() {
        std::vector<std::string> texts;
        for (const auto& child : director()->getRunningScene()->getChildren())
            if (child->getLocalZOrder() == zol::ActionCaster::PROMPT_Z)
                if (auto* label = dynamic_cast<engine::Label*>(child.get()))
                    texts.push_back(label->getString());
        return texts;
    }
    static void advance(float seconds) {
        const int frames = static_cast<int>(seconds / STEP + 0.5f);
        for (int i = 0; i < frames; ++i) frameStep();
    }
    static void tap(int id, const engine::Vec2& at) {
        touches()->handleTouchBegan(id, at);
        touches()->handleTouchEnded(id, at);
    }
    // A finger from `from` moving by dx over `seconds`, one sample a frame, then lifted there.
    static void drag(int id, const engine::Vec2& from, float dx, float seconds) {
        touches()->handleTouchBegan(id, from);
        const int frames = std::max(1, static_cast<int>(seconds / STEP + 0.5f));
        for (int i = 1; i <= frames; ++i) {
            frameStep();
            touches()->handleTouchMoved(id, from + engine::Vec2(dx * static_cast<float>(i) / frames, 0.f));
        }
        touches()->handleTouchEnded(id, from + engine::Vec2(dx, 0.f));
    }
    // Where a node's origin is on the screen, in design points.
    static engine::Vec2 onScreen(const engine::Node* node) {
        return node->convertToWorldSpace(engine::Vec2());
    }

    // The running scene drawn at the frame size, RGBA rows top first.
    std::vector<uint8_t> renderScene() {
        const engine::Size size = frame();
        auto* target =
            engine::RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
        if (!target) return {};
        engine::Scene* scene = director()->getRunningScene();
        // Design points to frame pixels, about the bottom left corner.
        const float scale = size.height / 480.f;
        const engine::Vec2 anchor = scene->getAnchorPoint();
        scene->setAnchorPoint(engine::Vec2());
        scene->setScale(scale);
        target->beginWithClear(0.f, 0.f, 0.f, 1.f);
        target->renderNode(scene);
        target->end();
        scene->setScale(1.f);
        scene->setAnchorPoint(anchor);
        return target->readPixels();
    }

    std::unique_ptr<test_support::HeadlessGL> gl;
    std::unique_ptr<test_support::ScopedAssetRoot> root;
    test_support::TempSaveStore store;
    int quitCalls = 0;
};
