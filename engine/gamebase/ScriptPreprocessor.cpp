// The script preprocessor: "#include" expanded once per resolved path (in any case), comments dropped, byte by byte.
#include "engine/gamebase/ScriptPreprocessor.h"

#include "engine/base/auxiliary/DebugPrint.h"
#include "engine/base/auxiliary/PathHelpers.h"
#include "engine/base/auxiliary/StringHelpers.h"
#include "engine/base/file/File.h"
#include "platform/fs/PathMapping.h"

#include <algorithm>

namespace QuonGameSDK4th::GameBase {
namespace {

namespace Aux = Base::Auxiliary;

bool IsLead(unsigned char byte) {
    return Aux::IsSJISLeadByte(byte);
}

// The whole file through the archive-aware layer; false when it cannot be opened or read.
bool ReadWhole(const std::string& path, std::string& text) {
    Base::File::CFile file;
    if (file.Load(path) != 1) {
        return false;
    }
    const uint32_t size = file.GetSize();
    if (size > Base::File::kMaxWholeSize) {
        return false;
    }
    text.resize(size);
    const bool ok = size == 0 || file.Read(text.data(), 1, size) == size;
    file.Close();
    return ok;
}

} // namespace

bool PreprocessScript(const std::string& fileName, std::vector<std::string>& included, std::string& out) {
    // The system's resolution removes "." and ".." from absolute names too, and file names match without
    // regard to case, so a file reached by two spellings is still included once.
    const std::string path = Platform::Fs::GetFullPathName(Aux::CollapseBackslashes(fileName));
    if (path.empty()) {
        Aux::ErrorPrint("CSquirrel::Preprocess: no full path for %s", fileName.c_str());
        return false;
    }
    const std::string key = Aux::ToLower(path);
    if (std::any_of(included.begin(), included.end(),
                    [&](const std::string& seen) { return Aux::ToLower(seen) == key; })) {
        return true;
    }
    included.push_back(path);
    std::string text;
    if (!ReadWhole(path, text)) {
        Aux::ErrorPrint("CSquirrel::Preprocess: cannot read %s", path.c_str());
        return false;
    }
    const size_t n = text.size();
    auto at = [&](size_t k) -> unsigned char { return k < n ? static_cast<unsigned char>(text[k]) : 0; };
    // Steps over one character inside a comment or a name: a lead byte takes its trail byte along.
    auto step = [&](size_t k) { return IsLead(at(k)) ? k + 2 : k + 1; };
    size_t i = 0;
    while (i < n) {
        const unsigned char c = at(i);
        const unsigned char d = at(i + 1);
        if (IsLead(c)) {
            out.append(text, i, std::min<size_t>(2, n - i));
            i += 2;
        } else if (c == '/' && d == '/') {
            i += 2;
            while (i < n && at(i) != '\n') {
                i = step(i);
            }
            ++i;
        } else if (c == '/' && d == '*') {
            // The search starts at the opening slash itself, so "/*/" closes at once.
            size_t k = i;
            while (k < n && !(at(k) == '*' && at(k + 1) == '/')) {
                k = step(k);
            }
            i = k + 2;
        } else if (c == '#' && text.compare(i + 1, 7, "include") == 0 && i + 8 < n) {
            const size_t open = text.find_first_of("\"<", i + 8);
            size_t close = open;
            if (open != std::string::npos) {
                close = open + 1;
                while (close < n && at(close) != '"' && at(close) != '>') {
                    close = step(close);
                }
            }
            if (open == std::string::npos || close >= n) {
                Aux::ErrorPrint("CSquirrel::Preprocess: malformed #include in %s", path.c_str());
                return false;
            }
            const std::string name = text.substr(open + 1, close - open - 1);
            std::string target = name;
            if (!Aux::IsAbsolutePath(name)) {
                std::string folder, ignored;
                Aux::SplitDirectory(path, &folder, &ignored);
                target = folder + "\\" + name;
            }
            if (!PreprocessScript(target, included, out)) {
                Aux::ErrorPrint("CSquirrel::Preprocess: include of %s failed in %s", name.c_str(),
                                path.c_str());
                return false;
            }
            i = close + 2;
        } else if (c == '#') {
            ++i;
        } else {
            out.push_back(static_cast<char>(c));
            ++i;
        }
    }
    return true;
}

} // namespace QuonGameSDK4th::GameBase
