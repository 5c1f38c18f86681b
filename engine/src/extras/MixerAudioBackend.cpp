/*
 * Plays music and sound effects through SDL2_mixer, which is loaded at run time rather than
 * linked. The factory first looks for signs of an audio output, then loads the library and its
 * functions, then opens the device, and returns null at the first step that fails. The backend
 * calls the library through the loaded function table and keeps decoded music and effects by path
 * until it is destroyed. Those caches belong to the open device, so they are freed before it is
 * closed.
 */
#include "engine/AudioEngine.h"

#include "engine/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

namespace engine {

namespace {

// SDL2_mixer is opened when a window first asks for sound, not linked: with its codecs it
// brings some twenty libraries (a MIDI synthesiser and what that needs) that a headless run,
// and its start-up, would load for nothing.
struct MixerLibrary {
    // The types come from the SDL2_mixer header through decltype, which does not evaluate its
    // operand, so signatures match the header without a link dependency.
    decltype(&::Mix_Init) init = nullptr;
    decltype(&::Mix_Quit) quit = nullptr;
    decltype(&::Mix_OpenAudio) openAudio = nullptr;
    decltype(&::Mix_CloseAudio) closeAudio = nullptr;
    decltype(&::Mix_AllocateChannels) allocateChannels = nullptr;
    decltype(&::Mix_LoadMUS) loadMusic = nullptr;
    decltype(&::Mix_FreeMusic) freeMusic = nullptr;
    decltype(&::Mix_LoadWAV_RW) loadWavRW = nullptr;
    decltype(&::Mix_FreeChunk) freeChunk = nullptr;
    decltype(&::Mix_PlayMusic) playMusic = nullptr;
    decltype(&::Mix_HaltMusic) haltMusic = nullptr;
    decltype(&::Mix_PauseMusic) pauseMusic = nullptr;
    decltype(&::Mix_ResumeMusic) resumeMusic = nullptr;
    decltype(&::Mix_PlayingMusic) playingMusic = nullptr;
    decltype(&::Mix_PausedMusic) pausedMusic = nullptr;
    decltype(&::Mix_PlayChannelTimed) playChannelTimed = nullptr;
    decltype(&::Mix_HaltChannel) haltChannel = nullptr;
    decltype(&::Mix_Pause) pause = nullptr;
    decltype(&::Mix_Resume) resume = nullptr;
    decltype(&::Mix_Volume) volume = nullptr;
    decltype(&::Mix_VolumeMusic) volumeMusic = nullptr;
    bool loaded = false;

    template <typename F> bool find(void* lib, F& fn, const char* name) {
        // dlsym returns an untyped pointer; the cast gives it the type of the field it fills, so
        // the name passed must be that field's function.
        fn = reinterpret_cast<F>(dlsym(lib, name));
        return fn != nullptr;
    }

