// The test picture maker's entry point: testpicture <folder> writes folder/testpicture.bmp and .alp, and the
// second picture folder/testpicture2.bmp and .alp.
#include "tools/testpicture/TestPicture.h"

#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: testpicture <folder>\n";
        return 2;
    }
    const std::string folder = argv[1];
    if (!Tools::TestPicture::WritePicture(folder + "/testpicture", 800, 600) ||
        !Tools::TestPicture::WritePicture(folder + "/testpicture2", 800, 600,
                                          Tools::TestPicture::MakeSecondTexels(800, 600))) {
        std::cerr << "testpicture: cannot write into " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
