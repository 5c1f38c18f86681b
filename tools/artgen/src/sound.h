// Synthesised effects and looping tunes, and their encoders.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace artgen {

constexpr int kSampleRate = 44100;

struct Pcm {
    int channels = 1;
    std::vector<float> samples; // interleaved, -1..1
    [[nodiscard]] size_t frames() const { return samples.size() / static_cast<size_t>(channels); }
};

// Effects by file name ("button.ogg", "applause.mp3" ...); empty when unknown.
Pcm synthEffect(const std::string& name);
// Tunes by file name; the result is one loop whose end joins its start.
Pcm synthTune(const std::string& name);
// Frames of a tune (a whole number of MP3 frames of 1152 samples).
size_t tuneFrames(const std::string& name);
size_t effectFrames(const std::string& name);

std::vector<unsigned char> encodeOgg(const Pcm& pcm, uint32_t serial);
std::vector<unsigned char> encodeMp3(const Pcm& pcm);

} // namespace artgen
