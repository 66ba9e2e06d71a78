// Windows path names over the platform's path mapping.
#include "engine/base/auxiliary/PathHelpers.h"

#include "engine/base/auxiliary/StringHelpers.h"
#include "platform/fs/PathMapping.h"

namespace QuonGameSDK4th::Base::Auxiliary {
namespace {

struct SplitPath {
    std::string drive, directory, fileName, extension;
};

// The run-time library's splitter: '/' and '\' both separate; the extension starts at the last dot.
SplitPath Split(std::string_view path) {
    SplitPath parts;
    size_t start = 0;
    if (path.size() >= 2 && path[1] == ':' && !IsSJISLeadByte(static_cast<unsigned char>(path[0]))) {
        parts.drive = std::string(path.substr(0, 2));
        start = 2;
    }
    size_t lastSeparator = std::string_view::npos;
    size_t lastDot = std::string_view::npos;
    for (size_t i = start; i < path.size(); ++i) {
        const auto c = static_cast<unsigned char>(path[i]);
        if (IsSJISLeadByte(c)) {
            ++i;
        } else if (c == '\\' || c == '/') {
            lastSeparator = i;
            lastDot = std::string_view::npos;
        } else if (c == '.') {
            lastDot = i;
        }
    }
    const size_t nameStart = lastSeparator == std::string_view::npos ? start : lastSeparator + 1;
    parts.directory = std::string(path.substr(start, nameStart - start));
    const size_t nameEnd = lastDot == std::string_view::npos ? path.size() : lastDot;
    parts.fileName = std::string(path.substr(nameStart, nameEnd - nameStart));
    parts.extension = std::string(path.substr(nameEnd));
    return parts;
}

void Ascend(const std::string& path) {
    const std::string parent = GetParentDirectory(path);
    if (parent == path) {
        return;
    }
    Ascend(parent);
    CreateFolder(parent);
}

} // namespace

bool IsAbsolutePath(std::string_view path) {
    if (path.size() < 2) {
        return false;
    }
    if (path[0] == '\\' && path[1] == '\\') {
        return true;
    }
    for (size_t i = 0; i < path.size(); ++i) {
        const auto c = static_cast<unsigned char>(path[i]);
        if (IsSJISLeadByte(c)) {
            ++i;
        } else if (c == ':') {
            return true;
        }
    }
    return false;
}

std::string MakeFullPath(std::string_view path) {
    if (path.empty()) {
        return {};
    }
    if (IsAbsolutePath(path)) {
        return CollapseBackslashes(SlashToBackslash(path));
    }
    return Platform::Fs::GetFullPathName(path);
}

std::string GetParentDirectory(std::string_view path) {
    const std::string normal = CollapseBackslashes(SlashToBackslash(path));
    size_t cut = std::string::npos;
    bool seenOther = false;
    for (size_t i = 0; i < normal.size(); ++i) {
        const auto c = static_cast<unsigned char>(normal[i]);
        if (IsSJISLeadByte(c)) {
            ++i;
            seenOther = true;
        } else if (c == '\\') {
            if (seenOther) {
                cut = i;
            }
        } else {
            seenOther = true;
        }
    }
    return cut == std::string::npos ? normal : normal.substr(0, cut);
}

void SplitDirectory(std::string_view path, std::string* folder, std::string* name) {
    const SplitPath parts = Split(path);
    std::string directory = parts.directory;
    // A leading run of backslashes is the root or a network prefix and stays.
    const size_t leading = directory.find_first_not_of('\\');
    if (leading != std::string::npos && directory.size() > 1 && directory.back() == '\\') {
        directory.pop_back();
    }
    *folder = parts.drive + directory;
    *name = parts.fileName + parts.extension;
}

void SplitFileName(std::string_view path, std::string* stem, std::string* extension) {
    const SplitPath parts = Split(path);
    *stem = parts.fileName;
    *extension = parts.extension.empty() ? std::string() : parts.extension.substr(1);
}

bool CreateFolder(std::string_view path) {
    if (path.empty()) {
        return false;
    }
    bool alreadyExists = false;
    return Platform::Fs::CreateDirectory(path, &alreadyExists) || alreadyExists;
}

bool CreateDirectoryTree(std::string_view path) {
    const std::string whole(path);
    Ascend(whole);
    return CreateFolder(whole);
}

} // namespace QuonGameSDK4th::Base::Auxiliary
