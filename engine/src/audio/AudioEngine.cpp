/*
 * Plays one music track and many short effects through SDL_mixer, behind a single instance made on
 * first use. An effect goes from its path to a cached chunk, through a resampled copy when its
 * pitch isn't 1, to a free mixer channel, and the caller gets a number that later calls turn back
 * into that channel. Slot index and channel number are the same throughout. If the device can't be
 * opened the object still exists, and its calls do nothing or report failure. Cached samples must
 * outlive the channels that play them, which sets the order in teardown and unloading.
 */
#include "engine/AudioEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/Log.h"

namespace engine {

namespace {

std::unique_ptr<AudioEngine>& holder() {
    static std::unique_ptr<AudioEngine> engine;
    return engine;
}

int mixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

void AudioEngine::ChunkDeleter::operator()(Mix_Chunk* chunk) const {
    Mix_FreeChunk(chunk);
}

AudioEngine& AudioEngine::instance() {
    auto& engine = holder();
    // After end() the next call builds a new engine with empty caches.
    if (!engine) engine.reset(new AudioEngine());
    return *engine;
}

void AudioEngine::end() {
    holder().reset();
}

AudioEngine::AudioEngine() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("audio: no audio subsystem: %s", SDL_GetError());
        return;
    }
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) log("audio: no Ogg Vorbis decoder: %s", Mix_GetError());
    // A fixed output format: the mixer converts every sound to it, which the pitch resampler relies on.
    if (Mix_OpenAudioDevice(OUTPUT_RATE, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
        // Undo the earlier steps here, because the destructor returns at once when _open is false.
        log("audio: cannot open the audio device: %s", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    _open = true;
    _slots.resize(static_cast<size_t>(Mix_AllocateChannels(CHANNELS)));
    Mix_VolumeMusic(mixVolume(_musicVolume));
}

AudioEngine::~AudioEngine() {
    if (!_open) return;
    // Silence every channel before the caches go, as a playing channel reads straight from the
    // chunk's samples.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    _pitched.clear();
    _effects.clear();
    freeMusic();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Music.

bool AudioEngine::preloadBackgroundMusic(const std::string& path) {
    if (!_open) return false;
    if (_music && _musicPath == path) return true;
    // The new track is loaded before the old one is freed, so a failed load leaves the current
    // music in place.
    Mix_Music* music = Mix_LoadMUS(path.c_str());
    if (!music) {
        log("audio: cannot load music '%s': %s", path.c_str(), Mix_GetError());
        return false;
    }
    freeMusic();
    _music = music;
    _musicPath = path;
    return true;
}

void AudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    if (!preloadBackgroundMusic(path)) return;
    _musicLoop = loop;
    if (Mix_PlayMusic(_music, loop ? -1 : 0) != 0) {
        log("audio: cannot play music '%s': %s", path.c_str(), Mix_GetError());
        return;
    }
    Mix_ResumeMusic();  // a pause from before this play must not carry over
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
    if (!_open) return;
    Mix_HaltMusic();
    if (releaseData) freeMusic();
}

void AudioEngine::pauseBackgroundMusic() {
    if (_open) Mix_PauseMusic();
}

void AudioEngine::resumeBackgroundMusic() {
    if (_open) Mix_ResumeMusic();
}

void AudioEngine::rewindBackgroundMusic() {
    if (!_open || !_music) return;
    // Mix_PlayingMusic also holds for paused music. Once the music has ended it's played anew;
    // preloadBackgroundMusic returns early for the loaded path, so _musicPath isn't cleared while
    // it's being passed by reference.
    if (Mix_PlayingMusic()) {
        Mix_RewindMusic();
    } else {
        playBackgroundMusic(_musicPath, _musicLoop);
    }
}

bool AudioEngine::isBackgroundMusicPlaying() const {
    return _open && Mix_PlayingMusic() && !Mix_PausedMusic();
}

bool AudioEngine::willPlayBackgroundMusic() const {
    return _open && _music;
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    _musicVolume = std::clamp(volume, 0.0f, 1.0f);
    if (_open) Mix_VolumeMusic(mixVolume(_musicVolume));
}

void AudioEngine::freeMusic() {
    if (_music) Mix_FreeMusic(_music);
    _music = nullptr;
    _musicPath.clear();
}

// Effects.

Mix_Chunk* AudioEngine::loadEffect(const std::string& path) {
    if (!_open) return nullptr;
    auto found = _effects.find(path);
    if (found != _effects.end()) return found->second.get();
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        log("audio: cannot load effect '%s': %s", path.c_str(), Mix_GetError());
        return nullptr;
    }
    _effects.emplace(path, ChunkPtr(chunk));
    return chunk;
}

bool AudioEngine::preloadEffect(const std::string& path) {
    return loadEffect(path) != nullptr;
}

// Linear-interpolation resampling of the converted samples: playing them back at the output rate
// gives the pitch shift (and the matching change of speed) of a tape played faster.
Mix_Chunk* AudioEngine::pitchedEffect(const std::string& path, Mix_Chunk* original, int pitchHundredths) {
    // Whole hundredths make an exact map key, so 1.501 and 1.499 share one resampled copy.
    const auto key = std::make_pair(path, pitchHundredths);
    auto found = _pitched.find(key);
    if (found != _pitched.end()) return found->second.chunk.get();

    const size_t channels = 2;
    const size_t frames = original->alen / (channels * sizeof(int16_t));
    if (frames == 0) return original;
    std::vector<int16_t> source(frames * channels);
    std::memcpy(source.data(), original->abuf, source.size() * sizeof(int16_t));

    const double step = pitchHundredths / 100.0;
    // At pitch 2.00 the step is 2 and 1000 frames shrink to 500; at 0.50 they grow to 2000.
    const size_t outFrames = std::max<size_t>(1, static_cast<size_t>(static_cast<double>(frames) / step));
    PitchedChunk pitched;
    std::vector<int16_t> samples(outFrames * channels);
    for (size_t j = 0; j < outFrames; ++j) {
        const double position = static_cast<double>(j) * step;
        const size_t i0 = std::min(static_cast<size_t>(position), frames - 1);
        // Past the last frame the neighbour is the last frame itself, so the read stays inside
        // source.
        const size_t i1 = std::min(i0 + 1, frames - 1);
        // With a step of 1.5, output frame 1 sits at 1.5 and takes half of frame 1 and half of
        // frame 2.
        const double frac = position - static_cast<double>(i0);
        for (size_t c = 0; c < channels; ++c) {
            const double a = source[i0 * channels + c];
            const double b = source[i1 * channels + c];
            samples[j * channels + c] = static_cast<int16_t>(std::lround(a + (b - a) * frac));
        }
    }
    // Mix_QuickLoad_RAW doesn't copy: the chunk points into this buffer, so both are kept in one
    // PitchedChunk. Moving it into the map leaves the vector's storage, and thus the pointer,
    // where it was.
    pitched.samples.resize(samples.size() * sizeof(int16_t));
    std::memcpy(pitched.samples.data(), samples.data(), pitched.samples.size());
    pitched.chunk.reset(
        Mix_QuickLoad_RAW(pitched.samples.data(), static_cast<Uint32>(pitched.samples.size())));
    if (!pitched.chunk) return original;
    Mix_Chunk* chunk = pitched.chunk.get();
    _pitched.emplace(key, std::move(pitched));
    return chunk;
}

// Returns a handle for the other effect calls, or 0 if nothing was started.
unsigned AudioEngine::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) {
    Mix_Chunk* chunk = loadEffect(path);
    if (!chunk) return 0;
    // clamp lets NaN through, so non-finite input is replaced first.
    if (!std::isfinite(pitch)) pitch = 1.0f;
    const int hundredths = static_cast<int>(std::lround(std::clamp(pitch, MIN_PITCH, MAX_PITCH) * 100.0f));
    if (hundredths != 100) chunk = pitchedEffect(path, chunk, hundredths);

    const int channel = Mix_GroupAvailable(-1);
    if (channel < 0 || static_cast<size_t>(channel) >= _slots.size()) return 0;  // every channel busy

    ChannelSlot& slot = _slots[static_cast<size_t>(channel)];
    slot.gain = std::isfinite(gain) ? std::clamp(gain, 0.0f, 1.0f) : 1.0f;
    applyChannelVolume(channel);
    const float p = std::isfinite(pan) ? std::clamp(pan, -1.0f, 1.0f) : 0.0f;
    // The near side stays at full level and the far side fades: pan 0.5 gives 128 left and 255
    // right.
    const auto left = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f - p)));
    const auto right = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f + p)));
    Mix_SetPanning(channel, left, right);
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        log("audio: cannot play effect '%s': %s", path.c_str(), Mix_GetError());
        slot.handle = 0;
        return 0;
    }
    // The counter skips 0 when it wraps, since 0 means no effect.
    if (_nextHandle == 0) _nextHandle = 1;
    slot.handle = _nextHandle++;
    return slot.handle;
}

