/*
 * Acts as an audio backend without a device: it plays nothing, but decodes the files it is given
 * and keeps a list of the calls and their outcomes. Preloads read just the start of a file and
 * plays read it to the end, and both results are cached per path, failures included. The requested
 * name belongs to one call: recording that call uses it up, so it has to be set again before the
 * next call that takes a file.
 */
#include "engine/AudioEngine.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"

#include <mpg123.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

// Lower-cases the characters of s but not the suffix, so the suffix must be given in lower case:
// "Song.OGG" ends with ".ogg", but nothing ends with ".OGG".
bool endsWith(const std::string& s, const char* suffix) {
    const size_t n = std::strlen(suffix);
    if (s.size() < n) {
        return false;
    }
    return std::equal(s.end() - long(n), s.end(), suffix,
                      [](char a, char b) { return std::tolower((unsigned char)a) == b; });
}

// Reads an Ogg Vorbis file: its headers and first block when `whole` is false, else every
// block to the end. False, with a log line saying why, when the file does not hold sound.
bool readOgg(const std::string& path, bool whole) {
    OggVorbis_File vf;
    // A failed ov_fopen closes the file itself, so ov_clear is needed only after a successful
    // open.
    if (ov_fopen(path.c_str(), &vf) != 0) {
        log("audio: %s is not an Ogg Vorbis file", path.c_str());
        return false;
    }
    char buffer[16384];
    int section = 0;
    long total = 0;
    bool ok = true;
    for (;;) {
        // Asks for signed 16-bit little-endian samples. The result is the number of bytes decoded,
        // 0 at the end of the file, or a negative error code.
        long n = ov_read(&vf, buffer, sizeof buffer, 0, 2, 1, &section);
        if (n == 0) {
            break;
        }
        if (n < 0) {
            // Even OV_HOLE (a page lost to a bad checksum) counts: our assets are generated whole.
            log("audio: %s is damaged (vorbis error %ld)", path.c_str(), n);
            ok = false;
            break;
        }
        total += n;
        if (!whole) {
            break;
        }
    }
    ov_clear(&vf);
    // A file can open without error and still hold no samples; that counts as a failure too.
    if (ok && total == 0) {
        log("audio: %s holds no sound", path.c_str());
        return false;
    }
    return ok;
}

// The same for MP3 (through mpg123).
bool readMp3(const std::string& path, bool whole) {
    // Runs once, at the first MP3. The result is kept, so after a failure later MP3s are refused
    // as well.
    static const bool initialised = mpg123_init() == MPG123_OK;
    if (!initialised) {
        return false;
    }
    int err = 0;
    mpg123_handle* h = mpg123_new(nullptr, &err);
    if (!h) {
        return false;
    }
    // Without this, mpg123 skips junk until it finds something frame-like and calls that sound.
    mpg123_param(h, MPG123_RESYNC_LIMIT, 0, 0);
    mpg123_param(h, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    bool ok = mpg123_open(h, path.c_str()) == MPG123_OK;
    size_t total = 0;
    if (ok) {
        unsigned char buffer[16384];
        for (;;) {
            size_t done = 0;
            int rc = mpg123_read(h, buffer, sizeof buffer, &done);
            // Added before rc is looked at, because a read can deliver bytes along with an end or
            // error code. When only the start is wanted, these bytes are enough, whatever rc says.
            total += done;
            if (rc == MPG123_DONE || (!whole && total > 0)) {
                break;
            }
            // The first read may announce the format without giving any data, so this must not
            // count as damage or as the end.
            if (rc == MPG123_NEW_FORMAT || rc == MPG123_OK) {
                continue;
            }
            log("audio: %s is damaged (%s)", path.c_str(), mpg123_strerror(h));
            ok = false;
            break;
        }
        mpg123_close(h);
    } else {
        log("audio: %s cannot be opened as MP3", path.c_str());
    }
    mpg123_delete(h);
    if (ok && total == 0) {
        log("audio: %s holds no sound", path.c_str());
        return false;
    }
    return ok;
}

// The ending of the name alone picks the decoder; the content is not sniffed.
bool readSound(const std::string& path, bool whole) {
    if (endsWith(path, ".ogg")) {
        return readOgg(path, whole);
    }
    if (endsWith(path, ".mp3")) {
        return readMp3(path, whole);
    }
    log("audio: %s is neither .ogg nor .mp3", path.c_str());
    return false;
}

} // namespace

