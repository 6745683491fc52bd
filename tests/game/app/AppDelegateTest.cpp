// The game's launch on the built assets and on folders that lack its data.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "ScopedAssetRoot.h"
#include "TempDir.h"
#include "app/AppDelegate.h"
#include "app/AssetSearchPaths.h"
#include "app/Audio.h"
#include "app/GameContext.h"
#include "data/ResourceManager.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/KeyValueStore.h"
#include "engine/Scene.h"
#include "progress/DataCenter.h"
#include "ui/menu/MenuTabs.h"
#include "ui/menu/MenuUILayer.h"
#include "ui/menu/SoundSwitch.h"
#include "ui/menu/WelcomeScene.h"

namespace fs = std::filesystem;
using zol::AppDelegate;

namespace {

// The director is shared by the whole process, so it is reset on both sides of a test. The pool is
// emptied after the reset, which lets go of nodes still waiting there.
class AppDelegateTest : public ::testing::Test {
protected:
    void SetUp() override {
        director = engine::Director::getInstance();
        director->reset();
    }
    void TearDown() override {
        director->reset();
        engine::AutoreleasePool::instance().clear();
    }

    engine::Director* director = nullptr;
};

}  // namespace

TEST_F(AppDelegateTest, LaunchSetsTheFrameLoadsTheTablesAndRunsTheFirstScene) {
    const std::string built = test_support::builtAssetDir("data/data.zol");
    if (built.empty()) GTEST_SKIP() << "no built assets";
    test_support::ScopedAssetRoot root(built, {});
    // Keeps the save file of this test in a folder of its own.
    TempDir saves;
    engine::FileUtils::getInstance()->setWritablePath(saves.path().string());
    // These four settings differ from what launch() must leave behind, so the checks below can't
    // pass on leftover values: 0.5 becomes 1/60, 2 becomes 1 and the stats go off.
    director->setFrameSize(1024, 768);
    director->setAnimationInterval(0.5);
    director->setContentScaleFactor(2.f);
    director->setDisplayStats(true);

    zol::ResourceManager tables;
    AppDelegate app(tables);
    ASSERT_TRUE(app.launch());
    // 1024 by 768 has a ratio of 1.33 and is fitted by width, 800 units across. The later 1280 by
    // 720, at 1.78, is fitted by height.
    EXPECT_EQ(director->getResolutionPolicy(), engine::ResolutionPolicy::FIXED_WIDTH);
    EXPECT_FLOAT_EQ(director->getVisibleSize().width, 800.f);
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60.0);
    EXPECT_FLOAT_EQ(director->getContentScaleFactor(), 1.f);
    EXPECT_FALSE(director->isDisplayStats());
    // The lookup stores folders with a closing slash, so the expected list gets one too; the order
    // has to match as well.
    std::vector<std::string> folders;  // as the file lookup keeps them
    for (const std::string& path : zol::assetSearchPaths()) folders.push_back(path + "/");
    EXPECT_EQ(engine::FileUtils::getInstance()->getSearchPaths(), folders);
    EXPECT_FALSE(tables.skills().empty());
    EXPECT_FALSE(tables.levels().empty());
    EXPECT_FALSE(tables.langTexts().empty());
    // The scene is checked after one pass of the loop, first by identity and then by type.
    director->mainLoop(0.f);
    ASSERT_NE(director->getRunningScene(), nullptr);
    EXPECT_EQ(director->getRunningScene(), zol::GameContext::welcomeScene_.get()) << "the welcome screen first";
    EXPECT_NE(dynamic_cast<zol::WelcomeScene*>(director->getRunningScene()), nullptr);

    director->setFrameSize(1280, 720);
    app.frameResized();
    EXPECT_EQ(director->getResolutionPolicy(), engine::ResolutionPolicy::FIXED_HEIGHT);

    // The save store was opened in the writable folder with every section stored at once; going
    // to the background stores what changed since.
    auto& center = zol::DataCenter::instance();
    // Changes one section after launch, so that enterBackground() has something to store; the
    // dirty flag must be clear afterwards.
    center.setCache(zol::DataCenter::SECTION_HERO, "money", 321);
    app.enterBackground();
    EXPECT_FALSE(director->isAnimating());
    EXPECT_FALSE(center.isDirty(zol::DataCenter::SECTION_HERO));
    // Closed before the test opens the same file itself, so what it reads comes from the stored
    // data and not from the cache.
    center.close();
    auto stored = engine::KeyValueStore::open(saves.file("zol.db"));
    ASSERT_TRUE(stored);
    EXPECT_NE(stored->get("Hero").find("\"money\":321"), std::string::npos);
    // The test never touched these sections, so their content shows that launch stored them.
    for (const char* section : {"Achieve", "Leaderboard", "Guide", "Suit"}) EXPECT_FALSE(stored->get(section).empty());
    app.enterForeground();
    EXPECT_TRUE(director->isAnimating());
}

