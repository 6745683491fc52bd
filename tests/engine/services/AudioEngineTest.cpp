/*
 * Checks the audio engine by playing real sound files and measuring the mixed output, next to the
 * states and handles the engine reports. A tap on the mixer's post-mix hook collects samples, and
 * an analysis step turns them into loudness per side, pitch and audible length for comparison with
 * expected values. The fixture gives each of its tests an open engine with both volumes at full
 * and ends the engine afterwards. Taps are locals of the test bodies, so they unhook before that
 * end. The last test does without the fixture, because it needs the engine to start on a driver
 * that does not exist.
 */
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "TempDir.h"
#include "engine/AudioEngine.h"

using engine::AudioEngine;
using State = AudioEngine::EffectState;

namespace {

// Expected frequencies and durations in the tests are worked out from this tone, so another file
// here means new numbers there.
const std::string kTone = std::string(ZOL_AUDIO_TEST_DATA) + "/tone440.ogg";  // 0.4 s, 440 Hz
const std::string kMusic = std::string(ZOL_AUDIO_TEST_DATA) + "/music.ogg";   // 0.6 s
constexpr double kToneSeconds = 0.4;

void sleepSeconds(double s) {
    std::this_thread::sleep_for(std::chrono::duration<double>(s));
}

// Records what the mixer sends to the (dummy) device, after every effect and the music are mixed.
// Waits are counted in mixed frames rather than wall time, so a slow machine only makes them longer.
class OutputTap {
public:
    // SDL_mixer has a single post-mix hook, so a second tap alive at the same time would replace
    // the first. The hook keeps the raw pointer, so the object has to stay where it is.
    OutputTap() { Mix_SetPostMix(&OutputTap::callback, this); }
    // Unhooks before the members are destroyed; otherwise the audio thread could still append to a
    // vector that is gone.
    ~OutputTap() { Mix_SetPostMix(nullptr, nullptr); }

    // Drops what was collected so far, then polls until enough new samples have come in, so only
    // sound mixed after the call is measured. The result can be a little longer than asked,
    // because the callback appends whole buffers, and shorter if ten seconds pass first.
    std::vector<int16_t> record(double seconds) {
        {
            std::lock_guard<std::mutex> lock(_mutex);
            _samples.clear();
        }
        // The factor 2 is for interleaved stereo: at a rate of 44100, for example, 0.75 s is 33075
        // frames or 66150 samples.
        const auto wanted = static_cast<size_t>(seconds * AudioEngine::OUTPUT_RATE) * 2;
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (;;) {
            {
                // Held for the check and the copy but released before the sleep, since the mixer
                // callback waits on the same mutex.
                std::lock_guard<std::mutex> lock(_mutex);
                if (_samples.size() >= wanted || std::chrono::steady_clock::now() > giveUp) return _samples;
            }
            sleepSeconds(0.005);
        }
    }
    // The samples are thrown away: this lets sound mixed before a change pass, so that the next
    // recording shows only its effect.
    void wait(double seconds) { record(seconds); }

private:
    // Runs on the audio thread with a length in bytes. The samples are taken as signed 16-bit
    // values, so the device has to be opened in that format.
    static void callback(void* self, Uint8* stream, int len) {
        auto* tap = static_cast<OutputTap*>(self);
        std::lock_guard<std::mutex> lock(tap->_mutex);
        const size_t count = static_cast<size_t>(len) / sizeof(int16_t);
        const size_t at = tap->_samples.size();
        tap->_samples.resize(at + count);
        std::memcpy(tap->_samples.data() + at, stream, count * sizeof(int16_t));
    }

