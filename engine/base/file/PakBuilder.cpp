// Building payloads and paks.
#include "engine/base/file/PakBuilder.h"

#include "engine/base/file/PackFormat.h"
#include "engine/base/file/Zip.h"

namespace QuonGameSDK4th::Base::File {
namespace {

void AppendNumber(std::string* out, uint32_t value) {
    unsigned char bytes[4];
    WriteLittleEndian32(bytes, value);
    out->append(reinterpret_cast<const char*>(bytes), sizeof(bytes));
}

// N, the name with its zero, and the coded offset and size.
void AppendEntry(std::string* out, const std::string& storedName, uint32_t offset, uint32_t size) {
    const uint32_t key = PakNameKey(storedName);
    AppendNumber(out, static_cast<uint32_t>(storedName.size() + 1));
    out->append(storedName);
    out->push_back('\0');
    AppendNumber(out, offset ^ key);
    AppendNumber(out, size ^ key);
}

bool IsStorable(const std::string& name, uint32_t limit) {
    return !name.empty() && name.find('\0') == std::string::npos && name.size() + 1 <= limit;
}

} // namespace

bool BuildPayload(std::string_view data, std::string* payload) {
    CZip zip;
    zip.SetSource(data.data(), static_cast<uint32_t>(data.size()));
    if (data.size() > 0xFFFFFFFFu || !zip.Pack()) {
        return false;
    }
    payload->assign(reinterpret_cast<const char*>(zip.GetPacked()), zip.GetPackedSize());
    return true;
}

bool BuildDirectoryPak(const std::vector<PakSourceFile>& files, std::string* pak) {
    std::vector<PakSourceFile> payloads(files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        payloads[i].storedName = files[i].storedName;
        if (!BuildPayload(files[i].data, &payloads[i].data)) {
            return false;
        }
    }
    return AssembleDirectoryPak(payloads, pak);
}

bool AssembleDirectoryPak(const std::vector<PakSourceFile>& payloads, std::string* pak) {
    uint64_t directorySize = 4; // the terminating zero length
    uint64_t total = kPakHeaderSize;
    for (const PakSourceFile& entry : payloads) {
        if (!IsStorable(entry.storedName, kMaxDirectoryEntryName)) {
            return false;
        }
        directorySize += 4 + entry.storedName.size() + 1 + 8;
        total += 4 + entry.storedName.size() + 1 + 8 + entry.data.size();
    }
    if (total + 4 > 0xFFFFFFFFu) {
        return false; // offsets are 32-bit
    }
    pak->assign(kDirectoryPakMagic);
    AppendNumber(pak, static_cast<uint32_t>(directorySize));
    auto offset = static_cast<uint32_t>(kPakHeaderSize + directorySize);
    for (const PakSourceFile& entry : payloads) {
        AppendEntry(pak, entry.storedName, offset, static_cast<uint32_t>(entry.data.size()));
        offset += static_cast<uint32_t>(entry.data.size());
    }
    AppendNumber(pak, 0);
    for (const PakSourceFile& entry : payloads) {
        pak->append(entry.data);
    }
    return true;
}

bool BuildSingleFilePak(const PakSourceFile& file, std::string* pak) {
    std::string payload;
    if (!IsStorable(file.storedName, kMaxSingleFileName) ||
        file.storedName.find_first_of("\\/") != std::string::npos || !BuildPayload(file.data, &payload)) {
        return false;
    }
    pak->assign(kSingleFilePakMagic);
    const auto offset = static_cast<uint32_t>(kPakHeaderSize + file.storedName.size() + 1 + 8);
    AppendEntry(pak, file.storedName, offset, static_cast<uint32_t>(payload.size()));
    pak->append(payload);
    return true;
}

} // namespace QuonGameSDK4th::Base::File
