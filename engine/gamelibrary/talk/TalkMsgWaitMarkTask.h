// The animated mark at the end of a complete message: a row of cells stepped through at a fractional speed.
#pragma once

#include "engine/base/graphics3d/TextureMulti.h"
#include "engine/gamebase/DivideTexture.h"
#include "engine/gamebase/Task.h"
#include "engine/gamelibrary/talk/ConfigData.h"

#include <cstdint>
#include <string>

namespace QuonGameSDK4th::GameLibrary {

class CTalkMsgWaitMarkTask : public GameBase::ITask {
public:
    explicit CTalkMsgWaitMarkTask(CConfigData& config) : m_pConfig(&config) {}

    void Init() override {}
    // While active the cell moves on by the speed and wraps once at the cell count.
    void Update() override;
    // The current cell at the position, at the fixed scale of the screen-size index (configuration value 53);
    // nothing while off, without an image or with another index.
    void Draw() override;
    void Refresh() override {}
    void OnSuspend() override { m_Image.Invalidate(); }
    void OnResume() override { m_Image.Revalidate(); }
    void OnRemove() override {}

    // The image divided into cellCount columns and one row; the position is already scaled.
    void LoadImage(const std::string& file, int cellCount, float speed, int x, int y);
    // Nothing is drawn afterwards until an image is loaded again.
    void ReleaseImage();

    // On starts again from cell 0.
    void SetActive(bool on);
    bool IsActive() const { return m_Active; }
    float GetCurrentCell() const { return m_CurrentCell; }

private:
    Base::Graphics::Graphics3D::CTextureMulti m_Image;
    GameBase::CDivideTexture m_Cells;
    int32_t m_X = 0;
    int32_t m_Y = 0;
    int32_t m_CellCount = 0;
    float m_Speed = 0.0f;
    float m_CurrentCell = 0.0f;
    bool m_Active = false;
    CConfigData* m_pConfig;
};

} // namespace QuonGameSDK4th::GameLibrary
