/*
 * Turns short sound names into calls on the engine's audio. Each wrapper asks silenced() first and
 * only then resolves the name through pathOf and forwards the call, so with the developer option
 * set neither the file lookup nor the audio engine is reached, and queries answer false or 0. The
 * player's switch is separate state: it moves the volumes, and no play call tests it. The random
 * getters only return a name; playing it is up to the caller.
 */
#include "app/Audio.h"

#include <cstdlib>

#include "data/Option.h"
#include "engine/AudioEngine.h"
#include "engine/FileUtils.h"

namespace zol {

namespace {

engine::AudioEngine& audio() { return engine::AudioEngine::instance(); }

// Holds every name the four pools below can return, so a picked sound is among the preloaded ones;
// a name added to a pool belongs here too.
constexpr const char* COMMON_EFFECTS[] = {
    "slash",    "spin",     "stab",     "swing1",       "swing2",       "swing3",       "swing4",
    "swing5",   "swing6",   "swing7",   "swing8",       "swingVH5",     "swingVH6",     "swingVH7",
    "swingVL1", "swingVL2", "swingVL3", "swingVL4",     "jiangshi_atk", "jiangshi_die", "jiangshi_hit",
    "hit1",     "hit2",     "hit3",     "hit4",         "fall",         "role_levelup"};

constexpr const char* SWINGS[] = {"swing1", "swing2", "swing3", "swing4", "swing5", "swing6", "swing7", "swing8"};
constexpr const char* VOICES[] = {"swingVL1", "swingVL2", "swingVL3", "swingVL4"};
constexpr const char* HEAVY_VOICES[] = {"swingVH5", "swingVH6", "swingVH7"};
constexpr const char* HITS[] = {"hit1", "hit2", "hit3", "hit4"};

// N is deduced from the array, so a pool can grow without a change here. lrand48 gives no negative
// number, so the remainder is a valid index: a draw of 13 on the eight swings gives index 5,
// "swing6". The draw comes from the generator that AutoPlaySession seeds and is taken even when
// sound is silenced, so silencing does not shift later draws.
template <size_t N>
const char* pick(const char* const (&pool)[N]) {
    return pool[size_t(lrand48()) % N];
}

}  // namespace

bool Audio::s_isSoundEnabled = true;
bool Audio::s_isPreLoaded = false;

bool Audio::silenced() { return option::disableSound != 0; }

// The extension goes on before the lookup: "slash" is searched as "slash.ogg".
std::string Audio::pathOf(const std::string& name) {
    return engine::FileUtils::getInstance()->fullPathForFilename(getPlatformSound(name));
}

void Audio::preloadBackgroundMusic(const std::string& name) {
    if (!silenced()) audio().preloadBackgroundMusic(pathOf(name));
}

void Audio::playBackgroundMusic(const std::string& name, bool loop) {
    if (!silenced()) audio().playBackgroundMusic(pathOf(name), loop);
}

void Audio::stopBackgroundMusic(bool releaseData) {
    if (!silenced()) audio().stopBackgroundMusic(releaseData);
}

void Audio::pauseBackgroundMusic() {
    if (!silenced()) audio().pauseBackgroundMusic();
}

void Audio::resumeBackgroundMusic() {
    if (!silenced()) audio().resumeBackgroundMusic();
}

void Audio::rewindBackgroundMusic() {
    if (!silenced()) audio().rewindBackgroundMusic();
}

bool Audio::willPlayBackgroundMusic() { return !silenced() && audio().willPlayBackgroundMusic(); }

bool Audio::isBackgroundMusicPlaying() { return !silenced() && audio().isBackgroundMusicPlaying(); }

float Audio::getBackgroundMusicVolume() { return silenced() ? 0.f : audio().getBackgroundMusicVolume(); }

void Audio::setBackgroundMusicVolume(float volume) {
    if (!silenced()) audio().setBackgroundMusicVolume(volume);
}

float Audio::getEffectsVolume() { return silenced() ? 0.f : audio().getEffectsVolume(); }

void Audio::setEffectsVolume(float volume) {
    if (!silenced()) audio().setEffectsVolume(volume);
}

unsigned Audio::playEffect(const std::string& name, bool loop, float pitch, float pan, float gain) {
    return silenced() ? 0 : audio().playEffect(pathOf(name), loop, pitch, pan, gain);
}

void Audio::pauseEffect(unsigned handle) {
    if (!silenced()) audio().pauseEffect(handle);
}

void Audio::resumeEffect(unsigned handle) {
    if (!silenced()) audio().resumeEffect(handle);
}

void Audio::stopEffect(unsigned handle) {
    if (!silenced()) audio().stopEffect(handle);
}

void Audio::pauseAllEffects() {
    if (!silenced()) audio().pauseAllEffects();
}

void Audio::resumeAllEffects() {
    if (!silenced()) audio().resumeAllEffects();
}

void Audio::stopAllEffects() {
    if (!silenced()) audio().stopAllEffects();
}

void Audio::preloadEffect(const std::string& name) {
    if (!silenced()) audio().preloadEffect(pathOf(name));
}

void Audio::unloadEffect(const std::string& name) {
    if (!silenced()) audio().unloadEffect(pathOf(name));
}

void Audio::preloadCommonEffect() {
    // A silenced call returns without setting the flag, so a later call with the option off still
    // loads the effects.
    if (silenced() || s_isPreLoaded) return;
    for (const char* name : COMMON_EFFECTS) preloadEffect(name);
    s_isPreLoaded = true;
}

// Overwrites both volumes, so a level set earlier through the setters does not come back when the
// switch goes off and on.
void Audio::enableSound(bool on) {
    if (!silenced()) {
        const float volume = on ? 1.f : 0.f;
        audio().setBackgroundMusicVolume(volume);
        audio().setEffectsVolume(volume);
    }
    s_isSoundEnabled = on;
}

const char* Audio::getRandomSwingSound() { return pick(SWINGS); }
const char* Audio::getRandomHeroVoice() { return pick(VOICES); }
const char* Audio::getRandomHeroHeavyVoice() { return pick(HEAVY_VOICES); }
const char* Audio::getHitSound() { return pick(HITS); }

}  // namespace zol
