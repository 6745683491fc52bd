/*
 * Checks sound loading, the sound switch and the random sound pools. The fixture points file
 * lookup at the built sounds, puts the options back to their defaults before and after a test and
 * ends the audio engine afterwards. Its tests act through the static Audio calls and then ask the
 * engine singleton what was really loaded or how loud it is. The pool test only draws names, needs
 * no assets and so stays outside the fixture.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "ScopedAssetRoot.h"
#include "app/Audio.h"
#include "data/Option.h"
#include "engine/AudioEngine.h"
#include "engine/FileUtils.h"

namespace {

using zol::Audio;

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        _root = test_support::builtAssetDir("sound/common/hit1.ogg");
        // The skip returns from SetUp, so _assets stays null and the test body does not run.
        // TearDown still runs and must work without the asset root.
        if (_root.empty()) GTEST_SKIP() << "no built sounds";
        _assets = std::make_unique<test_support::ScopedAssetRoot>(
            _root, std::vector<std::string>{"sound", "sound/common", "sound/ui"});
        zol::option::setDefaults();
    }
    void TearDown() override {
        zol::option::setDefaults();
        engine::AudioEngine::end();
    }
    // The engine is asked by full path, so the relative name is first resolved through the search
    // paths that SetUp installed.
    static bool loaded(const std::string& relative) {
        return engine::AudioEngine::instance().isEffectLoaded(
            engine::FileUtils::getInstance()->fullPathForFilename(relative));
    }

    std::string _root;
    std::unique_ptr<test_support::ScopedAssetRoot> _assets;
};

TEST_F(AudioTest, NamesGetTheirExtensionAndAreFoundThroughTheSearchPaths) {
    EXPECT_EQ(Audio::getPlatformSound("hit1"), "hit1.ogg");
    Audio::preloadEffect("hit1");
    EXPECT_TRUE(loaded("hit1.ogg"));
    EXPECT_NE(Audio::playEffect("confirm"), 0u);
    EXPECT_TRUE(loaded("confirm.ogg"));
}

// One test: the once-per-process preload is process state.
TEST_F(AudioTest, TheDeveloperOptionSilencesEverythingAndCommonEffectsLoadOnce) {
    zol::option::disableSound = 1;
    EXPECT_EQ(Audio::playEffect("hit1"), 0u);
    // A preload that is silenced by the option must not mark itself as done, or the call after the
    // option is cleared would load nothing.
    Audio::preloadCommonEffect();
    EXPECT_FALSE(Audio::isPreLoaded());
    EXPECT_FALSE(loaded("slash.ogg"));
    Audio::enableSound(false);
    EXPECT_FALSE(Audio::isSoundEnabled());
    EXPECT_FLOAT_EQ(engine::AudioEngine::instance().getEffectsVolume(), 1.f);  // volumes untouched

    zol::option::disableSound = 0;
    Audio::preloadCommonEffect();
    EXPECT_TRUE(Audio::isPreLoaded());
    for (const char* name : {"slash", "swing8", "swingVL4", "jiangshi_hit", "hit4", "fall", "role_levelup"}) {
        EXPECT_TRUE(loaded(std::string(name) + ".ogg")) << name;
    }
    // Dropping one effect makes a repeated preload visible: if the next call loaded again, slash
    // would be back.
    Audio::unloadEffect("slash");
    Audio::preloadCommonEffect();  // before the next battle: nothing again
    EXPECT_FALSE(loaded("slash.ogg"));
}

TEST_F(AudioTest, TheSoundSwitchWorksThroughBothVolumes) {
    Audio::enableSound(false);
    EXPECT_FALSE(Audio::isSoundEnabled());
    EXPECT_FLOAT_EQ(Audio::getBackgroundMusicVolume(), 0.f);
    EXPECT_FLOAT_EQ(Audio::getEffectsVolume(), 0.f);
    Audio::enableSound(true);
    EXPECT_TRUE(Audio::isSoundEnabled());
    EXPECT_FLOAT_EQ(Audio::getBackgroundMusicVolume(), 1.f);
    EXPECT_FLOAT_EQ(Audio::getEffectsVolume(), 1.f);
}

TEST(AudioPoolTest, RandomPoolsDrawEveryMemberAndNothingElse) {
    srand48(7);
    const std::pair<const char* (*)(), std::set<std::string>> pools[] = {
        {&Audio::getRandomSwingSound, {"swing1", "swing2", "swing3", "swing4", "swing5", "swing6", "swing7", "swing8"}},
        {&Audio::getRandomHeroVoice, {"swingVL1", "swingVL2", "swingVL3", "swingVL4"}},
        {&Audio::getRandomHeroHeavyVoice, {"swingVH5", "swingVH6", "swingVH7"}},
        {&Audio::getHitSound, {"hit1", "hit2", "hit3", "hit4"}},
    };
    for (const auto& [draw, pool] : pools) {
        std::set<std::string> seen;
        // The largest pool has 8 names. With even draws, the chance that 400 draws miss one given
        // name is (7/8)^400, below 1e-23. Comparing whole sets catches a missing name as well as a
        // stray one.
        for (int i = 0; i < 400; ++i) seen.insert(draw());
        EXPECT_EQ(seen, pool);
    }
}

}  // namespace
