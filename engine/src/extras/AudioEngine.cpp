/*
 * Forwards music and effect calls from one shared engine to a replaceable backend, which is a
 * recorder until something else is chosen. File names are resolved to full paths on the way. Each
 * switch of backend leaves a working one in place and passes the stored mute setting on to it.
 */
#include "engine/AudioEngine.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace engine {

AudioEngine* AudioEngine::getInstance() {
    static AudioEngine instance;
    return &instance;
}

AudioEngine::AudioEngine() : m_backend(std::make_unique<AudioRecorder>()) {}

// The engine owns the recorder; the returned pointer dangles once another backend is chosen.
AudioRecorder* AudioEngine::useRecorder() {
    auto recorder = std::make_unique<AudioRecorder>();
    AudioRecorder* r = recorder.get();
    m_backend = std::move(recorder);
    m_backend->setMuted(m_muted);
    return r;
}

// On false the engine still works, but with a fresh recorder as its backend.
bool AudioEngine::useMixer() {
    if (auto mixer = createMixerAudioBackend()) {
        m_backend = std::move(mixer);
        m_backend->setMuted(m_muted);
        return true;
    }
    log("audio: no audio device; sounds are only recorded");
    useRecorder();
    return false;
}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    m_backend = backend ? std::move(backend) : std::make_unique<AudioRecorder>();
    m_backend->setMuted(m_muted);
}

void AudioEngine::setMuted(bool muted) {
    m_muted = muted;
    m_backend->setMuted(muted);
}

AudioRecorder* AudioEngine::getRecorder() const { return dynamic_cast<AudioRecorder*>(m_backend.get()); }

std::string AudioEngine::resolve(const std::string& file) const {
    // The recorder notes calls under the name the caller used, not the path, so it needs that name
    // before the call is forwarded.
    if (auto* r = getRecorder()) {
        r->setRequestedName(file);
    }
    std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    // A missing file is reported, yet the empty path still goes on to the backend, so that a
    // recorder can note the failed call.
    if (path.empty()) {
        FileUtils::getInstance()->reportMissingAsset(file);
    }
    return path;
}

bool AudioEngine::preloadBackgroundMusic(const std::string& file) { return m_backend->preloadMusic(resolve(file)); }

bool AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    return m_backend->playMusic(resolve(file), loop);
}

void AudioEngine::pauseBackgroundMusic() { m_backend->pauseMusic(); }
void AudioEngine::resumeBackgroundMusic() { m_backend->resumeMusic(); }
// The argument is ignored.
void AudioEngine::stopBackgroundMusic(bool) { m_backend->stopMusic(); }
bool AudioEngine::isBackgroundMusicPlaying() const { return m_backend->isMusicPlaying(); }

bool AudioEngine::preloadEffect(const std::string& file) { return m_backend->preloadEffect(resolve(file)); }
unsigned AudioEngine::playEffect(const std::string& file, bool loop) {
    return m_backend->playEffect(resolve(file), loop);
}
void AudioEngine::pauseAllEffects() { m_backend->pauseAllEffects(); }
void AudioEngine::resumeAllEffects() { m_backend->resumeAllEffects(); }
void AudioEngine::stopAllEffects() { m_backend->stopAllEffects(); }

} // namespace engine