    std::mutex _mutex;
    std::vector<int16_t> _samples;
};

// All fields stay zero when nothing audible was recorded, which is why the tests can compare
// soundingSeconds with exactly 0 to prove silence.
struct Analysis {
    double rmsLeft = 0, rmsRight = 0;
    double frequency = 0;        // from rising zero crossings of the left (or louder) channel
    double soundingSeconds = 0;  // span from the first to the last clearly audible frame
};

// A frame counts as audible when either side passes 1500 on the 16-bit scale, and the first and
// last such frames bound the sound. The squares are summed over the whole recording but divided by
// that span, so silence before and after the tone does not lower the RMS.
Analysis analyse(const std::vector<int16_t>& stereo) {
    Analysis a;
    const size_t frames = stereo.size() / 2;
    double sumL = 0, sumR = 0;
    // Starting `first` past the end lets std::min work from the first loud frame on, and leaves
    // first >= frames as the sign that there was none.
    size_t first = frames, last = 0;
    for (size_t i = 0; i < frames; ++i) {
        const double l = stereo[2 * i], r = stereo[2 * i + 1];
        sumL += l * l;
        sumR += r * r;
        if (std::abs(l) > 1500 || std::abs(r) > 1500) {
            first = std::min(first, i);
            last = i;
        }
    }
    if (first >= frames) return a;
    const size_t span = last - first + 1;
    a.rmsLeft = std::sqrt(sumL / static_cast<double>(span));
    a.rmsRight = std::sqrt(sumR / static_cast<double>(span));
    a.soundingSeconds = static_cast<double>(span) / AudioEngine::OUTPUT_RATE;
    // A hard-panned tone leaves one side silent, with no crossings to count, so the louder side is
    // used.
    const size_t channel = a.rmsLeft >= a.rmsRight ? 0 : 1;
    // One rise from negative to non-negative is one cycle: a 440 Hz tone sounding for 0.4 s gives
    // about 176 crossings, and 176 / 0.4 is 440 again.
    int crossings = 0;
    for (size_t i = first + 1; i <= last; ++i)
        if (stereo[2 * (i - 1) + channel] < 0 && stereo[2 * i + channel] >= 0) ++crossings;
    a.frequency = crossings / a.soundingSeconds;
    return a;
}

class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        audio = &AudioEngine::instance();
        // A failed assertion here keeps the test body from running, so the bodies can take an open
        // device for granted.
        ASSERT_TRUE(audio->isAvailable()) << "the dummy audio driver should open";
        audio->setEffectsVolume(1.0f);
        audio->setBackgroundMusicVolume(1.0f);
    }
    // The next test has to start with nothing loaded; PreloadAndUnloadEffects expects this of
    // kTone in its first line.
    void TearDown() override { AudioEngine::end(); }

    AudioEngine* audio = nullptr;
};

TEST_F(AudioEngineTest, PitchPanAndGainShapeWhatIsHeard) {
    OutputTap tap;
    const struct {
        const char* what;
        float pitch, pan, gain;
        // Pitch changes speed and frequency together: 2.0 turns 440 Hz for 0.4 s into 880 Hz for
        // 0.2 s. Level is relative to the first case, and stays 1.0 for hard panning because the
        // side that is kept must not get quieter.
        double frequency, seconds, leftShare, level;  // leftShare: left RMS / (left + right)
    } cases[] = {
        {"as recorded", 1.0f, 0.0f, 1.0f, 440, kToneSeconds, 0.5, 1.0},
        {"octave up", 2.0f, 0.0f, 1.0f, 880, kToneSeconds / 2, 0.5, 1.0},
        {"octave down", 0.5f, 0.0f, 1.0f, 220, kToneSeconds * 2, 0.5, 1.0},
        {"left only", 1.0f, -1.0f, 1.0f, 440, kToneSeconds, 1.0, 1.0},
        {"right only", 1.0f, 1.0f, 1.0f, 440, kToneSeconds, 0.0, 1.0},
        {"half gain", 1.0f, 0.0f, 0.5f, 440, kToneSeconds, 0.5, 0.5},
    };
    double reference = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(audio->playEffect(kTone, false, c.pitch, c.pan, c.gain), 0u);
        // The whole sound has to fall inside the recording or its length would measure short, so
        // 0.35 s is added for the delay before it starts and for its end.
        const Analysis a = analyse(tap.record(c.seconds + 0.35));
        const double louder = std::max(a.rmsLeft, a.rmsRight);
        ASSERT_GT(louder, 0.0);
        // The first case sets the reference for all later levels, so the unchanged tone must stay
        // first in the table.
        if (reference == 0) reference = louder;
        EXPECT_NEAR(a.frequency, c.frequency, c.frequency * 0.05);
        // The tolerance is a fixed part plus 5 percent: 0.07 s for the 0.2 s sound, 0.08 s for 0.4
        // s and 0.10 s for 0.8 s.
        EXPECT_NEAR(a.soundingSeconds, c.seconds, 0.06 + c.seconds * 0.05);
        EXPECT_NEAR(a.rmsLeft / (a.rmsLeft + a.rmsRight), c.leftShare, 0.05);
        EXPECT_NEAR(louder / reference, c.level, 0.08);
        tap.wait(0.05);
    }
    // The effects volume scales playing sounds too.
    const unsigned handle = audio->playEffect(kTone, true);
    ASSERT_NE(handle, 0u);
    audio->setEffectsVolume(0.0f);
    EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 0.0f);
    // Buffers mixed at the old volume have to pass first, or they would be measured as sound.
    tap.wait(0.1);
    EXPECT_EQ(analyse(tap.record(0.3)).soundingSeconds, 0.0);
    // Volume zero mutes without stopping, so the looped effect is still there to be heard when the
    // volume comes back.
    EXPECT_EQ(audio->getEffectState(handle), State::PLAYING);
    audio->setEffectsVolume(1.0f);
    tap.wait(0.1);
    EXPECT_GT(analyse(tap.record(0.3)).soundingSeconds, 0.2);
}

