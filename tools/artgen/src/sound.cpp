/*
 * Builds sound effects and looping tunes from oscillators, noise and envelopes, then compresses
 * them to Ogg Vorbis or MP3 bytes in memory. The file name picks the length, the recipe and the
 * random seed. Voices are added into a zeroed, interleaved float buffer of fixed size, so the raw
 * sum may pass 1.0 and the peak has to be normalised once all of them are in. Tunes wrap note
 * tails round to the start and get no fade, while effects drop what runs past the end and have
 * faded edges. The encoders take a finished Pcm and return an empty vector when setup fails.
 */
#include "sound.h"

#include "draw.h"

#include <lame/lame.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace artgen {

namespace {

// Twelve semitones double the frequency, so note(3) is about 523.3 Hz and note(-12) is 220 Hz.
double note(double semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

// Mixes voices into a buffer it does not own. The buffer must outlive this object and be sized and
// zeroed beforehand, because voices add to what is there and never extend it.
struct Synth {
    std::vector<float>& out;
    int channels;
    size_t loop; // 0: not looping; otherwise writes wrap around
    void add(size_t frame, int ch, double v) {
        size_t n = out.size() / static_cast<size_t>(channels);
        // Wrapping comes before the bounds check, so a tail that passes the end of a loop lands at
        // its start. Without a loop, frames past the end are dropped.
        if (loop) frame %= loop;
        if (frame >= n) return;
        out[frame * static_cast<size_t>(channels) + static_cast<size_t>(ch)] += static_cast<float>(v);
    }
    // A plucked / bell / pad voice with an ADSR-ish envelope, panned.
    void tone(double start, double dur, double freq, double amp, int wave, double pan = 0.5, double attack = 0.005,
              double release = 0.08) {
        size_t s0 = static_cast<size_t>(start * kSampleRate);
        // The release comes on top of dur: a 0.1 s note with a 0.08 s release sounds for 0.18 s,
        // and the fade reaches zero as the loop stops.
        size_t len = static_cast<size_t>((dur + release) * kSampleRate);
        double ph = 0;
        for (size_t i = 0; i < len; ++i) {
            double t = static_cast<double>(i) / kSampleRate;
            double env = t < attack ? t / attack : (t < dur ? 1.0 : std::max(0.0, 1.0 - (t - dur) / release));
            if (wave == 1 || wave == 3) env *= std::exp(-t * (wave == 3 ? 2.5 : 6.0));
            ph += freq / kSampleRate;
            // Phase is counted in cycles and kept in [0, 1), which the triangle, square and saw
            // formulas rely on.
            ph -= std::floor(ph);
            double v;
            switch (wave) {
            case 0: v = std::sin(2 * M_PI * ph); break;                                                    // sine
            case 1: v = std::sin(2 * M_PI * ph) + 0.3 * std::sin(4 * M_PI * ph) * std::exp(-t * 8); break; // pluck
            case 2: v = 2 * std::fabs(2 * ph - 1) - 1; break;                                              // triangle
            case 3:
                v = std::sin(2 * M_PI * ph) + 0.4 * std::sin(2 * M_PI * ph * 2.76) * std::exp(-t * 4);
                break;                                                                        // bell
            case 4: v = (ph < 0.5 ? 0.6 : -0.6) * 0.6 + 0.4 * std::sin(2 * M_PI * ph); break; // soft square
            default: v = 2 * ph - 1; break;                                                   // saw
            }
            v *= amp * env;
            if (channels == 2) {
                // Equal-power panning: the squares of both gains add up to 1, so loudness holds as
                // pan moves. 0 is left only, 1 right only, and 0.5 gives each side about 0.707.
                add(s0 + i, 0, v * std::cos(pan * M_PI / 2));
                add(s0 + i, 1, v * std::sin(pan * M_PI / 2));
            } else {
                add(s0 + i, 0, v);
            }
        }
    }
    void noise(double start, double dur, double amp, Rng& r, double decay, double lowpass = 0.3, double pan = 0.5) {
        size_t s0 = static_cast<size_t>(start * kSampleRate);
        size_t len = static_cast<size_t>(dur * kSampleRate);
        double lp = 0, prev = 0;
        for (size_t i = 0; i < len; ++i) {
            double t = static_cast<double>(i) / kSampleRate;
            double x = r.range(-1, 1);
            lp += lowpass * (x - lp);
            // A negative lowpass is a switch, not a coefficient: the output becomes the difference
            // between neighbouring samples, which favours high frequencies. Otherwise smaller
            // values sound duller.
            double v = (lowpass < 0 ? x - prev : lp) * amp * std::exp(-t * decay);
            prev = x;
            if (channels == 2) {
                add(s0 + i, 0, v * std::cos(pan * M_PI / 2));
                add(s0 + i, 1, v * std::sin(pan * M_PI / 2));
            } else {
                add(s0 + i, 0, v);
            }
        }
    }
    void kick(double start, double amp) {
        size_t s0 = static_cast<size_t>(start * kSampleRate);
        double ph = 0;
        for (size_t i = 0; i < static_cast<size_t>(0.3 * kSampleRate); ++i) {
            double t = static_cast<double>(i) / kSampleRate;
            double f = 45 + 110 * std::exp(-t * 30);
            // The pitch drops from 155 Hz towards 45 Hz, so the phase is summed step by step to
            // follow the changing frequency.
            ph += f / kSampleRate;
            double v = std::sin(2 * M_PI * ph) * amp * std::exp(-t * 9);
            for (int c = 0; c < channels; ++c) add(s0 + i, c, v);
        }
    }
};

void normalize(Pcm& p, double peak) {
    float m = 0;
    for (float v : p.samples) m = std::max(m, std::fabs(v));
    // Silence and empty buffers are left alone, which avoids dividing by zero.
    if (m <= 0) return;
    float k = static_cast<float>(peak / m);
    for (float& v : p.samples) v *= k;
}

void fadeEdges(Pcm& p) {
    // At most 200 frames, about 4.5 ms, are ramped at each end. The quarter limit keeps the ramps
    // from overlapping in short clips, and an empty clip gives f = 0, so nothing is touched.
    size_t n = p.frames(), f = std::min<size_t>(200, n / 4);
    for (size_t i = 0; i < f; ++i)
        for (int c = 0; c < p.channels; ++c) {
            double k = static_cast<double>(i) / f;
            p.samples[i * static_cast<size_t>(p.channels) + static_cast<size_t>(c)] *= static_cast<float>(k);
            p.samples[(n - 1 - i) * static_cast<size_t>(p.channels) + static_cast<size_t>(c)] *= static_cast<float>(k);
        }
}

// Recipe for one tune. The chords repeat in turn, and in the specs below bars is a multiple of the
// chord count, so the loop returns to the first chord. swing delays the off-beat eighth notes, in
// beats.
struct TuneSpec {
    double bpm;
    int bars;
    int root;                             // semitones from A4 of the key's root
    std::vector<std::vector<int>> chords; // per bar, intervals from root
    int drums;                            // 0 none, 1 light, 2 four-on-the-floor
    int lead;                             // lead voice wave
    double swing;
};

TuneSpec tuneSpec(const std::string& name) {
    // I - vi - IV - V style progressions in major keys
    if (name == "title.mp3")
        return {96, 8, 3, {{0, 4, 7, 11}, {-3, 0, 4, 7}, {5, 9, 12, 16}, {7, 11, 14, 17}}, 0, 3, 0};
    if (name == "main.mp3")
        return {108, 10, -2, {{0, 4, 7, 11}, {2, 5, 9, 12}, {-3, 0, 4, 7}, {5, 9, 12, 16}, {7, 11, 14, 17}}, 1, 1, 0.1};
    if (name == "dressroom.mp3") return {120, 12, 5, {{0, 4, 7}, {-3, 0, 4}, {5, 9, 12}, {7, 11, 14}}, 1, 4, 0};
    // Also the fallback for unknown names, so tunes have no empty result, unlike effects.
    return {124, 12, 0, {{-3, 0, 4}, {5, 9, 12}, {0, 4, 7}, {7, 11, 14}}, 2, 2, 0}; // runway
}

} // namespace

size_t tuneFrames(const std::string& name) {
    TuneSpec s = tuneSpec(name);
    // For title.mp3, 8 bars of 4 beats at 96 bpm last 20 s or 882000 frames, rounded up to 766 *
    // 1152 = 882432.
    double seconds = s.bars * 4 * 60.0 / s.bpm;
    // a whole number of MP3 frames, so the encoder pads nothing but its fixed delay
    return static_cast<size_t>(std::ceil(seconds * kSampleRate / 1152.0)) * 1152;
}

Pcm synthTune(const std::string& name) {
    TuneSpec s = tuneSpec(name);
    Pcm p;
    p.channels = 2;
    size_t n = tuneFrames(name);
    p.samples.assign(n * 2, 0.0f);
    // With loop set to the buffer length, the last pad chord, which rings about 0.25 s past the
    // end, is mixed into the first bar.
    Synth sy{p.samples, 2, n};
    double loopSec = static_cast<double>(n) / kSampleRate;
    double beat = loopSec / (s.bars * 4); // the tempo is nudged so the bars fill the loop exactly
    // Melody and drums share this generator, so adding, removing or resizing a noise call changes
    // the melody of later bars.
    Rng r(name);
    int chordCount = static_cast<int>(s.chords.size());
    for (int bar = 0; bar < s.bars; ++bar) {
        const auto& ch = s.chords[static_cast<size_t>(bar % chordCount)];
        double t0 = bar * 4 * beat;
        // pad chord
        for (size_t k = 0; k < ch.size(); ++k)
            sy.tone(t0, 4 * beat - 0.05, note(s.root + ch[k] - 12), 0.07, 2, 0.3 + 0.4 * k / ch.size(), 0.08, 0.3);
        // bass on the beats
        for (int b = 0; b < 4; ++b) {
            // The third beat takes the chord's third entry, a fifth above its first in the chords
            // listed above; the min keeps the index valid for shorter chords.
            int interval = (b == 2) ? ch[std::min<size_t>(2, ch.size() - 1)] : ch[0];
            sy.tone(t0 + b * beat, beat * 0.8, note(s.root + interval - 24), 0.22, b % 2 ? 1 : 0, 0.5, 0.004, 0.05);
        }
        // arpeggio
        for (int e = 0; e < 8; ++e) {
            double t = t0 + e * beat / 2 + ((e % 2) ? s.swing * beat : 0);
            // Stepping by three visits a four-note chord as 0, 3, 2, 1 in bar 0 and as 1, 0, 3, 2
            // in bar 1.
            int interval = ch[static_cast<size_t>((e * 3 + bar) % static_cast<int>(ch.size()))] + 12;
            sy.tone(t, beat * 0.35, note(s.root + interval), 0.06, 1, e % 2 ? 0.25 : 0.75);
        }
        // melody: a phrase per two bars, picked from chord tones and the scale
        static const int scale[] = {0, 2, 4, 5, 7, 9, 11, 12, 14, 16};
        for (int q = 0; q < 4; ++q) {
            // About one beat in five is a rest, which also skips the two draws below. Scale steps
            // count from the chord's first note, not the key's root.
            if (r.below(5) == 0) continue;
            int deg = ch[0] + scale[r.below(10)];
            double len = beat * (r.below(3) == 0 ? 2 : 1);
            sy.tone(t0 + q * beat, len * 0.9, note(s.root + deg + 12), 0.11, s.lead, 0.5, 0.01, 0.12);
        }
        // drums
        if (s.drums) {
            for (int b = 0; b < 4; ++b) {
                double t = t0 + b * beat;
                if (s.drums == 2 || b % 2 == 0) sy.kick(t, 0.5);
                if (b % 2 == 1) sy.noise(t, 0.18, 0.25, r, 18, 0.5); // snare
                sy.noise(t + beat / 2, 0.05, 0.12, r, 60, -1, 0.65); // hi-hat
                if (s.drums == 2) sy.noise(t, 0.04, 0.08, r, 70, -1, 0.35);
            }
        }
    }
    // No edge fade here, as it would put a dip at the loop point.
    normalize(p, 0.8);
    return p;
}

size_t effectFrames(const std::string& name) {
    static const struct {
        const char* n;
        double s;
    } lens[] = {{"applause.mp3", 3.5},    {"button.ogg", 0.12},      {"button_2.ogg", 0.22}, {"button_end.ogg", 0.2},
                {"coincharge.ogg", 0.35}, {"effect_light.ogg", 0.9}, {"levelup.ogg", 1.6},   {"modelunlock.ogg", 1.8},
                {"makeup.mp3", 0.7},      {"alert.mp3", 0.45},       {"camera.ogg", 0.35}};
    // An effect needs an entry here and a branch in synthEffect: without the entry the result is
    // empty, without the branch it is silence.
    for (auto& l : lens)
        if (name == l.n) return static_cast<size_t>(l.s * kSampleRate);
    return 0;
}

Pcm synthEffect(const std::string& name) {
    Pcm p;
    p.channels = 1;
    size_t n = effectFrames(name);
    if (!n) return p;
    p.samples.assign(n, 0.0f);
    // Nothing wraps here, so the recipes are timed to finish inside their table length: the last
    // levelup.ogg chord ends at 0.65 + 0.6 + 0.3 = 1.55 s of 1.6.
    Synth sy{p.samples, 1, 0};
    Rng r(name);
    if (name == "button.ogg") {
        sy.tone(0, 0.03, 1320, 0.6, 1, 0.5, 0.001, 0.06);
        sy.tone(0, 0.02, 2640, 0.2, 0, 0.5, 0.001, 0.03);
    } else if (name == "button_2.ogg") {
        sy.tone(0, 0.06, note(3 + 12), 0.5, 3, 0.5, 0.002, 0.06);
        sy.tone(0.07, 0.08, note(10 + 12), 0.5, 3, 0.5, 0.002, 0.06);
    } else if (name == "button_end.ogg") {
        sy.tone(0, 0.08, 196, 0.6, 2, 0.5, 0.002, 0.1);
        sy.tone(0, 0.05, 147, 0.4, 0, 0.5, 0.002, 0.08);
    } else if (name == "coincharge.ogg") {
        for (double f : {1976.0, 2637.0, 3520.0}) sy.tone(0, 0.04, f, 0.3, 3, 0.5, 0.001, 0.25);
        sy.tone(0.06, 0.04, 3951, 0.25, 3, 0.5, 0.001, 0.2);
    } else if (name == "effect_light.ogg") {
        for (int k = 0; k < 8; ++k) sy.tone(k * 0.07, 0.1, note(15 + k * 3), 0.2, 3, 0.5, 0.002, 0.3);
        sy.noise(0, 0.8, 0.05, r, 4, -1);
    } else if (name == "levelup.ogg") {
        int seq[] = {3, 7, 10, 15, 19, 22, 27};
        for (int k = 0; k < 7; ++k) sy.tone(k * 0.09, 0.1, note(seq[k]), 0.3, 4, 0.5, 0.003, 0.08);
        for (int iv : {15, 19, 22}) sy.tone(0.65, 0.6, note(iv), 0.25, 4, 0.5, 0.005, 0.3);
    } else if (name == "modelunlock.ogg") {
        for (int k = 0; k < 24; ++k) sy.tone(k * 0.025, 0.03, note(k + 3), 0.12, 0, 0.5, 0.002, 0.05);
        for (int iv : {15, 22, 27, 31}) sy.tone(0.62, 0.5, note(iv), 0.22, 3, 0.5, 0.003, 0.6);
    } else if (name == "makeup.mp3") {
        for (int k = 0; k < 3; ++k) sy.noise(k * 0.2, 0.22, 0.5, r, 9, 0.08);
        sy.tone(0.05, 0.3, 2400, 0.05, 3, 0.5, 0.01, 0.3);
    } else if (name == "alert.mp3") {
        sy.tone(0, 0.12, 440, 0.4, 4, 0.5, 0.003, 0.04);
        sy.tone(0.16, 0.18, 330, 0.4, 4, 0.5, 0.003, 0.08);
    } else if (name == "camera.ogg") {
        sy.noise(0, 0.05, 0.9, r, 60, -1);
        sy.noise(0.09, 0.08, 0.7, r, 40, 0.5);
        sy.tone(0.09, 0.02, 900, 0.2, 2, 0.5, 0.001, 0.03);
    } else if (name == "applause.mp3") {
        // many hands, each clapping at its own rate, swelling and fading
        for (int hand = 0; hand < 40; ++hand) {
            double rate = r.range(3.2, 5.0), t = r.range(0, 0.3);
            while (t < 3.2) {
                // The gain swells over the first 0.4 s and falls from 2.4 s on; at 3.2 s it is
                // down to 0.2.
                double env = std::min(1.0, t / 0.4) * std::min(1.0, (3.4 - t) / 1.0);
                sy.noise(t, 0.025, 0.25 * env, r, 120, r.range(0.3, 0.7));
                t += 1.0 / rate * r.range(0.85, 1.15);
            }
        }
    }
    // Fading comes first, since a ramp applied after normalising could lower the peak below its
    // target.
    fadeEdges(p);
    normalize(p, name == "applause.mp3" ? 0.7 : 0.85);
    return p;
}

std::vector<unsigned char> encodeOgg(const Pcm& pcm, uint32_t serial) {
    std::vector<unsigned char> out;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, pcm.channels, kSampleRate, 0.4f) != 0) {
        vorbis_info_clear(&vi);
        return out;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, static_cast<int>(serial & 0x7fffffff));
    ogg_packet h0, h1, h2;
    vorbis_analysis_headerout(&vd, &vc, &h0, &h1, &h2);
    // The three headers must come first and in this order; the flush after them ends their page,
    // so audio starts on a fresh one.
    ogg_stream_packetin(&os, &h0);
    ogg_stream_packetin(&os, &h1);
    ogg_stream_packetin(&os, &h2);
    ogg_page og;
    // A page points into memory owned by the stream, so its bytes are copied out before the next
    // libogg call can reuse it.
    auto put = [&](const ogg_page& pg) {
        out.insert(out.end(), pg.header, pg.header + pg.header_len);
        out.insert(out.end(), pg.body, pg.body + pg.body_len);
    };
    while (ogg_stream_flush(&os, &og)) put(og);
    size_t frames = pcm.frames(), pos = 0;
    bool eos = false;
    while (!eos) {
        size_t chunk = std::min<size_t>(4096, frames - pos);
        if (chunk == 0) {
            // Writing 0 samples marks the end of input and lets the encoder release its last
            // blocks. An empty clip gets here on the first pass.
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(chunk));
            for (size_t i = 0; i < chunk; ++i)
                for (int c = 0; c < pcm.channels; ++c)
                    buf[c][i] = pcm.samples[(pos + i) * static_cast<size_t>(pcm.channels) + static_cast<size_t>(c)];
            vorbis_analysis_wrote(&vd, static_cast<int>(chunk));
            pos += chunk;
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og)) {
                    put(og);
                    if (ogg_page_eos(&og)) eos = true;
                }
            }
        }
        // Whatever is still buffered is forced out, and eos is then set regardless so that the
        // loop ends.
        if (chunk == 0 && !eos) {
            while (ogg_stream_flush(&os, &og)) {
                put(og);
                if (ogg_page_eos(&og)) eos = true;
            }
            eos = true;
        }
    }
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

