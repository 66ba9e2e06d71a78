// Temporary folders for tests: a fresh one removed with everything in it at the end, and a scoped current
// folder.
#pragma once

#include "platform/fs/PathMapping.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace CorvelTest {

class TempFolder {
public:
    // Made by mkdtemp: process numbers come round again, and a folder left by an earlier process of the same
    // number may still be written to by what that process started.
    TempFolder() {
        static std::atomic<int> serial{0};
        std::string pattern =
            (std::filesystem::temp_directory_path() /
             ("corvel-" + std::to_string(::getpid()) + "-" + std::to_string(serial++) + "-XXXXXX"))
                .string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::filesystem::filesystem_error("cannot make a temporary folder", pattern,
                                                    std::error_code(errno, std::generic_category()));
        }
        m_Host = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_Host, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Host() const { return m_Host; }
    // The folder as the engine names it ("Z:\tmp\corvel-..."), or a path below it.
    std::string Windows(const std::string& relative = "") const {
        const std::string root = Platform::Fs::FromHostPath(m_Host.string());
        return relative.empty() ? root : root + "\\" + relative;
    }

    // Writes bytes to a host path below the folder, making the folders on the way.
    void Write(const std::string& relativeHost, const std::string& bytes) const {
        const std::filesystem::path path = m_Host / relativeHost;
        std::filesystem::create_directories(path.parent_path());
        // Removed rather than truncated: truncating a file just written makes the file system flush it.
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        std::ofstream(path, std::ios::binary) << bytes;
    }
    std::string Read(const std::string& relativeHost) const {
        std::ifstream in(m_Host / relativeHost, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::filesystem::path m_Host;
};

// Makes a folder the current one for its lifetime.
class CurrentFolder {
public:
    explicit CurrentFolder(const std::filesystem::path& folder) : m_Saved(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~CurrentFolder() { std::filesystem::current_path(m_Saved); }
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

private:
    std::filesystem::path m_Saved;
};

} // namespace CorvelTest
