// Writes the seed corpus of the movie fuzz target: small movies in the game's codecs and a lossless one.
//   MakeMovieSeeds <MovieFuzz seed folder>
#include "tools/testmovie/TestMovie.h"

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
    return Tools::TestMovie::WriteMovie(folder + "/small.wmv", wmv) &&
                   Tools::TestMovie::WriteMovie(folder + "/small.mkv", lossless)
               ? 0
               : 1;
}
