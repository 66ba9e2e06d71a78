// The picture-layer manager as a task: its construction, the frame, the transitions and the thumbnail.
#include "engine/gamelibrary/talk/TalkCgImageManager.h"

#include "engine/base/graphics3d/D3DDeviceCaps.h"
#include "engine/base/graphics3d/Restore3DResource.h"
#include "platform/system/ThreadInfo.h"

#include <algorithm>
#include <vector>

namespace QuonGameSDK4th::GameLibrary {

using Base::Thread::CCriticalLock;

namespace {
// Any non-zero value of this setting counts as on, both here and in _IsScreenEffect().
constexpr int kScreenEffectSetting = 1;
}

CTalkCgImageManager::CTalkCgImageManager(CConfigData* config, GameBase::CTexturePool* pool)
    : m_pConfigData(config), m_pTexturePool(pool), m_OwnerThreadId(Platform::System::GetCurrentThreadId()) {
    m_TaskList.SetTrans3DFactory(&m_TransFactory);
    // Ids 2n and 2n+1 stay neighbours in this order: layer 3 draws as 6 with its leaving
    // predecessor 7 just above it, and both lie over layer 2 (4 and 5).
    m_TaskList.SetDrawOrder(GameBase::TaskDrawOrder::LowestIdFirst);
    const auto* caps = Base::Graphics::Graphics3D::CD3DDeviceReference::GetDeviceCaps();
    // Without device caps the loader is not started.
    if (caps != nullptr &&
        caps->GetTotalTextureMemory() > Base::Graphics::Graphics3D::kTrans3DTextureMemory) {
        Start(0);
    }
    if (m_pConfigData != nullptr) {
        m_pConfigData->AddNotifyUpdateConfig(this);
    }
}

CTalkCgImageManager::~CTalkCgImageManager() {
    if (m_pConfigData != nullptr) {
        m_pConfigData->RemoveNotifyUpdateConfig(this);
    }
    {
        // The lock ends with this block, before Stop(): the loader takes the same lock for each
        // pass and could not finish while it was held here. Setting the event cuts short its wait
        // of up to 500 ms.
        CCriticalLock lock(&m_Section);
        RequestStop();
        m_PreloadRequest.Set();
    }
    ClearAll();
    Stop();
}

void CTalkCgImageManager::Update() {
    _UpdateShake();
    m_TaskList.Update();
    // Comes after the list update, in which a motion can reach its end, so the record follows in
    // the same frame.
    _UpdateMotionRecords();
}

void CTalkCgImageManager::Draw() {
    m_TaskList.Draw();
}

void CTalkCgImageManager::Refresh() {
    CCriticalLock lock(&m_Section);
    m_TaskList.Refresh();
    // The lock keeps the loader from changing the cache during the walk; an entry without an
    // object is still queued.
    for (PreloadEntry& entry : m_Preload) {
        if (entry.layer != nullptr) {
            entry.layer->Refresh();
        }
    }
}

void CTalkCgImageManager::OnSuspend() {
    CCriticalLock lock(&m_Section);
    m_TaskList.OnSuspend();
}

void CTalkCgImageManager::OnResume() {
    CCriticalLock lock(&m_Section);
    m_TaskList.OnResume();
}

void CTalkCgImageManager::OnUpdateConfig(const CConfigData& config) {
    const bool screenEffect = config.GetConfigData(kScreenEffectSetting) != 0;
    // Switching the setting off releases only the list's blur and leaves the mirror alone, so
    // switching it on again resumes at the recorded level.
    if (m_Data.m_MotionBlur && screenEffect && !m_TaskList.IsMotionBlur()) {
        m_TaskList.BeginMotionBlur(m_Data.m_MotionBlurLevel);
    } else if (m_TaskList.IsMotionBlur() && !screenEffect) {
        m_TaskList.ReleaseMotionBlur();
    }
}

bool CTalkCgImageManager::_IsScreenEffect() const {
    // Without a settings object, effects count as on.
    return m_pConfigData == nullptr || m_pConfigData->GetConfigData(kScreenEffectSetting) != 0;
}

bool CTalkCgImageManager::StartTransition(int32_t type, int32_t frames) {
    CCriticalLock lock(&m_Section);
    if (!_IsScreenEffect()) {
        type = 0;
        frames = 0;
    }
    return m_TaskList.StartTransition(type, frames);
}

void CTalkCgImageManager::EndTransition() {
    CCriticalLock lock(&m_Section);
    m_TaskList.EndTransition();
}

bool CTalkCgImageManager::IsTransition() {
    return m_TaskList.IsTransition();
}

bool CTalkCgImageManager::StartFadeTransition(int32_t type, int32_t second, int32_t outFrames,
                                              int32_t holdFrames, int32_t inFrames) {
    CCriticalLock lock(&m_Section);
    // Only the two types are zeroed; the frame counts pass unchanged, so (2, 5, 30, 10, 30)
    // becomes (0, 0, 30, 10, 30).
    if (!_IsScreenEffect()) {
        type = 0;
        second = 0;
    }
    return m_TaskList.StartFadeTransition(type, second, outFrames, holdFrames, inFrames);
}

void CTalkCgImageManager::DrawSmall() {
    CCriticalLock lock(&m_Section);
    std::vector<int> ids;
    const int count = m_TaskList.GetTaskCount();
    for (int index = 0; index < count; ++index) {
        ids.push_back(m_TaskList.GetTaskIdByIndex(index));
    }
    std::sort(ids.begin(), ids.end());
    for (int id : ids) {
        // Odd ids are layers on their way out and are skipped: 7, 4, 6 draws 4, then 6. Negative
        // odd ids give -1, so the test holds for them too.
        if (id % 2 == 0) {
            static_cast<ITalkCgImageTaskBase*>(m_TaskList.GetTask(id))->DrawSmall();
        }
    }
}

} // namespace QuonGameSDK4th::GameLibrary
