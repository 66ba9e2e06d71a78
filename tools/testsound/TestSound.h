// The test tune the game plays until it has music of its own, and the Ogg Vorbis encoder that writes it
// (tests encode their sound fixtures with it too).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Tools::TestSound {

constexpr int kTuneRate = 44100;
constexpr int kTuneChannels = 2;
// Long enough to play as a stream; its notes all ring at one pitch, so a listener can check what it hears.
constexpr double kTuneSeconds = 6.0;
constexpr double kTuneHz = 440.0;

// An Ogg Vorbis file of interleaved 16-bit frames, at the encoder's variable bit rate of the given quality;
// empty when the encoder refuses the layout.
std::string EncodeOgg(const std::vector<int16_t>& samples, int channels, long rate, float quality = 0.3f);

// The tune's frames: notes of the pitch every half second, each struck loud and dying away to a third, the
// last one ending where the first begins so that it loops without a click (the pitch times kTuneSeconds
// whole).
std::vector<int16_t> MakeTune(double hz = kTuneHz);

// Writes the tune as an Ogg Vorbis file; false when it cannot be written.
bool WriteTune(const std::string& path, double hz = kTuneHz);

// The three system sounds of the script frame, short blips of rising pitch: folder/sys/004.ogg, 001.ogg and
// 002.ogg; false when one cannot be written.
bool WriteSystemSounds(const std::string& folder);

// The slash effects' sounds under "se": "se_kin01.ogg", "se_kin02.ogg", "se_bun01.ogg", "se_bun02.ogg",
// "se_nuke25.ogg", "se_gusya.ogg" and "se_bakin.ogg", short falling tones of a pitch each; false when one
// cannot be written.
bool WriteDemoSounds(const std::string& folder);

// The talk sample's sounds: its music "bgm/talkdemo.ogg", the tune at kTalkMusicHz; the voices
// "voice/talkdemo001.ogg" .. "talkdemo003.ogg", the tune at kTuneHz; the sound effect "se/talkdemo_se.ogg",
// a short tone of kTalkEffectHz. False when one cannot be written.
constexpr double kTalkMusicHz = 330.0;
constexpr double kTalkEffectHz = 880.0;
bool WriteTalkDemoSounds(const std::string& folder);

// What a listener hears in interleaved 16-bit frames: the loudness of the first channel as the root mean
// square of its samples, and its pitch from the rate of its rising zero crossings (0 for silence).
struct Heard {
    double rms = 0.0;
    double hz = 0.0;
};
Heard Listen(const int16_t* samples, size_t frames, int channels, int rate);

} // namespace Tools::TestSound
