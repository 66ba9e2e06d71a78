// What the transition tests share: a factory of recording effects, the frame the task list draws, a device
// of either driver, two generated screen pictures and a fast read of the screen.
#pragma once

#include "engine/base/graphics3d/D3DDevice.h"
#include "engine/base/graphics3d/Texture.h"
#include "engine/base/graphics3d/TextureMulti.h"
#include "engine/base/graphics3d/transition/Trans3DBase.h"
#include "engine/base/graphics3d/transition/Trans3DFade.h"
#include "engine/base/graphics3d/transition/Transiter3D.h"
#include "tests/engine/base/graphics3d/D3DFixture.h"

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

// One draw call an effect got, with a texel of each picture as it was then.
struct TransCall {
    std::string slot;
    int32_t progress = 0;
    uint32_t goesTexel = 0;
    uint32_t comesTexel = 0;
    bool operator==(const TransCall&) const = default;
    friend void PrintTo(const TransCall& call, std::ostream* out) {
        *out << call.slot << "(" << call.progress << std::hex << ", goes " << call.goesTexel << ", comes "
             << call.comesTexel << std::dec << ")";
    }
};

// Draws nothing; notes its calls, sampling the pictures at (3, 2).
class CRecordingTrans : public ITrans3DBase {
public:
    CRecordingTrans(int type, std::vector<TransCall>* calls) : m_Type(type), m_pCalls(calls) {}
    int GetDrawType() override { return m_Type; }
    bool DrawNone(CD3DDevice*, int32_t progress) override {
        return _Note("None", progress, nullptr, nullptr);
    }
    bool DrawGoes(CD3DDevice*, ITexture* goes, int32_t progress) override {
        return _Note("Goes", progress, goes, nullptr);
    }
    bool DrawComes(CD3DDevice*, ITexture* comes, int32_t progress) override {
        return _Note("Comes", progress, nullptr, comes);
    }
    bool DrawGoesComes(CD3DDevice*, ITexture* goes, ITexture* comes, int32_t progress) override {
        return _Note("GoesComes", progress, goes, comes);
    }

private:
    bool _Note(const char* slot, int32_t progress, ITexture* goes, ITexture* comes) {
        m_pCalls->push_back({slot, progress, _Texel(goes), _Texel(comes)});
        return true;
    }
    static uint32_t _Texel(ITexture* picture) {
        CD3DSurface texel;
        return picture != nullptr && texel.Create(Graphics2D::FORMAT_A8R8G8B8, 1, 1) &&
                       CopyTextureToSurface(picture, &texel, 0, 0, 3, 2, 1, 1)
                   ? texel.GetPixel(0, 0)
                   : 0;
    }

    int m_Type;
    std::vector<TransCall>* m_pCalls;
};

// A created picture that holds no texture: what recording pictures of the tests build on.
class CStubPicture : public ITexture {
public:
    void Release() override {}
    bool IsCreated() override { return m_Created; }
    int32_t GetFormat() override { return 21; }
    int32_t GetPool() override { return kPoolManaged; }
    void Invalidate() override {}
    void Revalidate() override {}
    void OnDeviceLost() override {}
    void OnDeviceRestore() override {}
    void OnDeviceDestroy() override {}

protected:
    bool m_Created = true;
};

// Makes recording effects of one draw type, or nothing; counts what it made and got back.
class CRecordingFactory : public ITrans3DFactory {
public:
    explicit CRecordingFactory(int type) : m_Type(type) {}
    ITrans3DBase* Create(int32_t number) override {
        m_Numbers.push_back(number);
        if (m_Refuse) {
            return nullptr;
        }
        ++m_Live;
        return new CRecordingTrans(m_Type, &m_Calls);
    }
    void Release(ITrans3DBase* effect) override {
        if (effect != nullptr) {
            --m_Live;
        }
        delete effect;
    }

    int m_Type;
    bool m_Refuse = false;
    int m_Live = 0;
    std::vector<int32_t> m_Numbers;
    std::vector<TransCall> m_Calls;
};

