// The pak maker's entry point.
#include "tools/pakmaker/PakMaker.h"

#include <iostream>

int main(int argc, char** argv) {
    return Tools::PakMaker::Run(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
