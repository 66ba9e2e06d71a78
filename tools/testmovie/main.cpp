// The test movie maker's entry point: testmovie <folder> writes folder/testmovie.wmv.
#include "tools/testmovie/TestMovie.h"

#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: testmovie <folder>\n";
        return 2;
    }
    if (!Tools::TestMovie::WriteMovie(std::string(argv[1]) + "/testmovie.wmv",
                                      Tools::TestMovie::GameMovieSpec())) {
        std::cerr << "testmovie: cannot write into " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