int AudioEngine::channelOf(unsigned handle) const {
    if (!_open || handle == 0) return -1;
    for (size_t c = 0; c < _slots.size(); ++c) {
        // A slot keeps its handle after the sound ends, so the channel must be playing too. A new
        // effect on the channel overwrites the handle, and the old one stops matching.
        if (_slots[c].handle == handle) return Mix_Playing(static_cast<int>(c)) ? static_cast<int>(c) : -1;
    }
    return -1;
}

AudioEngine::EffectState AudioEngine::getEffectState(unsigned handle) const {
    const int channel = channelOf(handle);
    if (channel < 0) return EffectState::STOPPED;
    // A paused channel still counts as playing, which is why it gets past channelOf.
    return Mix_Paused(channel) ? EffectState::PAUSED : EffectState::PLAYING;
}

void AudioEngine::pauseEffect(unsigned handle) {
    const int channel = channelOf(handle);
    if (channel >= 0) Mix_Pause(channel);
}

void AudioEngine::resumeEffect(unsigned handle) {
    const int channel = channelOf(handle);
    if (channel >= 0) Mix_Resume(channel);
}

void AudioEngine::stopEffect(unsigned handle) {
    const int channel = channelOf(handle);
    if (channel >= 0) Mix_HaltChannel(channel);
}