    // Null when the library or one of its functions is not there (said in the log).
    static const MixerLibrary* get() {
        // Built once, on the first call. A failed load is remembered as well, so later calls
        // return null without trying or logging again.
        static const MixerLibrary library = [] {
            MixerLibrary m;
            // The versioned name of a Linux install, else the bare one an APK carries.
            void* lib = dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
            if (!lib) {
                lib = dlopen("libSDL2_mixer.so", RTLD_NOW | RTLD_LOCAL);
            }
            if (!lib) {
                log("audio: SDL2_mixer does not load: %s", dlerror());
                return m;
            }
            // The chain stops at the first missing function and leaves the remaining pointers
            // null, which is why the table is handed out only when loaded is true.
            m.loaded = m.find(lib, m.init, "Mix_Init") && m.find(lib, m.quit, "Mix_Quit") &&
                       m.find(lib, m.openAudio, "Mix_OpenAudio") && m.find(lib, m.closeAudio, "Mix_CloseAudio") &&
                       m.find(lib, m.allocateChannels, "Mix_AllocateChannels") &&
                       m.find(lib, m.loadMusic, "Mix_LoadMUS") && m.find(lib, m.freeMusic, "Mix_FreeMusic") &&
                       m.find(lib, m.loadWavRW, "Mix_LoadWAV_RW") && m.find(lib, m.freeChunk, "Mix_FreeChunk") &&
                       m.find(lib, m.playMusic, "Mix_PlayMusic") && m.find(lib, m.haltMusic, "Mix_HaltMusic") &&
                       m.find(lib, m.pauseMusic, "Mix_PauseMusic") && m.find(lib, m.resumeMusic, "Mix_ResumeMusic") &&
                       m.find(lib, m.playingMusic, "Mix_PlayingMusic") &&
                       m.find(lib, m.pausedMusic, "Mix_PausedMusic") &&
                       m.find(lib, m.playChannelTimed, "Mix_PlayChannelTimed") &&
                       m.find(lib, m.haltChannel, "Mix_HaltChannel") && m.find(lib, m.pause, "Mix_Pause") &&
                       m.find(lib, m.resume, "Mix_Resume") && m.find(lib, m.volume, "Mix_Volume") &&
                       m.find(lib, m.volumeMusic, "Mix_VolumeMusic");
            if (!m.loaded) {
                log("audio: SDL2_mixer lacks a function it should have");
            }
            return m;
        }();
        return library.loaded ? &library : nullptr;
    }
};

// Whether SDL may find somewhere to play: a driver named by the user, a sound server's
// socket, or a sound device. Asking SDL itself costs about a tenth of a second where there
// is none, as shutting its audio down waits out the ALSA hot-plug thread's sleep.
bool audioOutputMayExist() {
    namespace fs = std::filesystem;
    std::error_code ec;
    auto env = [](const char* name) {
        const char* v = std::getenv(name);
        // An unset variable and an empty one both count as not given.
        return v && *v ? std::string(v) : std::string();
    };
    if (!env("SDL_AUDIODRIVER").empty() || !env("PULSE_SERVER").empty()) {
        return true;
    }
    std::vector<fs::path> places = {"/run/pulse/native", "/var/run/pulse/native", "/dev/dsp"};
    if (const std::string runtime = env("XDG_RUNTIME_DIR"); !runtime.empty()) {
        places.emplace_back(fs::path(runtime) / "pulse" / "native");
        places.emplace_back(fs::path(runtime) / "pipewire-0");
    }
    for (const fs::path& p : places) {
        // The overload with an error code does not throw, so a place that cannot be examined
        // simply counts as absent.
        if (fs::exists(p, ec)) {
            return true;
        }
    }
    // An ALSA playback device: /dev/snd/pcmC<card>D<device>p.
    for (const auto& entry : fs::directory_iterator("/dev/snd", ec)) {
        const std::string name = entry.path().filename().string();
        // The final letter tells playback from capture: pcmC0D0p matches, pcmC0D0c and controlC0
        // do not. If the directory cannot be opened, the loop does not run at all.
        if (name.rfind("pcmC", 0) == 0 && !name.empty() && name.back() == 'p') {
            return true;
        }
    }
    return false;
}

// Owns the opened device and the loaded sounds. open must succeed before the playing methods are
// used; the pointers that music and chunk return stay owned by the maps.
class MixerBackend final : public AudioBackend {
public:
    // `mix` outlives the backend: the library stays open for the process.
    explicit MixerBackend(const MixerLibrary& mix) : m_mix(&mix) {}

