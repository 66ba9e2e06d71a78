// The manifest's text and the game folder's safety rules.
#include "tools/demodata/GameFolder.h"

#include "tools/demodata/Recipe.h"
#include "tools/demodata/Stamp.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace Tools::DemoData {

namespace fs = std::filesystem;

// Keeps the record of what was written to a game folder and uses it to decide what may be reused,
// overwritten or deleted. FormatManifest and ParseManifest turn the record into lines of text and
// back. CheckGameFolder refuses a folder with foreign content, IsUpToDate compares the listed
// files with their hashes, and RemoveEarlierOutput deletes the listed files. WriteGameFile does
// not touch the manifest, so its caller must record each file, and the old output has to be
// removed while the old manifest is still there.
std::string FormatManifest(const Manifest& manifest) {
    std::string text;
    if (!manifest.made.empty()) {
        text += "made " + manifest.made + "\n";
    }
    for (const std::string& file : manifest.files) {
        const auto hash = manifest.hashes.find(file);
        text += "file " + file + (hash == manifest.hashes.end() ? "" : " " + hash->second) + "\n";
    }
    for (const Manifest::Cell& cell : manifest.cells) {
        // Six hex digits and the terminating zero fit because the mask cuts the value to 24 bits:
        // 0xFF30A0C8 is written as 30a0c8.
        char colour[8];
        std::snprintf(colour, sizeof(colour), "%06x", cell.colour & 0xFFFFFFu);
        text += "cell " + cell.picture + " " + std::to_string(cell.index) + " " + colour + "\n";
    }
    return text;
}

bool ParseManifest(std::string_view text, Manifest* manifest, std::string* error) {
    // Lines are collected here and moved out at the end, so a bad line leaves the caller's
    // manifest as it was.
    Manifest read;
    std::istringstream lines{std::string(text)};
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        // Counted before blank lines are skipped, so the number in the error matches the line in
        // an editor.
        ++number;
        std::istringstream fields(line);
        std::string kind, path, index, colour, rest;
        // Missing fields stay empty, and the tests below use that to count them. Fields are split
        // at white space, so a stamp or path must not contain any. "cell a.bmp 3 30a0c8" fills the
        // first four and leaves rest empty.
        fields >> kind >> path >> index >> colour >> rest;
        if (kind.empty()) {
            continue;
        }
        if (kind == "made" && !path.empty() && index.empty()) {
            read.made = path;
            continue;
        }
        // A manifest of an older maker lists its files without their hashes.
        if (kind == "file" && !path.empty() && colour.empty()) {
            read.files.push_back(path);
            if (!index.empty()) {
                read.hashes[path] = index;
            }
            continue;
        }
        Manifest::Cell cell{path};
        // from_chars stops at the first character it cannot use. Comparing that position with the
        // field's end rejects an index such as "3x".
        if (kind == "cell" && rest.empty() && colour.size() == 6 &&
            std::from_chars(index.data(), index.data() + index.size(), cell.index).ptr ==
                index.data() + index.size() &&
            std::from_chars(colour.data(), colour.data() + 6, cell.colour, 16).ptr == colour.data() + 6) {
            read.cells.push_back(cell);
            continue;
        }
        *error = kManifestName;
        error->append(":").append(std::to_string(number)).append(": not a manifest line");
        return false;
    }
    *manifest = std::move(read);
    return true;
}

bool ReadWholeFile(const fs::path& path, std::string* bytes) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    if (ec || !fs::is_regular_file(path, ec)) {
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    // The size was taken beforehand, so a file that shrinks in between gives a short read and the
    // result false. The buffer may have changed even then.
    bytes->resize(size);
    in.read(bytes->data(), static_cast<std::streamsize>(size));
    return in.gcount() == static_cast<std::streamsize>(size);
}

bool CheckGameFolder(const fs::path& folder, std::string* error) {
    std::error_code ec;
    // A missing folder is acceptable because WriteGameFile makes the folders it needs.
    if (!fs::exists(folder, ec)) {
        return true;
    }
    if (!fs::is_directory(folder, ec)) {
        *error = folder.string() + " is not a folder";
        return false;
    }
    // The manifest's presence is enough here; its text is first parsed when the earlier output is
    // removed.
    if (fs::is_regular_file(folder / kManifestName, ec) || fs::is_empty(folder, ec)) {
        return true;
    }
    *error = folder.string() + " is not empty and holds no " + kManifestName + ": refusing to write there";
    return false;
}

bool IsUpToDate(const fs::path& folder, const std::string& stamp) {
    std::string text, error, bytes;
    Manifest manifest;
    // An empty stamp is refused first, since it would equal the empty made field of a manifest
    // that has no "made" line.
    if (stamp.empty() || !ReadWholeFile(folder / kManifestName, &text) ||
        !ParseManifest(text, &manifest, &error) || manifest.made != stamp) {
        return false;
    }
    for (const std::string& file : manifest.files) {
        const auto hash = manifest.hashes.find(file);
        // A file listed without a hash cannot be verified and counts as out of date. The path is
        // tested before anything is read through it. Files in the folder that the manifest does
        // not list are not looked at.
        if (hash == manifest.hashes.end() || !IsSafeRelativePath(file) ||
            !ReadWholeFile(folder / file, &bytes) || ContentHash(bytes) != hash->second) {
            return false;
        }
    }
    return true;
}

bool RemoveEarlierOutput(const fs::path& folder, std::string* error) {
    const fs::path manifestPath = folder / kManifestName;
    std::error_code ec;
    // Without a manifest nothing is known to be the tool's own, so nothing is deleted and the call
    // succeeds.
    if (fs::exists(manifestPath, ec)) {
        std::string text;
        if (!ReadWholeFile(manifestPath, &text)) {
            *error = "cannot read " + manifestPath.string();
            return false;
        }
        Manifest manifest;
        if (!ParseManifest(text, &manifest, error)) {
            *error = (folder / *error).string();
            return false;
        }
        for (const std::string& file : manifest.files) {
            if (!IsSafeRelativePath(file)) {
                continue;
            }
            // A file that is already gone is no error for remove, and a failure here does not stop
            // the loop.
            fs::remove(folder / file, ec);
            // The folders the file leaves empty go too; one holding anything else stays.
            for (fs::path parent = fs::path(file).parent_path(); !parent.empty();
                 parent = parent.parent_path()) {
                // For obj/small/a.bmp this tries obj/small and then obj. The path is relative, so
                // it runs out before the game folder itself is reached. A folder that stays also
                // keeps its parents non-empty, so the walk can end there.
                if (!fs::is_directory(folder / parent, ec) || !fs::is_empty(folder / parent, ec)) {
                    break;
                }
                fs::remove(folder / parent, ec);
            }
        }
    }
    // Goes last, so that a run broken off halfway still leaves the list for the next one. A
    // missing manifest does not set ec.
    fs::remove(manifestPath, ec);
    if (ec) {
        *error = "cannot remove " + manifestPath.string() + ": " + ec.message();
        return false;
    }
    return true;
}

bool WriteGameFile(const fs::path& folder, const std::string& relative, std::string_view bytes,
                   std::string* error) {
    const fs::path path = folder / relative;
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffered bytes, so a full disk may show only now; the stream is tested
    // after this and not before.
    out.close();
    if (ec || !out) {
        *error = "cannot write " + path.string();
        return false;
    }
    return true;
}

} // namespace Tools::DemoData
