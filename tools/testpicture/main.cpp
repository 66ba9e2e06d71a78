// The test picture maker's entry point: testpicture <folder> writes folder/testpicture.bmp and .alp.
#include "tools/testpicture/TestPicture.h"

#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: testpicture <folder>\n";
        return 2;
    }
    if (!Tools::TestPicture::WritePicture(std::string(argv[1]) + "/testpicture", 800, 600)) {
        std::cerr << "testpicture: cannot write into " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