TEST_F(AppDelegateTest, WithoutItsDataTheLaunchFailsNamingTheFile) {
    const std::string built = test_support::builtAssetDir("data/data.zol");
    if (built.empty()) GTEST_SKIP() << "no built assets to take the good halves from";
    const fs::path preload = fs::path(built) / "data" / "preLoad.json";
    const fs::path package = fs::path(built) / "data" / "data.zol";
    // Each row spoils one part of the data, apart from the first, which has neither file. There
    // preLoad.json is the name expected. In the last row the config parses but lists tables the
    // package lacks, so the package is named.
    struct Case {
        const char* what;
        const char* preloadText;  // null: copy the built one; "": no file
        bool copyPackage;
        const char* packageBytes;  // used when the package is not copied; "": no file
        const char* named;
    } cases[] = {
        {"an empty folder", "", false, "", "preLoad.json"},
        {"no data package", nullptr, false, "", "data.zol"},
        {"a preload config that is not JSON", "{{ not json", true, "", "preLoad.json"},
        {"a preload config without entry 0", R"([{"id": 1, "file": "skill"}])", true, "", "preLoad.json"},
        {"a data package that is not a package", nullptr, false, "PK but no zip", "data.zol"},
        {"a package without the listed tables", R"([{"id": 0, "file": "noSuchTable|norThis"}])", true, "",
         "data.zol"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        fs::create_directories(dir.path() / "data");
        const fs::path data = dir.path() / "data";
        // Null and "" mean different things, so the pointer is tested before its first character
        // is read: null copies the built file, "" writes none.
        if (!c.preloadText) {
            fs::copy_file(preload, data / "preLoad.json");
        } else if (*c.preloadText) {
            std::string text = c.preloadText;
            writeBytes((data / "preLoad.json").string(), std::vector<uint8_t>(text.begin(), text.end()));
        }
        if (c.copyPackage) {
            fs::copy_file(package, data / "data.zol");
        } else if (*c.packageBytes) {
            std::string bytes = c.packageBytes;
            writeBytes((data / "data.zol").string(), std::vector<uint8_t>(bytes.begin(), bytes.end()));
        }
        test_support::ScopedAssetRoot root(dir.path().string(), {});
        // Clears what the previous row left in the director, so a scene found at the end could
        // come from this launch alone.
        director->reset();
        zol::ResourceManager tables;
        AppDelegate app(tables);
        // Capturing starts just before launch(), so the setup above adds no lines.
        test_support::LogCapture log;
        const bool launched = app.launch();
        EXPECT_FALSE(launched) << c.what;
        // The loaders name the file; the launch's last line says the game cannot start.
        const auto lines = log.lines();
        // Stops here if there are fewer than two lines, because the checks below read the last
        // line and those before it.
        ASSERT_GE(lines.size(), 2u) << c.what << ":\n" << log.text();
        bool named = false;
        // Leaves out the last line: the file has to be named by an earlier message, not by the
        // closing one.
        for (size_t i = 0; i + 1 < lines.size(); ++i)
            named |= lines[i].message.find(c.named) != std::string::npos;
        EXPECT_TRUE(named) << c.what << ":\n" << log.text();
        EXPECT_EQ(lines.back().tag, "launch") << c.what << ":\n" << log.text();
        EXPECT_NE(lines.back().message.find("cannot start"), std::string::npos) << c.what;
        // A scene handed over during launch would show up after this pass.
        director->mainLoop(0.f);
        EXPECT_EQ(director->getRunningScene(), nullptr) << c.what << ": no scene on empty tables";
    }
}

TEST_F(AppDelegateTest, LaunchHandsTheMenusTheirLaterTabsAndPanelsAndRestoresTheSoundSwitch) {
    const std::string built = test_support::builtAssetDir("data/data.zol");
    if (built.empty()) GTEST_SKIP() << "no built assets";
    test_support::ScopedAssetRoot root(built, {});
    TempDir saves;
    engine::FileUtils::getInstance()->setWritablePath(saves.path().string());
    {
        // A player who turned the sound off in an earlier run.
        auto store = engine::KeyValueStore::open(saves.file("zol.db"));
        ASSERT_TRUE(store);
        // Writes the switch as 1, which stands for sound off. The inner block ends the store's
        // life before launch() opens the same file.
        ASSERT_TRUE(store->set("Hero", std::string("{\"") + zol::SoundSwitch::KEY + "\":1}"));
    }
    // Puts the shared state opposite to what launch() must produce: sound on, tab absent,
    // factories empty. Leftovers from another test would otherwise satisfy the checks.
    zol::Audio::enableSound(true);
    zol::MenuTabs::instance().remove(zol::MenuUILayer::TAB_JIANGHU);
    zol::GameContext::panelFactories = {};

    zol::ResourceManager tables;
    AppDelegate app(tables);
    ASSERT_TRUE(app.launch());
    EXPECT_TRUE(zol::MenuTabs::instance().has(zol::MenuUILayer::TAB_JIANGHU));
    EXPECT_TRUE(zol::GameContext::panelFactories.dailyGift);
    EXPECT_TRUE(zol::GameContext::panelFactories.info);
    EXPECT_FALSE(zol::Audio::isSoundEnabled());

    // The save centre is closed while its folder still exists, since saves is destroyed at the end
    // of the test. The lines after it undo the process-wide changes for later tests.
    zol::DataCenter::instance().close();
    zol::MenuTabs::instance().remove(zol::MenuUILayer::TAB_JIANGHU);
    zol::GameContext::panelFactories = {};
    zol::Audio::enableSound(true);
}
