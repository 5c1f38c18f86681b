#include "AssetRootOverride.h"

#include "engine/AudioEngine.h"
#include "engine/FileUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

using namespace engine;
namespace fs = std::filesystem;

namespace {

std::vector<char> readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeAll(const fs::path& p, const std::vector<char>& bytes) {
    std::ofstream(p, std::ios::binary).write(bytes.data(), long(bytes.size()));
}

// Sound files in a private assets root: a good tone, and broken copies of it.
class AudioRecorderTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("audio_test_" + std::to_string(::getpid()));
        fs::create_directories(root);
        const std::vector<char> tone = readAll(fs::path(__FILE__).parent_path() / "data" / "tone.ogg");
        ASSERT_GT(tone.size(), 1000u);
        writeAll(root / "tone.ogg", tone);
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
    EXPECT_EQ(kinds, (std::vector<K>{K::PreloadEffect, K::PlayEffect, K::PlayMusic, K::PauseMusic, K::ResumeMusic,
                                     K::PauseAllEffects, K::ResumeAllEffects, K::StopMusic}));
    EXPECT_EQ(recorder->calls()[2].file, "tone.ogg");
    EXPECT_TRUE(recorder->calls()[2].loop);
    EXPECT_EQ(recorder->playedEffects(), std::vector<std::string>{"tone.ogg"});
}

} // namespace
