/*
 * Checks how the observer reacts to events sent through dispatchEventUI. A written hero level must
 * load the level-up sound, which is how the test detects it, while the other data types tried must
 * not. The end of a guide must take the popup off its parent and clear the global pointer at once,
 * but the popup object lives on until ActionCaster runs its delayed work.
 */
#include <gtest/gtest.h>

#include "ScopedAssetRoot.h"
#include "app/ActionCaster.h"
#include "app/AssetSearchPaths.h"
#include "app/GameContext.h"
#include "app/UIObserver.h"
#include "engine/AudioEngine.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Node.h"
#include "engine/RefPtr.h"

namespace {

using zol::EventUI;

class UIObserverTest : public ::testing::Test {
protected:
    void SetUp() override { zol::UIObserver::instance().init(); }
    void TearDown() override {
        engine::Director::getInstance()->reset();
        engine::AutoreleasePool::instance().clear();
        engine::AudioEngine::end();
    }
};

TEST_F(UIObserverTest, AHeroLevelWrittenPlaysTheLevelUpSoundAndOtherDataChangesNothing) {
    const std::string assets = test_support::builtAssetDir("sound/ui/levelup.ogg");
    if (assets.empty()) GTEST_SKIP() << "no built sounds";
    test_support::ScopedAssetRoot root(assets, zol::assetSearchPaths());
    // Resolved only after the asset root is in place, since the engine is asked by full path.
    const std::string levelup = engine::FileUtils::getInstance()->fullPathForFilename("levelup.ogg");

    for (int type : {EventUI::DATA_LEVEL_RECORD, EventUI::DATA_ACHIEVE, EventUI::DATA_SUIT, EventUI::DATA_CASH}) {
        zol::UIObserver::instance().dispatchEventUI(EventUI::EVENT_DATA, type, -1);
    }
    EXPECT_FALSE(engine::AudioEngine::instance().isEffectLoaded(levelup));
    zol::UIObserver::instance().dispatchEventUI(EventUI::EVENT_DATA, EventUI::DATA_HERO_LEVEL, -1);
    EXPECT_TRUE(engine::AudioEngine::instance().isEffectLoaded(levelup));
}

TEST_F(UIObserverTest, TheEndOfAGuideClosesThePopupWhichLivesToTheFramesEnd) {
    engine::RefPtr<engine::Node> scene(engine::Node::create());
    bool destroyed = false;
    struct Watched : engine::Node {
        bool* flag = nullptr;
        ~Watched() override { *flag = true; }
    };
    auto* popup = new Watched();
    popup->flag = &destroyed;
    popup->autorelease();
    scene->addChild(popup);
    zol::GameContext::popupLayer_ = popup;
    // The pool gives up the reference from new, so the scene is now the popup's only owner. Taking
    // it off the scene would destroy it on the spot unless the observer keeps it alive.
    engine::AutoreleasePool::instance().clear();

    zol::UIObserver::instance().dispatchEventUI(EventUI::EVENT_FLOW, -1, EventUI::FLOW_GUIDE_END);
    EXPECT_EQ(zol::GameContext::popupLayer_, nullptr);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_FALSE(destroyed);
    // Running the delayed work by hand plays the part of the frame's end and lets go of the last
    // reference.
    zol::ActionCaster::instance().performDelay();
    EXPECT_TRUE(destroyed);
}

}  // namespace
