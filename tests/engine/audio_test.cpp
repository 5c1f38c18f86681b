/*
 * Tests sound playback at two levels. The fixture writes intact and damaged sound files into a
 * temporary assets root, collects the names of failed files through a callback, and has the engine
 * record calls, so its tests can compare results, reports and the call list. The MixerAudio tests
 * skip the fixture and create the real mixer directly, steering it through environment variables
 * that must be set before it is created.
 */
#include "AssetRootOverride.h"

#include "engine/AudioEngine.h"
#include "engine/FileUtils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>

using namespace engine;
namespace fs = std::filesystem;

namespace {

std::vector<char> readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    // The empty braces make an end-of-stream iterator. A file that cannot be opened gives an empty
    // vector, which the size checks in SetUp turn into a failure.
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeAll(const fs::path& p, const std::vector<char>& bytes) {
    // The temporary stream closes at the end of the statement, so the file is complete before
    // anything reads it.
    std::ofstream(p, std::ios::binary).write(bytes.data(), long(bytes.size()));
}

// Sound files in a private assets root: a good tone, and broken copies of it.
class AudioRecorderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's
        // directory.
        root = fs::temp_directory_path() / ("audio_test_" + std::to_string(::getpid()));
        fs::create_directories(root);
        const fs::path data = fs::path(__FILE__).parent_path() / "data";
        const std::vector<char> tone = readAll(data / "tone.ogg");
        // Also guards the code below, which takes the first 200 bytes and flips 64 from the middle
        // without checking again.
        ASSERT_GT(tone.size(), 1000u);
        writeAll(root / "tone.ogg", tone);
        // Three seconds of a tone under noise: pages enough that its start decodes apart
        // from its end, which is damaged in the copy.
        const std::vector<char> longTone = readAll(data / "long_tone.ogg");
        ASSERT_GT(longTone.size(), 12000u);
        writeAll(root / "long_tone.ogg", longTone);
        std::vector<char> lateDamage = longTone;
        // Inverting the bits changes each of the 64 bytes for certain, whereas a fixed value might
        // match what was there. The length stays the same.
        for (size_t i = lateDamage.size() * 3 / 4; i < lateDamage.size() * 3 / 4 + 64; ++i) {
            lateDamage[i] = char(~lateDamage[i]);
        }
        writeAll(root / "late_damage.ogg", lateDamage);
        writeAll(root / "garbage.ogg", std::vector<char>(3000, 'x'));
        writeAll(root / "truncated.ogg", std::vector<char>(tone.begin(), tone.begin() + 200));
        std::vector<char> damaged = tone;
        for (size_t i = damaged.size() / 2; i < damaged.size() / 2 + 64; ++i) {
            damaged[i] = char(~damaged[i]);
        }
        writeAll(root / "damaged.ogg", damaged);
        writeAll(root / "garbage.mp3", std::vector<char>(3000, 'y'));

        assets.emplace(root.string(), [this](const std::string& name) { reported.push_back(name); });
        recorder = AudioEngine::getInstance()->useRecorder();
    }
    void TearDown() override {
        // The callback writes to reported, which is destroyed before assets because it is declared
        // later; resetting here ends the override while reported still exists.
        assets.reset();
        fs::remove_all(root);
    }

    fs::path root;
    std::optional<harness::AssetRootOverride> assets;
    std::vector<std::string> reported;
    AudioRecorder* recorder = nullptr;
};

TEST_F(AudioRecorderTest, BrokenOrMissingFilesFail) {
    AudioEngine* audio = AudioEngine::getInstance();
    for (const char* name : {"garbage.ogg", "truncated.ogg", "damaged.ogg", "garbage.mp3", "absent.ogg"}) {
        SCOPED_TRACE(name);
        // Cleared for each name, so the first report found below belongs to this file.
        reported.clear();
        EXPECT_FALSE(audio->preloadEffect(name));
        EXPECT_EQ(audio->playEffect(name), 0u);
        ASSERT_FALSE(reported.empty());
        EXPECT_NE(reported.front().find(name), std::string::npos);
    }
    EXPECT_TRUE(recorder->playedEffects().empty());
    EXPECT_FALSE(audio->playBackgroundMusic("damaged.ogg", true));
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
}

TEST_F(AudioRecorderTest, APreloadChecksTheStartAndAPlayDecodesToTheEnd) {
    AudioEngine* audio = AudioEngine::getInstance();
    // Preloading reads no further than the start, so the damage at three quarters passes;
    // playing decodes the whole file and finds it, once.
    EXPECT_TRUE(audio->preloadEffect("late_damage.ogg"));
    EXPECT_TRUE(audio->preloadBackgroundMusic("late_damage.ogg"));
    EXPECT_TRUE(reported.empty());
    // An id of 0 means that nothing was played.
    EXPECT_EQ(audio->playEffect("late_damage.ogg"), 0u);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_NE(reported.front().find("late_damage.ogg"), std::string::npos);
    EXPECT_FALSE(audio->playBackgroundMusic("late_damage.ogg", true));
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(reported.size(), 1u) << "a broken file is reported once";
    // The same call returned true above. The failure found while playing is remembered and
    // overrules the earlier check of the start.
    EXPECT_FALSE(audio->preloadEffect("late_damage.ogg")) << "what a play found out stands";

    // The sound copy of it goes through both.
    EXPECT_TRUE(audio->preloadEffect("long_tone.ogg"));
    EXPECT_NE(audio->playEffect("long_tone.ogg"), 0u);
    EXPECT_TRUE(audio->playBackgroundMusic("long_tone.ogg", true));
    EXPECT_EQ(reported.size(), 1u);
}

