// Packing, listing and extracting paks with the engine's own payload code.
#include "tools/pakmaker/PakMaker.h"

#include "engine/base/file/PackFormat.h"
#include "engine/base/file/PakBuilder.h"
#include "engine/base/file/Zip.h"
#include "engine/base/file/ZipSingleFile.h"
#include "platform/fs/PathMapping.h"
#include "platform/text/ShiftJis.h"
#include "tools/parallel/Parallel.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <ostream>
#include <string_view>

namespace Tools::PakMaker {
namespace {

namespace File = QuonGameSDK4th::Base::File;
namespace fs = std::filesystem;

bool ReadWhole(const fs::path& path, std::string* bytes, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = "cannot read " + path.string();
        return false;
    }
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool WriteWhole(const fs::path& path, const std::string& bytes, std::string* error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) {
        *error = "cannot write " + path.string();
        return false;
    }
    return true;
}

// A host name in Shift-JIS, refused when code page 932 cannot hold it.
bool ToStoredName(const std::string& utf8, std::string* sjis, std::string* error) {
    *sjis = Platform::Text::Utf8ToShiftJis(utf8);
    if (Platform::Text::ShiftJisToUtf8(*sjis) != utf8) {
        *error = "name has characters Shift-JIS cannot hold: " + utf8;
        return false;
    }
    return true;
}

// A stored name as a path below folder; false for one that is empty, rooted, has a drive or climbs out.
bool ToHostName(const std::string& storedName, fs::path* relative) {
    std::string slashed;
    for (size_t i = 0; i < storedName.size(); ++i) {
        const auto c = static_cast<unsigned char>(storedName[i]);
        if (Platform::Text::IsLeadByte(c) && i + 1 < storedName.size()) {
            slashed += storedName.substr(i++, 2);
        } else {
            slashed.push_back(c == '\\' ? '/' : static_cast<char>(c));
        }
    }
    *relative = fs::path(Platform::Text::ShiftJisToUtf8(slashed)).lexically_normal();
    if (slashed.empty() || slashed[0] == '/' || slashed.find(':') != std::string::npos || relative->empty()) {
        return false;
    }
    for (const fs::path& part : *relative) {
        if (part == "..") {
            return false;
        }
    }
    return true;
}

bool Unpack(const std::string& bytes, const ListedEntry& entry, std::string* data) {
    if (static_cast<uint64_t>(entry.offset) + entry.size > bytes.size()) {
        return false;
    }
    std::string payload = bytes.substr(entry.offset, entry.size);
    File::CZip zip;
    zip.SetPacked(payload.data(), static_cast<uint32_t>(payload.size()));
    if (!zip.Unpack()) {
        return false;
    }
    data->assign(reinterpret_cast<const char*>(zip.GetUnpacked()), zip.GetUnpackedSize());
    return true;
}

bool ParsePak(const std::string& bytes, std::vector<ListedEntry>* entries, std::string* error) {
    entries->clear();
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto magic = std::string_view(bytes).substr(0, File::kPakMagicSize);
    if (bytes.size() < File::kPakHeaderSize) {
        *error = "too short for a pak";
        return false;
    }
    const uint32_t number = File::ReadLittleEndian32(data + File::kPakMagicSize);
    const uint64_t rest = bytes.size() - File::kPakHeaderSize;
    if (magic == File::kSingleFilePakMagic) {
        if (number == 0 || number > File::kMaxSingleFileName || number + 8ull > rest) {
            *error = "damaged single-file pak";
            return false;
        }
        const File::PakEntryRecord record = File::DecodePakEntry(data + File::kPakHeaderSize, number);
        entries->push_back({std::string(record.storedName), record.offset, record.size});
        return true;
    }
    if (magic != File::kDirectoryPakMagic || number > rest) {
        *error = "not a pak";
        return false;
    }
    const File::DirectoryWalk walk =
        File::WalkPakDirectory(data + File::kPakHeaderSize, number, [&](const File::PakEntryRecord& record) {
            entries->push_back({std::string(record.storedName), record.offset, record.size});
            return false;
        });
    if (walk != File::DirectoryWalk::kEnded) {
        *error = "damaged directory";
        return false;
    }
    return true;
}

// "data" and "data/" both give "data.pak".
fs::path DirectoryPakBeside(const fs::path& folder) {
    fs::path normal = folder.lexically_normal();
    if (normal.filename().empty()) {
        normal = normal.parent_path();
    }
    return normal.string() + ".pak";
}

} // namespace

bool BuildFolderPak(std::vector<FileToPack> files, std::string* pak, std::string* error) {
    std::sort(files.begin(), files.end(),
              [](const FileToPack& a, const FileToPack& b) { return a.relative < b.relative; });
    std::vector<File::PakSourceFile> payloads(files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        std::string name = files[i].relative.generic_string();
        std::replace(name.begin(), name.end(), '/', '\\');
        if (!ToStoredName(name, &payloads[i].storedName, error)) {
            return false;
        }
    }
    std::vector<char> packed(files.size());
    Parallel::ForEachIndex(files.size(), [&](size_t i) {
        packed[i] = File::BuildPayload(files[i].data, &payloads[i].data) ? 1 : 0;
    });
    if (std::find(packed.begin(), packed.end(), 0) != packed.end() ||
        !File::AssembleDirectoryPak(payloads, pak)) {
        *error = "an empty file, or a name longer than 251 bytes";
        return false;
    }
    return true;
}

