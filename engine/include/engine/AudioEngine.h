#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

// What an audio backend does with named sound files (full paths, already resolved).
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual bool preloadMusic(const std::string& path) = 0;
    virtual bool playMusic(const std::string& path, bool loop) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void stopMusic() = 0;
    [[nodiscard]] virtual bool isMusicPlaying() const = 0;
    virtual bool preloadEffect(const std::string& path) = 0;
    // 0 when the effect could not be played.
    virtual unsigned playEffect(const std::string& path, bool loop) = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void stopAllEffects() = 0;
    // Silences everything, music and effects, playing or yet to play, without changing what
    // plays (a desktop window out of focus); false puts the sound back.
    virtual void setMuted(bool muted) = 0;
};

struct AudioCall {
    enum class Kind {
        PreloadMusic,
        PlayMusic,
        PauseMusic,
        ResumeMusic,
        StopMusic,
        PreloadEffect,
        PlayEffect,
        PauseAllEffects,
        ResumeAllEffects,
        StopAllEffects
    };
    Kind kind;
    std::string file; // asset name as the game asked for it; empty for calls without one
    bool ok = true;   // false when the file was missing or did not decode
    bool loop = false;
};

// The headless backend: checks every file it is asked to preload (its headers and first
// block decode) and decodes every file it is asked to play to the end (Ogg Vorbis through
// vorbisfile, MP3 through mpg123), so a broken sound asset fails, and records every call.
// A preload stays cheap, as the launch step preloads sounds it may never play. Music state
// follows the calls the way a player would hear it.
class AudioRecorder : public AudioBackend {
public:
    bool preloadMusic(const std::string& path) override;
    bool playMusic(const std::string& path, bool loop) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void stopMusic() override;
    [[nodiscard]] bool isMusicPlaying() const override { return m_musicPlaying && !m_musicPaused; }
    bool preloadEffect(const std::string& path) override;
    unsigned playEffect(const std::string& path, bool loop) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void stopAllEffects() override;
    void setMuted(bool muted) override { m_muted = muted; }
    [[nodiscard]] bool isMuted() const { return m_muted; }

    [[nodiscard]] const std::vector<AudioCall>& calls() const { return m_calls; }
    void clearCalls() { m_calls.clear(); }
    // Names of the effects played, in order (what a test usually wants to see).
    [[nodiscard]] std::vector<std::string> playedEffects() const;
    [[nodiscard]] const std::string& currentMusic() const { return m_music; }
    [[nodiscard]] bool areEffectsPaused() const { return m_effectsPaused; }

    // Opens the file and decodes its first block; false (and a log line saying why) when it
    // cannot. What a preload does.
    bool check(const std::string& path);
    // Decodes the whole file; false (and a log line saying why) when it cannot. What a play
    // does. Results of both are remembered per path, so repeated calls cost nothing, and a
    // broken file is reported once.
    bool decode(const std::string& path);

    // Set by AudioEngine before each call: the name the game used.
    void setRequestedName(const std::string& name) { m_requested = name; }

private:
    // What is known of one file.
    struct Known {
        std::string path;
        bool checked = false;
        bool start = false; // its start decodes
        bool decoded = false;
        bool whole = false; // all of it decodes
    };
    Known& known(const std::string& path);
    void reportBroken(const std::string& path);
    void record(AudioCall::Kind kind, bool ok, bool loop = false, bool withFile = true);
    std::vector<AudioCall> m_calls;
    std::vector<Known> m_known;
    std::string m_requested;
    std::string m_music;
    bool m_musicPlaying = false;
    bool m_musicPaused = false;
    bool m_effectsPaused = false;
    bool m_muted = false;
    unsigned m_nextEffect = 1;
};

// Background music and sound effects by asset name. One process-wide instance.
class AudioEngine {
public:
    static AudioEngine* getInstance();

    // Backends. The recorder is the default (headless runs and tests); the window host
    // switches to SDL2_mixer with useMixer(), which falls back to the recorder (and says so)
    // when no audio device opens.
    AudioRecorder* useRecorder();
    bool useMixer();
    void setBackend(std::unique_ptr<AudioBackend> backend);
    [[nodiscard]] AudioBackend* getBackend() const { return m_backend.get(); }
    // The recorder when it is the backend, else null.
    [[nodiscard]] AudioRecorder* getRecorder() const;

    bool preloadBackgroundMusic(const std::string& file);
    bool playBackgroundMusic(const std::string& file, bool loop = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void stopBackgroundMusic(bool releaseData = false);
    [[nodiscard]] bool isBackgroundMusicPlaying() const;

    bool preloadEffect(const std::string& file);
    unsigned playEffect(const std::string& file, bool loop = false);
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();
    // Kept over a change of backend.
    void setMuted(bool muted);
    [[nodiscard]] bool isMuted() const { return m_muted; }

private:
    AudioEngine();
    std::string resolve(const std::string& file) const;
    std::unique_ptr<AudioBackend> m_backend;
    bool m_muted = false;
};

// SDL2_mixer playback for the window; null when the audio device does not open.
std::unique_ptr<AudioBackend> createMixerAudioBackend();

} // namespace engine