std::vector<unsigned char> encodeMp3(const Pcm& pcm) {
    std::vector<unsigned char> out;
    lame_global_flags* gf = lame_init();
    if (!gf) return out;
    lame_set_in_samplerate(gf, kSampleRate);
    lame_set_out_samplerate(gf, kSampleRate);
    lame_set_num_channels(gf, pcm.channels);
    lame_set_mode(gf, pcm.channels == 2 ? JOINT_STEREO : MONO);
    lame_set_brate(gf, pcm.channels == 2 ? 128 : 96);
    lame_set_quality(gf, 5);
    lame_set_bWriteVbrTag(gf, 1); // the Info tag carries the encoder delay and padding for gapless decoding
    if (lame_init_params(gf) < 0) {
        lame_close(gf);
        return out;
    }
    size_t frames = pcm.frames();
    std::vector<float> l(frames), r(frames);
    for (size_t i = 0; i < frames; ++i) {
        l[i] = pcm.samples[i * static_cast<size_t>(pcm.channels)] * 32767.0f;
        // LAME's float input uses the 16-bit range, hence the scaling. Mono clips repeat their one
        // channel in r.
        r[i] = pcm.samples[i * static_cast<size_t>(pcm.channels) + (pcm.channels == 2 ? 1 : 0)] * 32767.0f;
    }
    // LAME's documented worst case is 1.25 * frames + 7200 bytes; the rest is headroom, and the
    // flush reuses this buffer once out has its copy.
    std::vector<unsigned char> buf(frames * 5 / 4 + 7200 + 16384);
    int n = lame_encode_buffer_float(gf, l.data(), r.data(), static_cast<int>(frames), buf.data(),
                                     static_cast<int>(buf.size()));
    if (n < 0) {
        lame_close(gf);
        return out;
    }
    out.assign(buf.begin(), buf.begin() + n);
    n = lame_encode_flush(gf, buf.data(), static_cast<int>(buf.size()));
    if (n > 0) out.insert(out.end(), buf.begin(), buf.begin() + n);
    // the first frame was a placeholder for the Info tag; write the real one over it
    unsigned char tag[4096];
    // The tag describes the finished stream, so it is fetched after the flush and before
    // lame_close.
    size_t tn = lame_get_lametag_frame(gf, tag, sizeof tag);
    if (tn > 0 && tn <= out.size()) std::memcpy(out.data(), tag, tn);
    lame_close(gf);
    return out;
}

} // namespace artgen