// One frame of a running transition as the task list draws it; the draw's answer.
inline bool DrawTransitionFrame(CD3DDevice* device, ITransiter3D& transiter,
                                const std::function<void()>& drawGoes, const std::function<void()>& drawComes,
                                int32_t progress) {
    device->ClearTarget(0xFF000000);
    transiter.BeginGoes();
    device->ClearTarget(0xFF000000);
    drawGoes();
    transiter.EndGoes();
    transiter.BeginComes();
    device->ClearTarget(0xFF000000);
    drawComes();
    transiter.EndComes();
    return transiter.Draw(progress);
}

// The two screens of the pixel tests, opaque and different at every pixel, each pixel's colour unique
// within its picture so a wrong texel shows.
inline uint32_t OutgoingTexel(int x, int y) {
    return 0xFF000000u | static_cast<uint32_t>(x & 255) << 16 | static_cast<uint32_t>(y & 255) << 8 |
           static_cast<uint32_t>((y >> 8) << 4 | (x >> 8));
}
inline uint32_t IncomingTexel(int x, int y) {
    return 0xFF000000u | static_cast<uint32_t>(255 - (y & 255)) << 16 |
           static_cast<uint32_t>(255 - (x & 255)) << 8 |
           static_cast<uint32_t>(0xF0 ^ ((y >> 8) << 4 | (x >> 8)));
}

// Their colours, as the screen reads back.
inline uint32_t Outgoing(int x, int y) {
    return OutgoingTexel(x, y) & 0xFFFFFF;
}
inline uint32_t Incoming(int x, int y) {
    return IncomingTexel(x, y) & 0xFFFFFF;
}

// A screen size on either driver, for the pixel tests that run on both.
struct Screen {
    bool renderTargets;
    int width;
    int height;
    friend void PrintTo(const Screen& c, std::ostream* out) {
        *out << (c.renderTargets ? "render targets " : "copies ") << c.width << "x" << c.height;
    }
};

inline std::string ScreenName(const ::testing::TestParamInfo<Screen>& info) {
    return std::string(info.param.renderTargets ? "RenderTargets" : "Copies") +
           std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

// A device of the render-target driver (maximum texture 4096) or of the copy driver (512 or less), and the
// flash colours put back after every test.
class TransitionTest : public D3DTest {
protected:
    void SetUp() override {
        D3DTest::SetUp();
        m_SavedFlush = GetFlushColorSettings();
    }
    void TearDown() override {
        GetFlushColorSettings() = m_SavedFlush;
        D3DTest::TearDown();
    }

    // The copy driver's device may hold smaller textures, so that small screens are tiled too.
    void OpenDriver(bool renderTargets, int width, int height, uint32_t copyMaxTexture = 512) {
        Gpu::Profile profile = Gpu::DefaultProfile();
        profile.caps.MaxTextureWidth = renderTargets ? 4096 : copyMaxTexture;
        profile.caps.MaxTextureHeight = renderTargets ? 4096 : copyMaxTexture;
        Gpu::SetProfile(profile);
        Open(width, height);
        m_ScreenWidth = width;
        m_ScreenHeight = height;
    }

    // A tiled picture of the screen's size made of the texel function.
    void MakePicture(CTextureMulti& picture, const std::string& name, uint32_t (*texel)(int, int)) {
        std::vector<uint32_t> texels(static_cast<size_t>(m_ScreenWidth) * m_ScreenHeight);
        for (int y = 0; y < m_ScreenHeight; ++y) {
            for (int x = 0; x < m_ScreenWidth; ++x) {
                texels[static_cast<size_t>(y) * m_ScreenWidth + x] = texel(x, y);
            }
        }
        ASSERT_TRUE(
            picture.LoadFile(WriteBmp(name, m_ScreenWidth, m_ScreenHeight, texels), 21, kPoolManaged, false));
    }

    // The current render target's colours (alpha dropped), row by row.
    std::vector<uint32_t> ReadScreen() {
        std::vector<uint32_t> pixels = ReadTarget();
        for (uint32_t& pixel : pixels) {
            pixel &= 0xFFFFFF;
        }
        return pixels;
    }

    int m_ScreenWidth = 0;
    int m_ScreenHeight = 0;

private:
    FlushColorSettings m_SavedFlush;
};

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