// Keeps one entry per path, added when it is first asked for. Callers write their results straight
// into it through the reference.
AudioRecorder::Known& AudioRecorder::known(const std::string& path) {
    for (Known& k : m_known) {
        if (k.path == path) {
            return k;
        }
    }
    m_known.push_back(Known{path});
    return m_known.back();
}

void AudioRecorder::reportBroken(const std::string& path) {
    // A sound that cannot be played is as good as missing; strict runs fail on it.
    FileUtils::getInstance()->reportMissingAsset(m_requested.empty() ? path : m_requested + " (undecodable)");
}

// The result of a full decode overrides that of the start check. A file with a good start and a
// damaged end passes here until it is played, and fails from then on.
bool AudioRecorder::check(const std::string& path) {
    if (path.empty()) {
        return false;
    }
    Known& k = known(path);
    if (k.decoded) {
        return k.whole;
    }
    if (!k.checked) {
        k.checked = true;
        k.start = readSound(path, false);
        if (!k.start) {
            reportBroken(path);
        }
    }
    return k.start;
}

bool AudioRecorder::decode(const std::string& path) {
    if (path.empty()) {
        return false;
    }
    Known& k = known(path);
    if (!k.decoded) {
        // Avoids a second report of the same file. If a preload already found the start bad, the
        // play fails quietly; if the start was good and the rest is damaged, it is reported here
        // for the first time.
        const bool reported = k.checked && !k.start;
        k.decoded = true;
        k.whole = readSound(path, true);
        if (!k.whole && !reported) {
            reportBroken(path);
        }
    }
    return k.whole;
}

// Has to run after check or decode, because it clears the name that reportBroken uses. Calls
// without a file leave the name out of the list but still clear it.
void AudioRecorder::record(AudioCall::Kind kind, bool ok, bool loop, bool withFile) {
    m_calls.push_back(AudioCall{kind, withFile ? m_requested : std::string(), ok, loop});
    m_requested.clear();
}

bool AudioRecorder::preloadMusic(const std::string& path) {
    bool ok = check(path);
    record(AudioCall::Kind::PreloadMusic, ok);
    return ok;
}

bool AudioRecorder::playMusic(const std::string& path, bool loop) {
    // Saved here because record clears it; m_music holds the requested name rather than the path.
    std::string name = m_requested;
    bool ok = decode(path);
    record(AudioCall::Kind::PlayMusic, ok, loop);
    // A new tune replaces the old one even when it fails: the old one has been stopped.
    m_musicPlaying = ok;
    m_musicPaused = false;
    m_music = ok ? name : std::string();
    return ok;
}

void AudioRecorder::pauseMusic() {
    record(AudioCall::Kind::PauseMusic, true, false, false);
    // The call is recorded either way, but the paused flag is set only while music plays, so
    // paused implies playing.
    if (m_musicPlaying) {
        m_musicPaused = true;
    }
}

void AudioRecorder::resumeMusic() {
    record(AudioCall::Kind::ResumeMusic, true, false, false);
    m_musicPaused = false;
}

void AudioRecorder::stopMusic() {
    record(AudioCall::Kind::StopMusic, true, false, false);
    m_musicPlaying = false;
    m_musicPaused = false;
    m_music.clear();
}

bool AudioRecorder::preloadEffect(const std::string& path) {
    bool ok = check(path);
    record(AudioCall::Kind::PreloadEffect, ok);
    return ok;
}

unsigned AudioRecorder::playEffect(const std::string& path, bool loop) {
    bool ok = decode(path);
    record(AudioCall::Kind::PlayEffect, ok, loop);
    // A failed play returns 0 and uses up no number, so the ids of successful plays have no gaps.
    return ok ? m_nextEffect++ : 0;
}

void AudioRecorder::pauseAllEffects() {
    record(AudioCall::Kind::PauseAllEffects, true, false, false);
    m_effectsPaused = true;
}

void AudioRecorder::resumeAllEffects() {
    record(AudioCall::Kind::ResumeAllEffects, true, false, false);
    m_effectsPaused = false;
}

void AudioRecorder::stopAllEffects() { record(AudioCall::Kind::StopAllEffects, true, false, false); }

// Lists names in play order with repeats kept; plays that failed are left out.
std::vector<std::string> AudioRecorder::playedEffects() const {
    std::vector<std::string> out;
    for (const AudioCall& c : m_calls) {
        if (c.kind == AudioCall::Kind::PlayEffect && c.ok) {
            out.push_back(c.file);
        }
    }
    return out;
}

} // namespace engine