// The window's mixer, on SDL's dummy driver (no sound device needed): the library opens at
// run time, plays, and closes.
TEST(MixerAudio, OpensOnTheDriverNamedAndPlays) {
    // The backend is used without the engine here, so it gets a full path instead of a name in the
    // assets root.
    const fs::path tone = fs::path(__FILE__).parent_path() / "data" / "tone.ogg";
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::unique_ptr<AudioBackend> mixer = createMixerAudioBackend();
    ASSERT_NE(mixer, nullptr);
    EXPECT_TRUE(mixer->preloadEffect(tone.string()));
    EXPECT_NE(mixer->playEffect(tone.string(), false), 0u);
    EXPECT_TRUE(mixer->playMusic(tone.string(), true));
    EXPECT_TRUE(mixer->isMusicPlaying());
    mixer->pauseMusic();
    EXPECT_FALSE(mixer->isMusicPlaying());
    EXPECT_FALSE(mixer->preloadEffect("/no/such/sound.ogg"));
    // Closed while the variable is still set; it is removed afterwards so that later tests do not
    // inherit the dummy driver.
    mixer.reset();
    unsetenv("SDL_AUDIODRIVER");
}

// Where nothing could play (no driver named, no sound server, no device), the mixer is not
// tried at all, so the window starts without SDL's wait for an audio device that is not there.
TEST(MixerAudio, IsNotTriedWhereNothingCouldPlay) {
    // With an error code, a missing directory yields an empty loop instead of an exception.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator("/dev/snd", ec)) {
        // A prefix test: ALSA names its PCM devices pcmC..., so control or timer nodes alone do
        // not count as a sound device.
        if (e.path().filename().string().rfind("pcmC", 0) == 0) {
            GTEST_SKIP() << "this machine has a sound device";
        }
    }
    for (const char* server : {"/run/pulse/native", "/var/run/pulse/native", "/dev/dsp"}) {
        if (fs::exists(server, ec)) {
            GTEST_SKIP() << "this machine has " << server;
        }
    }
    const fs::path runtime = fs::temp_directory_path() / ("audio_runtime_" + std::to_string(::getpid()));
    fs::create_directories(runtime);
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("PULSE_SERVER");
    // Points the search for a user's sound server at an empty directory, hiding one that may
    // really be running.
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(createMixerAudioBackend(), nullptr);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("no sound server or device"), std::string::npos) << err;
    // A sound server's socket is enough for it to be tried.
    fs::create_directories(runtime / "pulse");
    // An ordinary file with one byte is enough, since only its presence is at stake.
    std::ofstream(runtime / "pulse" / "native").put('x');
    testing::internal::CaptureStderr();
    std::unique_ptr<AudioBackend> tried = createMixerAudioBackend();
    // Only the absence of the message is checked. Nothing listens behind that file, so whether a
    // mixer comes back is left open.
    EXPECT_EQ(testing::internal::GetCapturedStderr().find("no sound server or device"), std::string::npos);
    tried.reset();
    fs::remove_all(runtime);
}

TEST_F(AudioRecorderTest, RecordsCallsAndFollowsMusicState) {
    AudioEngine* audio = AudioEngine::getInstance();
    EXPECT_TRUE(audio->preloadEffect("tone.ogg"));
    EXPECT_NE(audio->playEffect("tone.ogg"), 0u);
    EXPECT_TRUE(audio->playBackgroundMusic("tone.ogg", true));
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->pauseBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->pauseAllEffects();
    EXPECT_TRUE(recorder->areEffectsPaused());
    audio->resumeAllEffects();
    audio->stopBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_TRUE(reported.empty());

    using K = AudioCall::Kind;
    std::vector<K> kinds;
    for (const AudioCall& c : recorder->calls()) {
        kinds.push_back(c.kind);
    }
    // The full list shows that the state queries between the calls are not recorded, and that
    // playing does not add a preload of its own.
    EXPECT_EQ(kinds, (std::vector<K>{K::PreloadEffect, K::PlayEffect, K::PlayMusic, K::PauseMusic, K::ResumeMusic,
                                     K::PauseAllEffects, K::ResumeAllEffects, K::StopMusic}));
    // Entry 2 is PlayMusic. It keeps the name as the caller gave it, without the assets root.
    EXPECT_EQ(recorder->calls()[2].file, "tone.ogg");
    EXPECT_TRUE(recorder->calls()[2].loop);
    // The same file was also played as music, yet it is listed once, because only effects count
    // here.
    EXPECT_EQ(recorder->playedEffects(), std::vector<std::string>{"tone.ogg"});
}

} // namespace
