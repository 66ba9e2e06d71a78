// Writes the seed corpora of the sound file fuzz targets: WAVE files of several layouts and Ogg Vorbis files
// encoded here, each after its control byte.
//   MakeSoundSeeds <WaveFileFuzz seed folder> <OggFileFuzz seed folder>
#include "tests/support/SoundFixtures.h"

#include <fstream>
#include <string>

using namespace CorvelTest;

namespace {

void Put(const std::string& folder, const std::string& name, char control, const std::string& bytes) {
    std::ofstream(folder + "/" + name, std::ios::binary) << control << bytes;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        return 2;
    }
    const std::string wave = argv[1];
    const std::string ogg = argv[2];
    const std::string header = "RIFF" + Le32(0) + "WAVEfmt " + Le32(16) + FormatBody(1, 8, 8000);
    Put(wave, "mono8", '\x03', Wave(1, 8, 8000, std::string(400, '\x80')));
    Put(wave, "stereo16", '\x10', Wave(2, 16, 22050, Bytes(Tone(300, 2, 22050, 441))));
    Put(wave, "chunk-before-data", '\x21',
        header + "LIST" + Le32(4) + "abcd" + "data" + Le32(64) + std::string(64, 'a'));
    Put(wave, "lying-size", '\x41', Wave(2, 16, 44100, std::string(100, 'b'), 100000));
    Put(wave, "empty", '\x01', Wave(2, 16, 44100, "") + "pad!");

    Put(ogg, "mono", '\x07', EncodeOgg(Tone(4000, 1, 8000, 500), 1, 8000));
    Put(ogg, "stereo", '\x30', EncodeOgg(Tone(6000, 2, 22050, 441), 2, 22050, 0.0f));
    Put(ogg, "silent", '\x01', EncodeOgg(std::vector<int16_t>(2000), 1, 11025, -0.1f));
    return 0;
}
