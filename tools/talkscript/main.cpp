// The talk-script compiler's entry point.
#include "tools/talkscript/TalkScript.h"

#include <iostream>

int main(int argc, char** argv) {
    return Tools::TalkScript::Run(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
