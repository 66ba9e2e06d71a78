// The test tune and the Ogg Vorbis encoder.
#include "tools/testsound/TestSound.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

namespace Tools::TestSound {

// Takes interleaved samples and returns a whole Ogg file in memory. Data goes from sample buffers
// to blocks, from blocks to packets and from packets to pages, each stage being drained before
// more samples go in. An empty string means the encoder refused the settings, which the writers
// below report as failure.
std::string EncodeOgg(const std::vector<int16_t>& samples, int channels, long rate, float quality) {
    std::string out;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, rate, quality) != 0) {
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    // The serial number only has to be unique among the streams of one file, and this file has a
    // single stream; a fixed one keeps the output repeatable.
    ogg_stream_init(&stream, 1234);
    ogg_packet header, commentHeader, codeHeader;
    // A decoder needs these three headers, in this order, before any audio.
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    ogg_page page;
    // The page points into memory the stream owns and reuses, so its bytes are copied out before
    // the next page is asked for.
    auto append = [&out, &page] {
        out.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
        out.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
    };
    // Flushing forces the headers out although they don't fill a page, so that the audio starts on
    // a fresh page as Vorbis in Ogg requires.
    while (ogg_stream_flush(&stream, &page) != 0) {
        append();
    }
    // Samples left over from an incomplete last frame are dropped.
    const size_t frames = samples.size() / static_cast<size_t>(channels);
    size_t done = 0;
    bool finished = false;
    while (!finished) {
        // 10000 frames go in as 4096, 4096 and 1808; the next chunk is 0 and ends the stream.
        // Empty input gets there on the first pass.
        const size_t chunk = std::min<size_t>(4096, frames - done);
        if (chunk == 0) {
            // Writing zero frames tells the encoder that the input is over; the drain loop below
            // still has to run once more to fetch the last blocks.
            vorbis_analysis_wrote(&dsp, 0);
            finished = true;
        } else {
            float** buffers = vorbis_analysis_buffer(&dsp, static_cast<int>(chunk));
            for (size_t i = 0; i < chunk; ++i) {
                for (int c = 0; c < channels; ++c) {
                    // Splits the interleaved samples into one buffer per channel and scales them
                    // to the range from -1 to just under 1.
                    buffers[c][i] = samples[(done + i) * static_cast<size_t>(channels) + c] / 32768.0f;
                }
            }
            vorbis_analysis_wrote(&dsp, static_cast<int>(chunk));
            done += chunk;
        }
        // One chunk may yield no block or several, so every stage loops until it has nothing more
        // to give.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    append();
                }
            }
        }
    }
    // Writes out whatever packets still wait in a page that never filled.
    while (ogg_stream_flush(&stream, &page) != 0) {
        append();
    }
    // Taken down in reverse order of setup; the info goes last because the encoder state refers to
    // it.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

std::vector<int16_t> MakeTune(double hz) {
    constexpr double kNoteSeconds = 0.5;
    constexpr double kPeak = 12000.0;
    const auto frames = static_cast<size_t>(kTuneSeconds * kTuneRate);
    std::vector<int16_t> samples(frames * kTuneChannels);
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kTuneRate;
        // Time since the current note began; its return to 0 every half second restarts the
        // envelope and gives the steady tone a beat.
        const double intoNote = std::fmod(t, kNoteSeconds);
        // Starts at 1 and sinks towards a third: at the end of a note it is about 0.37, a peak
        // near 4400 of 12000, so the tune never falls silent.
        const double envelope = 1.0 / 3.0 + 2.0 / 3.0 * std::exp(-6.0 * intoNote);
        // The tune lasts a whole number of cycles, so the loop joins in phase.
        const auto value = static_cast<int16_t>(std::lround(kPeak * envelope * std::sin(2 * M_PI * hz * t)));
        // The same value goes to every channel.
        std::fill_n(samples.begin() + static_cast<std::ptrdiff_t>(i * kTuneChannels), kTuneChannels, value);
    }
    return samples;
}

// The file is created even when encoding gave nothing, so both the bytes and the stream decide the
// result.
bool WriteTune(const std::string& path, double hz) {
    const std::string bytes = EncodeOgg(MakeTune(hz), kTuneChannels, kTuneRate);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return !bytes.empty() && file.good();
}

