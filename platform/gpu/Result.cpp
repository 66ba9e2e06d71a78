// Text of the drawing layer's result codes.
#include "platform/gpu/Result.h"

#include <cstdio>

namespace Platform::Gpu {
namespace {

struct Name {
    HResult code;
    const char* text;
};

constexpr Name kNames[] = {
    {Result::Ok, "S_OK"},
    {Result::NotImplemented, "E_NOTIMPL"},
    {Result::Fail, "E_FAIL"},
    {Result::OutOfMemory, "E_OUTOFMEMORY"},
    {Result::OutOfVideoMemory, "D3DERR_OUTOFVIDEOMEMORY"},
    {Result::WrongTextureFormat, "D3DERR_WRONGTEXTUREFORMAT"},
    {Result::UnsupportedColorOperation, "D3DERR_UNSUPPORTEDCOLOROPERATION"},
    {Result::UnsupportedColorArg, "D3DERR_UNSUPPORTEDCOLORARG"},
    {Result::UnsupportedAlphaOperation, "D3DERR_UNSUPPORTEDALPHAOPERATION"},
    {Result::UnsupportedAlphaArg, "D3DERR_UNSUPPORTEDALPHAARG"},
    {Result::TooManyOperations, "D3DERR_TOOMANYOPERATIONS"},
    {Result::ConflictingTextureFilter, "D3DERR_CONFLICTINGTEXTUREFILTER"},
    {Result::UnsupportedFactorValue, "D3DERR_UNSUPPORTEDFACTORVALUE"},
    {Result::ConflictingRenderState, "D3DERR_CONFLICTINGRENDERSTATE"},
    {Result::UnsupportedTextureFilter, "D3DERR_UNSUPPORTEDTEXTUREFILTER"},
    {Result::ConflictingTexturePalette, "D3DERR_CONFLICTINGTEXTUREPALETTE"},
    {Result::DriverInternalError, "D3DERR_DRIVERINTERNALERROR"},
    {Result::NotFound, "D3DERR_NOTFOUND"},
    {Result::MoreData, "D3DERR_MOREDATA"},
    {Result::DeviceLost, "D3DERR_DEVICELOST"},
    {Result::DeviceNotReset, "D3DERR_DEVICENOTRESET"},
    {Result::NotAvailable, "D3DERR_NOTAVAILABLE"},
    {Result::InvalidDevice, "D3DERR_INVALIDDEVICE"},
    {Result::InvalidCall, "D3DERR_INVALIDCALL"},
    {Result::DriverInvalidCall, "D3DERR_DRIVERINVALIDCALL"},
    {Result::CannotModifyIndexBuffer, "D3DXERR_CANNOTMODIFYINDEXBUFFER"},
    {Result::InvalidMesh, "D3DXERR_INVALIDMESH"},
    {Result::CannotAttrSort, "D3DXERR_CANNOTATTRSORT"},
    {Result::SkinningNotSupported, "D3DXERR_SKINNINGNOTSUPPORTED"},
    {Result::TooManyInfluences, "D3DXERR_TOOMANYINFLUENCES"},
    {Result::InvalidData, "D3DXERR_INVALIDDATA"},
    {Result::LoadedMeshHasNoData, "D3DXERR_LOADEDMESHASNODATA"},
};

} // namespace

void GetErrorString(HResult result, char* buffer, unsigned length) {
    if (buffer == nullptr || length == 0) {
        return;
    }
    for (const Name& name : kNames) {
        if (name.code == result) {
            std::snprintf(buffer, length, "%s", name.text);
            return;
        }
    }
    std::snprintf(buffer, length, "Unrecognized error: 0x%08x", static_cast<unsigned>(result));
}

} // namespace Platform::Gpu
