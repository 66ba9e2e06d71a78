// Pins, the filter base, the renderer bases and the failure seams.
#include "platform/movie/Filter.h"

#include <array>
#include <mutex>

namespace Platform::Movie {

namespace {

// Implements pins, the pin list of a filter, the constructors of the two renderer kinds and the
// counters by which tests force failures. Both arrays are indexed by the value of Call, one entry
// for each of its four enumerators, and are touched only under this lock. The creation functions
// ask TakeInjectedFailure before they report success.
std::mutex g_InjectLock;
std::array<int, 4> g_Injected{};
std::array<int, 4> g_Spared{};

} // namespace

// The filter owns its pins through unique_ptr, so a pin has no count of its own and holding one
// keeps the whole filter alive.
uint32_t CPin::AddRef() {
    return m_Filter->AddRef();
}
uint32_t CPin::Release() {
    return m_Filter->Release();
}

CBaseFilter::~CBaseFilter() = default;

HResult CBaseFilter::FindPin(const std::string& name, CPin** pin) {
    *pin = nullptr;
    for (const auto& p : m_Pins) {
        if (p->GetName() == name) {
            p->AddRef();
            *pin = p.get();
            return Result::Ok;
        }
    }
    return Result::NotFound;
}

CPin* CBaseFilter::_AddPin(std::string name, PinDirection direction, StreamKind kind) {
    m_Pins.push_back(std::make_unique<CPin>(this, std::move(name), direction, kind));
    return m_Pins.back().get();
}

CVideoRendererBase::CVideoRendererBase(HResult* result) {
    _AddPin("In", PinDirection::Input, StreamKind::Video);
    *result = TakeInjectedFailure(Call::CreateRenderer) ? Result::Fail : Result::Ok;
}

CSoundRenderer::CSoundRenderer(Audio::CSoundDevice* device) : m_Device(device) {
    _AddPin("In", PinDirection::Input, StreamKind::Audio);
}

HResult CreateSoundRenderer(Audio::CSoundDevice* device, CBaseFilter** filter) {
    *filter = nullptr;
    if (device == nullptr) {
        return Result::Pointer;
    }
    if (TakeInjectedFailure(Call::CreateSoundRenderer)) {
        return Result::Fail;
    }
    *filter = new CSoundRenderer(device);
    return Result::Ok;
}

void InjectFailure(Call call, int count, int after) {
    std::lock_guard lock(g_InjectLock);
    g_Injected[static_cast<size_t>(call)] = count;
    g_Spared[static_cast<size_t>(call)] = after;
}

void ClearInjectedFailures() {
    std::lock_guard lock(g_InjectLock);
    g_Injected.fill(0);
    g_Spared.fill(0);
}

bool TakeInjectedFailure(Call call) {
    std::lock_guard lock(g_InjectLock);
    int& count = g_Injected[static_cast<size_t>(call)];
    if (count == 0) {
        return false;
    }
    // With count 2 and after 1, the first call is spared, the next two fail and later ones
    // succeed.
    if (int& spared = g_Spared[static_cast<size_t>(call)]; spared > 0) {
        --spared;
        return false;
    }
    // A negative count is never lowered, so it fails until cleared.
    if (count > 0) {
        --count;
    }
    return true;
}

} // namespace Platform::Movie
