// The demo-data maker's entry point.
#include "tools/demodata/Runner.h"

#include <iostream>

int main(int argc, char** argv) {
    return Tools::DemoData::Run(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