bool WriteSystemSounds(const std::string& folder) {
    constexpr double kBlipSeconds = 0.15;
    constexpr struct {
        const char* name;
        double hz;
    } kBlips[] = {{"004.ogg", 660.0}, {"001.ogg", 880.0}, {"002.ogg", 990.0}};
    std::error_code error;
    std::filesystem::create_directories(folder + "/sys", error);
    // At the end of a blip the decay below has reached exp(-3), about 5 % of the peak, so the cut
    // is hardly heard.
    const auto frames = static_cast<size_t>(kBlipSeconds * kTuneRate);
    for (const auto& blip : kBlips) {
        std::vector<int16_t> samples(frames * kTuneChannels);
        for (size_t i = 0; i < frames; ++i) {
            const double t = static_cast<double>(i) / kTuneRate;
            const auto value = static_cast<int16_t>(
                std::lround(8000.0 * std::exp(-20.0 * t) * std::sin(2 * M_PI * blip.hz * t)));
            std::fill_n(samples.begin() + static_cast<std::ptrdiff_t>(i * kTuneChannels), kTuneChannels,
                        value);
        }
        const std::string bytes = EncodeOgg(samples, kTuneChannels, kTuneRate);
        std::ofstream file(folder + "/sys/" + blip.name, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (bytes.empty() || !file.good()) {
            return false;
        }
    }
    return true;
}

namespace {

// A tone that fades out over a quarter of a second.
bool WriteFadingTone(const std::string& path, double hz) {
    constexpr int kFrames = kTuneRate / 4;
    std::vector<int16_t> samples(static_cast<size_t>(kFrames) * kTuneChannels);
    for (int i = 0; i < kFrames; ++i) {
        // A straight line from 1 down to 1 / kFrames, so the tone ends next to silence without a
        // click.
        const double fade = 1.0 - static_cast<double>(i) / kFrames;
        const double value = 12000.0 * fade * std::sin(2.0 * M_PI * hz * i / kTuneRate);
        for (int c = 0; c < kTuneChannels; ++c) {
            samples[static_cast<size_t>(i) * kTuneChannels + static_cast<size_t>(c)] =
                static_cast<int16_t>(std::lround(value));
        }
    }
    const std::string bytes = EncodeOgg(samples, kTuneChannels, kTuneRate);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return !bytes.empty() && file.good();
}

} // namespace

// Gives each effect its own pitch, so that Listen can tell them apart by frequency; the first
// failure ends the run.
bool WriteDemoSounds(const std::string& folder) {
    const struct {
        const char* name;
        double hz;
    } sounds[] = {{"se_kin01", 1760.0}, {"se_kin02", 2093.0}, {"se_bun01", 220.0}, {"se_bun02", 262.0},
                  {"se_nuke25", 330.0}, {"se_gusya", 110.0},  {"se_bakin", 147.0}};
    std::error_code error;
    std::filesystem::create_directories(folder + "/se", error);
    for (const auto& sound : sounds) {
        if (!WriteFadingTone(folder + "/se/" + sound.name + ".ogg", sound.hz)) {
            return false;
        }
    }
    return true;
}

bool WriteTalkDemoSounds(const std::string& folder) {
    std::error_code error;
    for (const char* sub : {"/bgm", "/voice", "/se"}) {
        std::filesystem::create_directories(folder + sub, error);
    }
    // The voices take the pitch WriteTune uses when none is given, while the music and the effect
    // below pass their own.
    for (const char* voice : {"/voice/talkdemo001.ogg", "/voice/talkdemo002.ogg", "/voice/talkdemo003.ogg"}) {
        if (!WriteTune(folder + voice)) {
            return false;
        }
    }
    return WriteTune(folder + "/bgm/talkdemo.ogg", kTalkMusicHz) &&
           WriteFadingTone(folder + "/se/talkdemo_se.ogg", kTalkEffectHz);
}

// Measures the loudness and pitch of the first channel only. The pitch comes from counting upward
// zero crossings, which suits a plain tone with one such crossing a cycle. Empty input or a
// channel count or rate that isn't positive returns the Heard as constructed.
Heard Listen(const int16_t* samples, size_t frames, int channels, int rate) {
    Heard heard;
    if (frames == 0 || channels <= 0 || rate <= 0) {
        return heard;
    }
    double squares = 0.0;
    // Starting at frames, past any index, lets the first crossing win the min.
    size_t first = frames, last = 0, crossings = 0;
    for (size_t i = 0; i < frames; ++i) {
        const int16_t value = samples[i * static_cast<size_t>(channels)];
        squares += static_cast<double>(value) * value;
        // Counts a step from below zero to zero or above, so a sample of exactly 0 isn't counted
        // twice.
        if (i > 0 && samples[(i - 1) * static_cast<size_t>(channels)] < 0 && value >= 0) {
            first = std::min(first, i);
            last = i;
            ++crossings;
        }
    }
    heard.rms = std::sqrt(squares / static_cast<double>(frames));
    // Whole cycles between the first and the last crossing.
    if (crossings >= 2) {
        // Crossings at frames 100, 200 and 300 enclose two cycles: at a rate of 48000 that is 2 x
        // 48000 / 200 = 480 Hz. Two crossings are the least that span a cycle, and they keep the
        // divisor above zero.
        heard.hz = static_cast<double>(crossings - 1) * rate / static_cast<double>(last - first);
    }
    return heard;
}

} // namespace Tools::TestSound