bool PackFolder(const fs::path& folder, const fs::path& pak, std::string* error) {
    std::error_code failure;
    if (!fs::is_directory(folder, failure)) {
        *error = "not a folder: " + folder.string();
        return false;
    }
    std::vector<FileToPack> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder, failure)) {
        if (entry.is_regular_file()) {
            files.push_back({entry.path().lexically_relative(folder), {}});
        }
    }
    if (failure) {
        *error = "cannot list " + folder.string();
        return false;
    }
    for (FileToPack& file : files) {
        if (!ReadWhole(folder / file.relative, &file.data, error)) {
            return false;
        }
    }
    std::string bytes, why;
    if (!BuildFolderPak(std::move(files), &bytes, &why)) {
        *error = "cannot pack " + folder.string() + ": " + why;
        return false;
    }
    return WriteWhole(pak, bytes, error);
}

bool PackFile(const fs::path& file, fs::path pak, std::string* error) {
    File::PakSourceFile source;
    if (!ToStoredName(file.filename().string(), &source.storedName, error) ||
        !ReadWhole(file, &source.data, error)) {
        return false;
    }
    if (pak.empty()) {
        const std::string windows =
            Platform::Fs::FromHostPath(fs::absolute(file).lexically_normal().string());
        pak = Platform::Fs::ToHostPath(File::SingleFilePakName(windows));
    }
    std::string bytes;
    if (!File::BuildSingleFilePak(source, &bytes)) {
        *error = "cannot pack " + file.string() + " (empty, or its name is too long)";
        return false;
    }
    return WriteWhole(pak, bytes, error);
}

bool PackPayload(const fs::path& file, const fs::path& payload, std::string* error) {
    std::string data, bytes;
    if (!ReadWhole(file, &data, error)) {
        return false;
    }
    if (!File::BuildPayload(data, &bytes)) {
        *error = "cannot pack " + file.string() + " (empty)";
        return false;
    }
    return WriteWhole(payload, bytes, error);
}

bool ListPak(const fs::path& pak, std::vector<ListedEntry>* entries, std::string* error) {
    std::string bytes;
    return ReadWhole(pak, &bytes, error) && ParsePak(bytes, entries, error);
}

bool ExtractPak(const fs::path& pak, const fs::path& folder, std::string* error) {
    std::string bytes;
    std::vector<ListedEntry> entries;
    if (!ReadWhole(pak, &bytes, error) || !ParsePak(bytes, &entries, error)) {
        return false;
    }
    for (const ListedEntry& entry : entries) {
        fs::path relative;
        std::string data;
        if (!ToHostName(entry.storedName, &relative)) {
            *error = "refused entry name outside the folder";
            return false;
        }
        if (!Unpack(bytes, entry, &data)) {
            *error = "damaged entry " + Platform::Text::ShiftJisToUtf8(entry.storedName);
            return false;
        }
        std::error_code ignored;
        fs::create_directories((folder / relative).parent_path(), ignored);
        if (!WriteWhole(folder / relative, data, error)) {
            return false;
        }
    }
    return true;
}

int Run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    const auto usage = [&err]() {
        err << "usage: pakmaker pack <folder> [<pak>]      a directory pak (default: <folder>.pak)\n"
               "       pakmaker pack-file <file> [<pak>]   a single-file pak (default: its name beside the "
               "file)\n"
               "       pakmaker payload <file> <output>    the file as one packed payload, as a save file "
               "is\n"
               "       pakmaker list <pak>\n"
               "       pakmaker extract <pak> <folder>\n";
        return 2;
    };
    if (arguments.size() < 2) {
        return usage();
    }
    const std::string& command = arguments[0];
    const fs::path first = arguments[1];
    const fs::path second = arguments.size() > 2 ? fs::path(arguments[2]) : fs::path();
    std::string error;
    bool done = false;
    if (command == "pack" && arguments.size() <= 3) {
        done = PackFolder(first, second.empty() ? DirectoryPakBeside(first) : second, &error);
    } else if (command == "pack-file" && arguments.size() <= 3) {
        done = PackFile(first, second, &error);
    } else if (command == "payload" && arguments.size() == 3) {
        done = PackPayload(first, second, &error);
    } else if (command == "list" && arguments.size() == 2) {
        std::vector<ListedEntry> entries;
        done = ListPak(first, &entries, &error);
        for (const ListedEntry& entry : entries) {
            out << Platform::Text::ShiftJisToUtf8(entry.storedName) << '\t' << entry.size << '\n';
        }
    } else if (command == "extract" && arguments.size() == 3) {
        done = ExtractPak(first, second, &error);
    } else {
        return usage();
    }
    if (!done) {
        err << "pakmaker: " << error << '\n';
        return 1;
    }
    return 0;
}

} // namespace Tools::PakMaker
