// The sample game's sounds: a steady tone of a pitch, as Ogg Vorbis.
#pragma once

#include <string>

namespace Tools::DemoData {

constexpr int kToneRate = 44100;

// seconds x kToneRate frames of a sine at hz on every channel, at a third of full scale, faded in and out
// over 10 ms so that it starts and ends without a click; encoded with the fixed stream serial of the test
// sound encoder, so the same tone gives the same bytes.
std::string MakeToneOgg(double seconds, double hz, int channels);

} // namespace Tools::DemoData
