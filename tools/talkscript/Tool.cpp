// The command line of the talk-script compiler.
#include "tools/talkscript/TalkScript.h"

#include <filesystem>
#include <fstream>

namespace Tools::TalkScript {
namespace {

bool ReadWhole(const std::filesystem::path& path, std::string* bytes, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = "cannot read " + path.string();
        return false;
    }
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool WriteWhole(const std::filesystem::path& path, const std::string& bytes, std::string* error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) {
        *error = "cannot write " + path.string();
        return false;
    }
    return true;
}

} // namespace

int Run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    const bool compile = arguments.size() == 3 && arguments[0] == "compile";
    const bool list = (arguments.size() == 2 || arguments.size() == 3) && arguments[0] == "list";
    if (!compile && !list) {
        err << "usage: talkscript compile <text> <script>   the text form to a compiled talk script\n"
               "       talkscript list <script> [<text>]    a compiled talk script in the text form "
               "(default: "
               "to standard output)\n";
        return 2;
    }
    std::string input, output, error;
    bool done = ReadWhole(arguments[1], &input, &error);
    if (done && compile) {
        done = Compile(input, arguments[1], &output, &error) && WriteWhole(arguments[2], output, &error);
    } else if (done) {
        done = List(input, &output, &error);
        if (done && arguments.size() == 3) {
            done = WriteWhole(arguments[2], output, &error);
        } else if (done) {
            out << output;
        }
    }
    if (!done) {
        err << "talkscript: " << error << '\n';
        return 1;
    }
    return 0;
}

} // namespace Tools::TalkScript