TEST_F(AudioEngineTest, EffectHandlesFollowPauseResumeStopAndEnd) {
    OutputTap tap;
    const unsigned once = audio->playEffect(kTone);
    const unsigned looped = audio->playEffect(kTone, true);
    ASSERT_NE(once, 0u);
    ASSERT_NE(looped, 0u);
    EXPECT_NE(once, looped);
    EXPECT_EQ(audio->getEffectState(once), State::PLAYING);

    audio->pauseEffect(looped);
    EXPECT_EQ(audio->getEffectState(looped), State::PAUSED);
    EXPECT_EQ(audio->getEffectState(once), State::PLAYING);
    audio->resumeEffect(looped);
    EXPECT_EQ(audio->getEffectState(looped), State::PLAYING);

    // 0.4 s times 2.5 is 1.0 s: well past the end of the single play, while the looped one has
    // started over twice.
    tap.wait(kToneSeconds * 2.5);
    EXPECT_EQ(audio->getEffectState(once), State::STOPPED);  // ran to its end
    EXPECT_EQ(audio->getEffectState(looped), State::PLAYING);

    audio->pauseAllEffects();
    EXPECT_EQ(audio->getEffectState(looped), State::PAUSED);
    audio->resumeAllEffects();
    EXPECT_EQ(audio->getEffectState(looped), State::PLAYING);
    audio->stopEffect(looped);
    EXPECT_EQ(audio->getEffectState(looped), State::STOPPED);

    // A stale handle never reaches the sound that now uses its channel.
    const unsigned fresh = audio->playEffect(kTone, true);
    ASSERT_NE(fresh, 0u);
    audio->stopEffect(looped);
    audio->pauseEffect(once);
    EXPECT_EQ(audio->getEffectState(fresh), State::PLAYING);
    // 0 is what playEffect returns when nothing plays, so callers may pass it on without checking.
    audio->stopEffect(0);

    std::vector<unsigned> handles;
    for (int i = 0; i < 5; ++i) handles.push_back(audio->playEffect(kTone, true));
    audio->stopAllEffects();
    for (unsigned h : handles) {
        EXPECT_NE(h, 0u);
        EXPECT_EQ(audio->getEffectState(h), State::STOPPED);
    }
    EXPECT_EQ(audio->getEffectState(fresh), State::STOPPED);

    // With every channel busy a new effect is dropped, not played over another.
    handles.clear();
    // This relies on stopAllEffects having freed every channel just before; one still in use would
    // make the last of these plays fail.
    for (int i = 0; i < AudioEngine::CHANNELS; ++i) handles.push_back(audio->playEffect(kTone, true));
    for (unsigned h : handles) EXPECT_EQ(audio->getEffectState(h), State::PLAYING);
    EXPECT_EQ(audio->playEffect(kTone), 0u);
    audio->stopEffect(handles[3]);
    EXPECT_NE(audio->playEffect(kTone), 0u);
    audio->stopAllEffects();
}

TEST_F(AudioEngineTest, MissingOrUndecodableFilesPlayNothing) {
    TempDir dir;
    const std::string garbage = dir.file("garbage.ogg");
    writeBytes(garbage, noiseBytes(4096, 2));
    for (const std::string& path : {dir.file("missing.ogg"), garbage, dir.path().string()}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(audio->playEffect(path), 0u);
        EXPECT_FALSE(audio->preloadEffect(path));
        EXPECT_FALSE(audio->isEffectLoaded(path));
        EXPECT_FALSE(audio->preloadBackgroundMusic(path));
        audio->playBackgroundMusic(path, true);
        EXPECT_FALSE(audio->isBackgroundMusicPlaying());
        EXPECT_FALSE(audio->willPlayBackgroundMusic());
    }
}

TEST_F(AudioEngineTest, PreloadAndUnloadEffects) {
    EXPECT_FALSE(audio->isEffectLoaded(kTone));
    EXPECT_TRUE(audio->preloadEffect(kTone));
    EXPECT_TRUE(audio->isEffectLoaded(kTone));
    const unsigned plain = audio->playEffect(kTone, true);
    const unsigned pitched = audio->playEffect(kTone, true, 1.5f);
    ASSERT_NE(plain, 0u);
    ASSERT_NE(pitched, 0u);
    // Unloading goes by path, so it has to stop every sound started from that file, whatever pitch
    // it was started with.
    audio->unloadEffect(kTone);
    EXPECT_FALSE(audio->isEffectLoaded(kTone));
    EXPECT_EQ(audio->getEffectState(plain), State::STOPPED);
    EXPECT_EQ(audio->getEffectState(pitched), State::STOPPED);
    audio->unloadEffect(kTone);               // twice is harmless
    EXPECT_NE(audio->playEffect(kTone), 0u);  // loads again on demand
    EXPECT_TRUE(audio->isEffectLoaded(kTone));
}

