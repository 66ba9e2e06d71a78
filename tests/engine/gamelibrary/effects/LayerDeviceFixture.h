// Layers drawn on the headless device: a manager holding a texture pool, settings at a window type, the test
// folder as the current one (pictures are named as the game names them), and a frame read back.
#pragma once

#include "engine/gamebase/TexturePool.h"
#include "engine/gamelibrary/effects/TalkCgImageTaskBase.h"
#include "tests/engine/base/graphics3d/D3DFixture.h"
#include "tests/engine/gamelibrary/effects/LayerSettings.h"
#include "tests/support/Colours.h"

#include <memory>
#include <vector>

namespace QuonGameSDK4th::GameLibrary {

using CorvelTest::kBlack;
using CorvelTest::kBlue;
using CorvelTest::kGreen;
using CorvelTest::kRed;
using CorvelTest::kWhite;

class CPoolManager : public ITalkCgImageManager {
public:
    GameBase::CTexturePool* GetTexturePool() override { return &m_Pool; }

    GameBase::CTexturePool m_Pool;
};

class LayerDeviceTest : public Base::Graphics::Graphics3D::D3DTest {
protected:
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 120;

    void SetUp() override {
        D3DTest::SetUp();
        m_Current = std::make_unique<CorvelTest::CurrentFolder>(m_Folder.Host());
    }
    void TearDown() override {
        m_Layer.reset();
        m_Manager.reset();
        D3DTest::TearDown();
        m_Current.reset();
    }

    // Opens the device (after any profile change) and makes the layer with the settings at the type.
    template <typename Layer>
    Layer* OpenWith(int windowType, bool screenEffects = true) {
        SetWindowType(m_Config, windowType, screenEffects);
        Open(kWidth, kHeight);
        m_Manager = std::make_unique<CPoolManager>();
        auto layer = std::make_unique<Layer>();
        layer->m_pConfigData = &m_Config;
        layer->m_pManager = m_Manager.get();
        Layer* raw = layer.get();
        m_Layer = std::move(layer);
        return raw;
    }

    // One frame of the layer's draw over the background, read back.
    void Frame(uint32_t background = kBlack) {
        ASSERT_TRUE(Device()->BeginScene());
        Device()->ClearTarget(background);
        m_Layer->Draw();
        Device()->EndScene();
        m_Target = ReadTarget();
    }
    void SmallFrame() {
        ASSERT_TRUE(Device()->BeginScene());
        Device()->ClearTarget(kBlack);
        EXPECT_TRUE(m_Layer->DrawSmall());
        Device()->EndScene();
        m_Target = ReadTarget();
    }

    uint32_t At(int x, int y) const { return m_Target[static_cast<size_t>(y * kWidth + x)]; }
    bool IsBlank() const {
        for (uint32_t pixel : m_Target) {
            if (pixel != kBlack) {
                return false;
            }
        }
        return true;
    }

    CConfigData m_Config;
    std::unique_ptr<CPoolManager> m_Manager;
    std::unique_ptr<ITalkCgImageTaskBase> m_Layer;
    std::vector<uint32_t> m_Target;
    std::unique_ptr<CorvelTest::CurrentFolder> m_Current;
};

} // namespace QuonGameSDK4th::GameLibrary