void AudioEngine::pauseAllEffects() {
    if (_open) Mix_Pause(-1);
}

void AudioEngine::resumeAllEffects() {
    if (_open) Mix_Resume(-1);
}

void AudioEngine::stopAllEffects() {
    if (_open) Mix_HaltChannel(-1);
}

void AudioEngine::unloadEffect(const std::string& path) {
    auto found = _effects.find(path);
    if (found == _effects.end()) return;
    // Gather the sample and all its pitched copies, then halt the channels using them before any
    // of that memory is freed.
    std::vector<Mix_Chunk*> chunks{found->second.get()};
    for (auto& [key, pitched] : _pitched)
        if (key.first == path) chunks.push_back(pitched.chunk.get());
    for (size_t c = 0; c < _slots.size(); ++c) {
        const int channel = static_cast<int>(c);
        if (Mix_Playing(channel) &&
            std::find(chunks.begin(), chunks.end(), Mix_GetChunk(channel)) != chunks.end())
            Mix_HaltChannel(channel);
    }
    std::erase_if(_pitched, [&](const auto& entry) { return entry.first.first == path; });
    _effects.erase(found);
}

void AudioEngine::setEffectsVolume(float volume) {
    _effectsVolume = std::clamp(volume, 0.0f, 1.0f);
    // A channel's level is its own gain times this volume, so each one has to be set again.
    for (size_t c = 0; c < _slots.size(); ++c) applyChannelVolume(static_cast<int>(c));
}

void AudioEngine::applyChannelVolume(int channel) {
    if (_open) Mix_Volume(channel, mixVolume(_effectsVolume * _slots[static_cast<size_t>(channel)].gain));
}

}  // namespace engine