TEST_F(AudioEngineTest, OutOfRangeArgumentsAreClamped) {
    OutputTap tap;
    // Pitch 100 must be heard at MAX_PITCH and pan -7 as fully left. The gain of 3 is only passed
    // in; its level is not compared with anything here.
    ASSERT_NE(audio->playEffect(kTone, false, 100.0f, -7.0f, 3.0f), 0u);
    const Analysis a = analyse(tap.record(kToneSeconds / AudioEngine::MAX_PITCH + 0.3));
    EXPECT_NEAR(a.frequency, 440 * AudioEngine::MAX_PITCH, 440 * AudioEngine::MAX_PITCH * 0.05);
    EXPECT_LT(a.rmsRight, a.rmsLeft * 0.02);
    // NaN compares false with any bound, so a clamp written with plain comparisons can let it
    // through. Only a valid handle is asked for, not a particular sound.
    EXPECT_NE(audio->playEffect(kTone, false, std::nanf(""), std::nanf(""), std::nanf("")), 0u);
    audio->setEffectsVolume(2.0f);
    EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 1.0f);
    audio->setBackgroundMusicVolume(-1.0f);
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0.0f);
}

TEST_F(AudioEngineTest, MusicPlaysPausesStopsAndRewinds) {
    OutputTap tap;
    EXPECT_FALSE(audio->willPlayBackgroundMusic());
    ASSERT_TRUE(audio->preloadBackgroundMusic(kMusic));
    EXPECT_TRUE(audio->willPlayBackgroundMusic());
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());

    audio->playBackgroundMusic(kMusic, true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    tap.wait(0.1);
    EXPECT_GT(analyse(tap.record(0.3)).soundingSeconds, 0.2);

    audio->pauseBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    tap.wait(0.1);
    EXPECT_EQ(analyse(tap.record(0.2)).soundingSeconds, 0.0);
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());

    tap.wait(1.0);  // longer than the music: the loop keeps it going
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());

    audio->setBackgroundMusicVolume(0.0f);
    tap.wait(0.1);
    EXPECT_EQ(analyse(tap.record(0.2)).soundingSeconds, 0.0);
    audio->setBackgroundMusicVolume(1.0f);

    // The argument decides whether the loaded music is released: false keeps it, so it can be
    // rewound, and true drops it.
    audio->stopBackgroundMusic(false);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_TRUE(audio->willPlayBackgroundMusic());  // data kept
    audio->rewindBackgroundMusic();                 // a stopped music starts over
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());

    audio->stopBackgroundMusic(true);
    EXPECT_FALSE(audio->willPlayBackgroundMusic());
    audio->rewindBackgroundMusic();  // nothing loaded: nothing to rewind
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());

    audio->playBackgroundMusic(kMusic, false);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    tap.wait(1.0);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());  // played once and ended
    EXPECT_TRUE(audio->willPlayBackgroundMusic());

    audio->pauseBackgroundMusic();
    audio->playBackgroundMusic(kMusic, true);  // a new play is not held by an old pause
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
}

TEST(AudioEngineWithoutDevice, EveryCallIsAHarmlessNoOp) {
    // The driver is chosen when the device is opened, so an engine still running would keep its
    // working driver and ignore the variable set below.
    AudioEngine::end();
    const char* previous = std::getenv("SDL_AUDIODRIVER");
    // Copied because setenv may invalidate the pointer that getenv returned.
    const std::string saved = previous ? previous : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    AudioEngine& audio = AudioEngine::instance();
    EXPECT_FALSE(audio.isAvailable());
    EXPECT_EQ(audio.playEffect(kTone), 0u);
    EXPECT_FALSE(audio.preloadEffect(kTone));
    EXPECT_FALSE(audio.preloadBackgroundMusic(kMusic));
    audio.playBackgroundMusic(kMusic, true);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_FALSE(audio.willPlayBackgroundMusic());
    audio.pauseAllEffects();
    audio.resumeAllEffects();
    audio.stopAllEffects();
    audio.rewindBackgroundMusic();
    // The volume is remembered even with no device to apply it to.
    audio.setEffectsVolume(0.5f);
    EXPECT_FLOAT_EQ(audio.getEffectsVolume(), 0.5f);
    // Ended before the variable is put back, so the next instance opens with the usual driver
    // instead of reusing this silent one.
    AudioEngine::end();
    if (previous)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
