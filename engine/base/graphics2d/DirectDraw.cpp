// Display objects by window.
#include "engine/base/graphics2d/DirectDraw.h"

#include "engine/base/auxiliary/DebugPrint.h"
#include "engine/base/graphics2d/DirectDrawSurface.h"
#include "platform/gpu/Caps.h"

#include <algorithm>

namespace QuonGameSDK4th::Base::Graphics::Graphics2D {

using Auxiliary::ErrorPrint;
using Thread::CCriticalLock;

CDirectDraw::CDirectDraw(HWND hWnd) : m_hWnd(hWnd) {
    SetCooperativeLevel(DDSCL_NORMAL | DDSCL_MULTITHREADED);
}

CDirectDraw::~CDirectDraw() {
    if (m_Exclusive) {
        SetCooperativeLevel(DDSCL_NORMAL | DDSCL_MULTITHREADED);
    }
    CDirectDrawSurfaceManager::GetInstance()->ReleaseAll(this);
}

bool CDirectDraw::SetCooperativeLevel(uint32_t flags) {
    m_Exclusive = (flags & DDSCL_FULLSCREEN) != 0;
    return true;
}

bool CDirectDraw::GetAvailableVidMem(uint32_t* total, uint32_t* free) const {
    const uint32_t bytes = Platform::Gpu::CurrentProfile().textureMemory;
    if (total != nullptr) {
        *total = bytes;
    }
    if (free != nullptr) {
        *free = bytes;
    }
    return true;
}

CDirectDrawManager* CDirectDrawManager::GetInstance() {
    static CDirectDrawManager instance;
    return &instance;
}

CDirectDrawManager::~CDirectDrawManager() {
    CCriticalLock lock(&m_Section);
    if (!m_DirectDraws.empty()) {
        ErrorPrint("CDirectDrawManager::~CDirectDrawManager() DirectDrawが解放されずにいるものがあります");
    }
    m_DirectDraws.clear();
}

bool CDirectDrawManager::Initialize(HWND hWnd) {
    CCriticalLock lock(&m_Section);
    if (GetDirectDraw(hWnd) != nullptr) {
        ErrorPrint("CDirectDrawManager::Initialize() hWndにDirectDrawが複数作成されようとしました");
        return false;
    }
    m_DirectDraws.push_back(std::make_unique<CDirectDraw>(hWnd));
    return true;
}

void CDirectDrawManager::Finalize(HWND hWnd) {
    CCriticalLock lock(&m_Section);
    auto found = std::find_if(m_DirectDraws.begin(), m_DirectDraws.end(),
                              [hWnd](const auto& directDraw) { return directDraw->GetHWnd() == hWnd; });
    if (found != m_DirectDraws.end()) {
        m_DirectDraws.erase(found);
    }
}

CDirectDraw* CDirectDrawManager::GetDirectDraw(HWND hWnd) {
    CCriticalLock lock(&m_Section);
    auto found = std::find_if(m_DirectDraws.begin(), m_DirectDraws.end(),
                              [hWnd](const auto& directDraw) { return directDraw->GetHWnd() == hWnd; });
    return found != m_DirectDraws.end() ? found->get() : nullptr;
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics2D
