#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct _Mix_Music;
struct Mix_Chunk;

namespace engine {

// Background music (one stream) and short effects on mixer channels. Paths are full paths.
// Without an audio device every call is a harmless no-op: plays give handle 0, queries false.
class AudioEngine {
public:
    enum class EffectState { STOPPED, PLAYING, PAUSED };

    static constexpr int CHANNELS = 32;
    static constexpr int OUTPUT_RATE = 44100;
    // Pitches are clamped to this range and rounded to hundredths, so a sound has a bounded
    // number of resampled copies.
    static constexpr float MIN_PITCH = 0.25f;
    static constexpr float MAX_PITCH = 4.0f;

    // Opens the device on first use.
    static AudioEngine& instance();
    // Frees every sound and closes the device (call it before SDL_Quit); the next instance() opens
    // it again.
    static void end();

    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    bool isAvailable() const { return _open; }

    // Music.
    bool preloadBackgroundMusic(const std::string& path);
    void playBackgroundMusic(const std::string& path, bool loop);
    // Halts the music; releaseData also frees the decoded stream, so the next play loads again.
    void stopBackgroundMusic(bool releaseData);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    // Back to the start; a stopped music starts again with its last loop setting.
    void rewindBackgroundMusic();
    // Playing and not paused.
    bool isBackgroundMusicPlaying() const;
    // A music is loaded, so a play or resume would be heard at once without loading.
    bool willPlayBackgroundMusic() const;
    float getBackgroundMusicVolume() const { return _musicVolume; }
    void setBackgroundMusicVolume(float volume);

    // Effects. Pitch 1 plays as recorded, 2 an octave up (and twice as fast); pan -1 is the left
    // speaker only, 1 the right; gain (0..1) scales the effects volume. Returns 0 when nothing plays.
    unsigned playEffect(const std::string& path, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f);
    void pauseEffect(unsigned handle);
    void resumeEffect(unsigned handle);
    void stopEffect(unsigned handle);
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();
    EffectState getEffectState(unsigned handle) const;
    bool preloadEffect(const std::string& path);
    // Stops the effect wherever it plays and frees its data.
    void unloadEffect(const std::string& path);
    bool isEffectLoaded(const std::string& path) const { return _effects.count(path) != 0; }
    float getEffectsVolume() const { return _effectsVolume; }
    void setEffectsVolume(float volume);

private:
    AudioEngine();
    Mix_Chunk* loadEffect(const std::string& path);
    Mix_Chunk* pitchedEffect(const std::string& path, Mix_Chunk* original, int pitchHundredths);
    int channelOf(unsigned handle) const;
    void applyChannelVolume(int channel);
    void freeMusic();

    struct ChannelSlot {
        unsigned handle = 0;
        float gain = 1.0f;
    };
    struct ChunkDeleter {
        void operator()(Mix_Chunk* chunk) const;
    };
    using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkDeleter>;
    struct PitchedChunk {
        ChunkPtr chunk;
        std::vector<unsigned char> samples;
    };

    bool _open = false;
    _Mix_Music* _music = nullptr;
    std::string _musicPath;
    bool _musicLoop = false;
    float _musicVolume = 1.0f;
    float _effectsVolume = 1.0f;
    unsigned _nextHandle = 1;
    std::vector<ChannelSlot> _slots;
    std::map<std::string, ChunkPtr> _effects;
    std::map<std::pair<std::string, int>, PitchedChunk> _pitched;
};

}  // namespace engine
