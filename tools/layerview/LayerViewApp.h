// The layer viewer's application: the engine's window at the chosen window type, the layers made as the
// talk engine makes them, run at 60 frames a second, and the shot of the back buffer.
#pragma once

#include "engine/base/appframe/AppBase.h"
#include "engine/gamebase/TexturePool.h"
#include "engine/gamelibrary/effects/TalkCgImageTaskBase.h"
#include "engine/gamelibrary/talk/ConfigData.h"
#include "tools/layerview/LayerViewOptions.h"

#include <atomic>
#include <string>

namespace Tools::LayerView {

// Stands in for the picture-layer manager until the talk scene shows layers: it only holds the pool.
class CViewerManager : public QuonGameSDK4th::GameLibrary::ITalkCgImageManager {
public:
    QuonGameSDK4th::GameBase::CTexturePool* GetTexturePool() override { return &m_Pool; }

private:
    QuonGameSDK4th::GameBase::CTexturePool m_Pool;
};

// Writes the current render target as a 32-bit BMP.
bool WriteShot(const std::string& file);

class CLayerViewApp : public QuonGameSDK4th::Base::AppFrame::CGameAppBase {
public:
    explicit CLayerViewApp(const Options& options) : m_Options(options) {}
    ~CLayerViewApp() override { Stop(); }

    void OnWindowInfo(QuonGameSDK4th::Base::AppFrame::CWindowInfo& info) override;
    void MainLoop() override;

    // 0 after a run that made every layer and wrote its shot; 1 otherwise. Read once the thread has ended.
    int GetExitCode() const { return m_ExitCode; }

private:
    // A new layer as the manager makes one; null, with the reason printed, when its creation fails.
    QuonGameSDK4th::GameLibrary::ITalkCgImageTaskBase* _MakeLayer(const LayerSpec& spec);
    Options m_Options;
    QuonGameSDK4th::GameLibrary::CConfigData m_Config;
    CViewerManager m_Manager;
    std::atomic<int> m_ExitCode{1};
};

} // namespace Tools::LayerView
