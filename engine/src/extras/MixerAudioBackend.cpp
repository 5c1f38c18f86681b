#include "engine/AudioEngine.h"

#include "engine/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <map>

namespace engine {

namespace {

class MixerBackend final : public AudioBackend {
public:
    ~MixerBackend() override {
        if (!m_open) {
            return;
        }
        Mix_HaltMusic();
        Mix_HaltChannel(-1);
        for (auto& [path, music] : m_music) {
            Mix_FreeMusic(music);
        }
        for (auto& [path, chunk] : m_chunks) {
            Mix_FreeChunk(chunk);
        }
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool open() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            log("audio: SDL audio: %s", SDL_GetError());
            return false;
        }
        Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            log("audio: %s", Mix_GetError());
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        Mix_AllocateChannels(16);
        m_open = true;
        return true;
    }

    Mix_Music* music(const std::string& path) {
        if (path.empty()) {
            return nullptr;
        }
        auto it = m_music.find(path);
        if (it != m_music.end()) {
            return it->second;
        }
        Mix_Music* m = Mix_LoadMUS(path.c_str());
        if (!m) {
            log("audio: %s: %s", path.c_str(), Mix_GetError());
        }
        return m_music[path] = m;
    }

    Mix_Chunk* chunk(const std::string& path) {
        if (path.empty()) {
            return nullptr;
        }
        auto it = m_chunks.find(path);
        if (it != m_chunks.end()) {
            return it->second;
        }
        Mix_Chunk* c = Mix_LoadWAV(path.c_str());
        if (!c) {
            log("audio: %s: %s", path.c_str(), Mix_GetError());
        }
        return m_chunks[path] = c;
    }

    bool preloadMusic(const std::string& path) override { return music(path) != nullptr; }
    bool playMusic(const std::string& path, bool loop) override {
        Mix_HaltMusic();
        Mix_Music* m = music(path);
        return m && Mix_PlayMusic(m, loop ? -1 : 1) == 0;
    }
    void pauseMusic() override { Mix_PauseMusic(); }
    void resumeMusic() override { Mix_ResumeMusic(); }
    void stopMusic() override { Mix_HaltMusic(); }
    bool isMusicPlaying() const override { return Mix_PlayingMusic() && !Mix_PausedMusic(); }
    bool preloadEffect(const std::string& path) override { return chunk(path) != nullptr; }
    unsigned playEffect(const std::string& path, bool loop) override {
        Mix_Chunk* c = chunk(path);
        if (!c) {
            return 0;
        }
        int channel = Mix_PlayChannel(-1, c, loop ? -1 : 0);
        return channel < 0 ? 0 : unsigned(channel) + 1;
    }
    void pauseAllEffects() override { Mix_Pause(-1); }
    void resumeAllEffects() override { Mix_Resume(-1); }
    void stopAllEffects() override { Mix_HaltChannel(-1); }
    void setMuted(bool muted) override {
        // Channel volumes stay with their channels, so effects started while muted are silent too.
        Mix_Volume(-1, muted ? 0 : MIX_MAX_VOLUME);
        Mix_VolumeMusic(muted ? 0 : MIX_MAX_VOLUME);
    }

private:
    std::map<std::string, Mix_Music*> m_music;
    std::map<std::string, Mix_Chunk*> m_chunks;
    bool m_open = false;
};

} // namespace

std::unique_ptr<AudioBackend> createMixerAudioBackend() {
    auto backend = std::make_unique<MixerBackend>();
    if (!backend->open()) {
        return nullptr;
    }
    return backend;
}

} // namespace engine
