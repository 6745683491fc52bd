#pragma once

#include <string>

namespace zol {

// The game's only way to sound: names come without extension and are found through the search
// paths; the developer option that disables sound silences every call (plays give handle 0); the
// player's switch works through the music and effect volumes, so sounds keep running silently.
// A name without a file plays nothing, with one log line from the lookup.
class Audio {
public:
    static constexpr const char* EXTENSION = ".ogg";

    static void preloadBackgroundMusic(const std::string& name);
    static void playBackgroundMusic(const std::string& name, bool loop);
    static void stopBackgroundMusic(bool releaseData);
    static void pauseBackgroundMusic();
    static void resumeBackgroundMusic();
    static void rewindBackgroundMusic();
    static bool willPlayBackgroundMusic();
    static bool isBackgroundMusicPlaying();
    static float getBackgroundMusicVolume();
    static void setBackgroundMusicVolume(float volume);
    static float getEffectsVolume();
    static void setEffectsVolume(float volume);

    static unsigned playEffect(const std::string& name, bool loop = false, float pitch = 1.f, float pan = 0.f,
                               float gain = 1.f);
    static void pauseEffect(unsigned handle);
    static void resumeEffect(unsigned handle);
    static void stopEffect(unsigned handle);
    static void pauseAllEffects();
    static void resumeAllEffects();
    static void stopAllEffects();
    static void preloadEffect(const std::string& name);
    static void unloadEffect(const std::string& name);
    // The effects every battle uses, once per process.
    static void preloadCommonEffect();

    // The player's (or the system's) sound switch: both volumes to 1 or 0. The switch is recorded
    // even when the developer option silences sound.
    static void enableSound(bool on);
    static bool isSoundEnabled() { return s_isSoundEnabled; }
    static bool isPreLoaded() { return s_isPreLoaded; }

    static std::string getPlatformSound(const std::string& name) { return name + EXTENSION; }

    static const char* getRandomSwingSound();
    static const char* getRandomHeroVoice();
    static const char* getRandomHeroHeavyVoice();
    static const char* getHitSound();

private:
    static bool silenced();
    static std::string pathOf(const std::string& name);

    static bool s_isSoundEnabled;
    static bool s_isPreLoaded;
};

}  // namespace zol
