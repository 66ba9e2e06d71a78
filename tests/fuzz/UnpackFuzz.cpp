// The input is a packed payload; a successful unpack must hold exactly the stored size, and the bytes that
// come out must pack and unpack to themselves.
#include "engine/base/file/PakBuilder.h"
#include "engine/base/file/Zip.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstring>

using QuonGameSDK4th::Base::File::BuildPayload;
using QuonGameSDK4th::Base::File::CZip;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string payload = CorvelFuzz::AsString(data, size);
    CZip zip;
    zip.SetPacked(payload.data(), static_cast<uint32_t>(payload.size()));
    if (!zip.Unpack()) {
        if (zip.GetUnpacked() != nullptr || zip.GetUnpackedSize() != 0) {
            __builtin_trap();
        }
        return 0;
    }
    const std::string unpacked(reinterpret_cast<const char*>(zip.GetUnpacked()), zip.GetUnpackedSize());
    std::string again;
    if (unpacked.empty() || !BuildPayload(unpacked, &again)) {
        return 0;
    }
    CZip check;
    check.SetPacked(again.data(), static_cast<uint32_t>(again.size()));
    if (!check.Unpack() || check.GetUnpackedSize() != unpacked.size() ||
        std::memcmp(check.GetUnpacked(), unpacked.data(), unpacked.size()) != 0) {
        __builtin_trap();
    }
    return 0;
}
