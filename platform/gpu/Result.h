// Result codes of the drawing layer, numbered as the engine logs them, and their text.
#pragma once

#include <cstdint>

namespace Platform::Gpu {

using HResult = std::int32_t;

namespace Result {
constexpr HResult Ok = 0;
constexpr HResult NotImplemented = static_cast<HResult>(0x80004001);
constexpr HResult Fail = static_cast<HResult>(0x80004005);
constexpr HResult OutOfMemory = static_cast<HResult>(0x8007000E);
constexpr HResult OutOfVideoMemory = static_cast<HResult>(0x8876017C);
constexpr HResult WrongTextureFormat = static_cast<HResult>(0x88760818);
constexpr HResult UnsupportedColorOperation = static_cast<HResult>(0x88760819);
constexpr HResult UnsupportedColorArg = static_cast<HResult>(0x8876081A);
constexpr HResult UnsupportedAlphaOperation = static_cast<HResult>(0x8876081B);
constexpr HResult UnsupportedAlphaArg = static_cast<HResult>(0x8876081C);
constexpr HResult TooManyOperations = static_cast<HResult>(0x8876081D);
constexpr HResult ConflictingTextureFilter = static_cast<HResult>(0x8876081E);
constexpr HResult UnsupportedFactorValue = static_cast<HResult>(0x8876081F);
constexpr HResult ConflictingRenderState = static_cast<HResult>(0x88760821);
constexpr HResult UnsupportedTextureFilter = static_cast<HResult>(0x88760822);
constexpr HResult ConflictingTexturePalette = static_cast<HResult>(0x88760826);
constexpr HResult DriverInternalError = static_cast<HResult>(0x88760827);
constexpr HResult NotFound = static_cast<HResult>(0x88760866);
constexpr HResult MoreData = static_cast<HResult>(0x88760867);
constexpr HResult DeviceLost = static_cast<HResult>(0x88760868);
constexpr HResult DeviceNotReset = static_cast<HResult>(0x88760869);
constexpr HResult NotAvailable = static_cast<HResult>(0x8876086A);
constexpr HResult InvalidDevice = static_cast<HResult>(0x8876086B);
constexpr HResult InvalidCall = static_cast<HResult>(0x8876086C);
constexpr HResult DriverInvalidCall = static_cast<HResult>(0x8876086D);
constexpr HResult CannotModifyIndexBuffer = static_cast<HResult>(0x88760B54);
constexpr HResult InvalidMesh = static_cast<HResult>(0x88760B55);
constexpr HResult CannotAttrSort = static_cast<HResult>(0x88760B56);
constexpr HResult SkinningNotSupported = static_cast<HResult>(0x88760B57);
constexpr HResult TooManyInfluences = static_cast<HResult>(0x88760B58);
constexpr HResult InvalidData = static_cast<HResult>(0x88760B59);
constexpr HResult LoadedMeshHasNoData = static_cast<HResult>(0x88760B5A);
} // namespace Result

inline bool Failed(HResult result) {
    return result < 0;
}
inline bool Succeeded(HResult result) {
    return result >= 0;
}

// Writes the symbolic name of a result (or "Unrecognized error: 0x%08x") into buffer, cut to length - 1
// characters and always terminated. Nothing is written when length is 0.
void GetErrorString(HResult result, char* buffer, unsigned length);

} // namespace Platform::Gpu