    ~MixerBackend() override {
        // When open failed it has already given back the audio subsystem, so there is nothing to
        // undo here.
        if (!m_open) {
            return;
        }
        // Playback stops before the sounds are freed, and the sounds are freed before the device
        // closes, since the mixer may still be reading them until then.
        m_mix->haltMusic();
        m_mix->haltChannel(-1);
        for (auto& [path, music] : m_music) {
            m_mix->freeMusic(music);
        }
        for (auto& [path, chunk] : m_chunks) {
            m_mix->freeChunk(chunk);
        }
        m_mix->closeAudio();
        m_mix->quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool open() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            log("audio: SDL audio: %s", SDL_GetError());
            return false;
        }
        // The codecs are requested before the first file is loaded. The result is not needed here,
        // because a file whose codec is absent fails on its own in music or chunk.
        m_mix->init(MIX_INIT_OGG | MIX_INIT_MP3);
        // 44100 Hz stereo with a buffer of 1024 sample frames, which is about 23 ms of sound: a
        // smaller buffer answers sooner but risks gaps.
        if (m_mix->openAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            log("audio: %s", SDL_GetError());
            // Balances the SDL_InitSubSystem above, as the destructor skips its clean-up while
            // m_open is false.
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        // At most 16 effects sound at once; with all channels busy a further one gets no channel
        // and playEffect returns 0.
        m_mix->allocateChannels(16);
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
        Mix_Music* m = m_mix->loadMusic(path.c_str());
        if (!m) {
            log("audio: %s: %s", path.c_str(), SDL_GetError());
        }
        // A failed load is stored as null too, so a broken file is logged once and not read again
        // on later calls.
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
        // The final 1 makes the mixer close the file handle itself, whether or not the load
        // succeeds.
        Mix_Chunk* c = m_mix->loadWavRW(SDL_RWFromFile(path.c_str(), "rb"), 1);
        if (!c) {
            log("audio: %s: %s", path.c_str(), SDL_GetError());
        }
        // As with music, a null result is kept so that a bad effect file is tried only once.
        return m_chunks[path] = c;
    }

    bool preloadMusic(const std::string& path) override { return music(path) != nullptr; }
    bool playMusic(const std::string& path, bool loop) override {
        // The old music stops before the new file is looked up, so it falls silent even when the
        // new one cannot be loaded.
        m_mix->haltMusic();
        Mix_Music* m = music(path);
        // For music the count is the number of plays: 1 plays it once and -1 repeats it without
        // end.
        return m && m_mix->playMusic(m, loop ? -1 : 1) == 0;
    }
    void pauseMusic() override { m_mix->pauseMusic(); }
    void resumeMusic() override { m_mix->resumeMusic(); }
    void stopMusic() override { m_mix->haltMusic(); }
    // The mixer still reports paused music as playing, so the pause has to be checked separately.
    bool isMusicPlaying() const override { return m_mix->playingMusic() && !m_mix->pausedMusic(); }
    bool preloadEffect(const std::string& path) override { return chunk(path) != nullptr; }
    unsigned playEffect(const std::string& path, bool loop) override {
        Mix_Chunk* c = chunk(path);
        if (!c) {
            return 0;
        }
        // Takes the first free channel, with no time limit. The count here is of extra repeats, so
        // 0 plays the effect once, unlike the count for music.
        int channel = m_mix->playChannelTimed(-1, c, loop ? -1 : 0, -1);
        // Shifted by one so that 0 can mean failure: channel 0 is returned as 1.
        return channel < 0 ? 0 : unsigned(channel) + 1;
    }
    void pauseAllEffects() override { m_mix->pause(-1); }
    void resumeAllEffects() override { m_mix->resume(-1); }
    void stopAllEffects() override { m_mix->haltChannel(-1); }
    void setMuted(bool muted) override {
        // Channel volumes stay with their channels, so effects started while muted are silent too.
        m_mix->volume(-1, muted ? 0 : MIX_MAX_VOLUME);
        // Music has a volume of its own, outside the effect channels. Unmuting sets both to the
        // maximum.
        m_mix->volumeMusic(muted ? 0 : MIX_MAX_VOLUME);
    }

private:
    std::map<std::string, Mix_Music*> m_music;
    std::map<std::string, Mix_Chunk*> m_chunks;
    // Not owned: it points at the static table in MixerLibrary::get.
    const MixerLibrary* m_mix;
    bool m_open = false;
};

} // namespace

std::unique_ptr<AudioBackend> createMixerAudioBackend() {
    if (!audioOutputMayExist()) {
        log("audio: no sound server or device found");
        return nullptr;
    }
    const MixerLibrary* mix = MixerLibrary::get();
    if (!mix) {
        return nullptr;
    }
    auto backend = std::make_unique<MixerBackend>(*mix);
    // A backend that did not open is destroyed on return, and its destructor then does nothing.
    if (!backend->open()) {
        return nullptr;
    }
    return backend;
}

} // namespace engine
