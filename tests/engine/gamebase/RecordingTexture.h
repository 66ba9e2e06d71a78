// A tiled picture that writes down the stretch and centred matrix draws made through it, then draws them.
#pragma once

#include "engine/base/graphics3d/TextureMulti.h"

#include <cstdint>
#include <vector>

namespace QuonGameSDK4th::GameBase {

// Lets a test check a draw twice, by the arguments it was given and by the pixels it leaves. An
// override first appends its arguments to m_Calls, then passes them on to the CTextureMulti method
// of the same name and returns that result. Since the record comes before the draw, a draw that
// returns false is listed as well. m_Calls keeps the order of the calls and is not emptied here,
// so a test that draws in several rounds clears it itself.
class CRecordingTexture : public Base::Graphics::Graphics3D::CTextureMulti {
public:
    using D3DRectF = Base::Graphics::Graphics3D::D3DRectF;
    using RECT = Base::Graphics::Graphics2D::RECT;

    // The overrides fill this by position, so the order of the fields matters: dst and src have
    // the same type, and swapping them would still compile.
    struct Call {
        // "stretch", "matrix stretch", "matrix", "clip", "add" or "sub".
        const char* form = "";
        // Held by value, because the caller may change or drop its matrix after the draw. A
        // "stretch" entry has a default-constructed one.
        Matrix matrix;
        D3DRectF dst;
        D3DRectF src;
        uint32_t color = 0;
        float centreX = 0.0f;
        float centreY = 0.0f;
    };

    bool DrawStretch(const D3DRectF& dst, const D3DRectF& src, uint32_t color) override {
        m_Calls.push_back({"stretch", Matrix(), dst, src, color, 0.0f, 0.0f});
        return CTextureMulti::DrawStretch(dst, src, color);
    }
    bool DrawMatrixStretch(const Matrix* matrix, const D3DRectF& dst, const D3DRectF& src,
                           uint32_t color) override {
        // The matrix is read before the base class sees the pointer, so it must not be null in the
        // matrix forms.
        m_Calls.push_back({"matrix stretch", *matrix, dst, src, color, 0.0f, 0.0f});
        return CTextureMulti::DrawMatrixStretch(matrix, dst, src, color);
    }
    bool DrawMatrixStretchCentre(const Matrix* matrix, const D3DRectF& dst, const D3DRectF& src,
                                 uint32_t color, float centreX, float centreY) override {
        m_Calls.push_back({"matrix", *matrix, dst, src, color, centreX, centreY});
        return CTextureMulti::DrawMatrixStretchCentre(matrix, dst, src, color, centreX, centreY);
    }
    bool DrawMatrixStretchCentreClip(const Matrix* matrix, const D3DRectF& dst, const D3DRectF& src,
                                     const RECT& clip, uint32_t color, float centreX,
                                     float centreY) override {
        // The clip rectangle reaches the base draw but is not kept in the entry; only the form
        // tells that there was one.
        m_Calls.push_back({"clip", *matrix, dst, src, color, centreX, centreY});
        return CTextureMulti::DrawMatrixStretchCentreClip(matrix, dst, src, clip, color, centreX, centreY);
    }
    bool DrawAddMatrixStretchCentre(const Matrix* matrix, const D3DRectF& dst, const D3DRectF& src,
                                    uint32_t color, float centreX, float centreY) override {
        m_Calls.push_back({"add", *matrix, dst, src, color, centreX, centreY});
        return CTextureMulti::DrawAddMatrixStretchCentre(matrix, dst, src, color, centreX, centreY);
    }
    bool DrawSubMatrixStretchCentre(const Matrix* matrix, const D3DRectF& dst, const D3DRectF& src,
                                    uint32_t color, float centreX, float centreY) override {
        m_Calls.push_back({"sub", *matrix, dst, src, color, centreX, centreY});
        return CTextureMulti::DrawSubMatrixStretchCentre(matrix, dst, src, color, centreX, centreY);
    }

    std::vector<Call> m_Calls;
};

} // namespace QuonGameSDK4th::GameBase
