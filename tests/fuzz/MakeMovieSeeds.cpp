// Writes the seed corpus of the movie fuzz target: small movies in the game's codecs and a lossless one, and
// a sound file of another kind whose numbers are absurd.
//   MakeMovieSeeds <MovieFuzz seed folder>
#include "tools/testmovie/TestMovie.h"

#include <fstream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        return 2;
    }
    const std::string folder = argv[1];
    Tools::TestMovie::MovieSpec wmv;
    wmv.width = 32;
    wmv.height = 16;
    wmv.frames = 3;
    Tools::TestMovie::MovieSpec lossless = wmv;
    lossless.codec = Tools::TestMovie::Codec::Lossless;
    lossless.frames = 2;
    lossless.sound = false;
    // Sun audio: 16-bit samples, one channel at a thousand million samples a second.
    std::ofstream(folder + "/absurd.au", std::ios::binary)
        << std::string(".snd\0\0\0\x18\xff\xff\xff\xff\0\0\0\x03\x3b\x9a\xca\0\0\0\0\x01", 24)
        << std::string(63, '\x11');
    return Tools::TestMovie::WriteMovie(folder + "/small.wmv", wmv) &&
                   Tools::TestMovie::WriteMovie(folder + "/small.mkv", lossless)
               ? 0
               : 1;
}
