// The script sprite and the drawing properties of the library's pictures.
#include "engine/gameframe/GameScriptSprite.h"

#include "engine/base/math/MathHelpers.h"
#include "engine/gamebase/TextureFilter.h"
#include "platform/gpu/Constants.h"

#include <algorithm>

namespace QuonGameSDK4th::GameFrameWithScript {
namespace {

namespace G3D = Base::Graphics::Graphics3D;

// 1/1024 of a turn in radians, in single precision as the scripts' numbers always were.
float ToRadians(int32_t value) {
    // The factor 0.0009765625 is exactly 1/1024, so 256 gives 256 * 6.2831855 / 1024 = 1.5708, a
    // quarter turn. The value is not wrapped first: 1280 gives the angle of 1024 + 256.
    return static_cast<float>(value) * 6.2831855f * 0.0009765625f;
}

} // namespace

void CGameScript_DrawProperty::Reset(int width, int height) {
    *this = CGameScript_DrawProperty();
    // Integer division keeps the centres on whole pixels: a width of 65 gives 32.
    scaleCenterX = rotateCenterX = width / 2;
    scaleCenterY = rotateCenterY = height / 2;
}

void CGameScript_DrawProperty::SetBright(int value) {
    // GetColor shifts this value into the top byte without a mask, so an unclamped 256 would wrap
    // round to alpha 0.
    bright = std::clamp(value, 0, 255);
}

void CGameScript_DrawProperty::BuildMatrix(G3D::Matrix* out) const {
    G3D::Matrix scaling, rotation, position, scaled;
    G3D::MatrixScalingAt(&scaling, scaleX, scaleY, 1.0f, scaleCenterX, scaleCenterY);
    G3D::MatrixRotationAt(&rotation, ToRadians(rotateX), ToRadians(rotateY), ToRadians(rotateZ),
                          static_cast<float>(rotateCenterX), static_cast<float>(rotateCenterY));
    G3D::MatrixTranslation(&position, static_cast<float>(x), static_cast<float>(y), 0.0f);
    // The order of the factors matters. With a scale of 2 about centre 32, pixel 0 goes to 32 - 32
    // * 2 = -32, and an x of 100 then puts it at 68; moving first would scale the position too.
    Base::Math::MatrixMultiply(&scaled, &scaling, &rotation);
    Base::Math::MatrixMultiply(out, &scaled, &position);
}

CLinearFilterScope::CLinearFilterScope(bool linear) : m_Linear(linear) {
    if (m_Linear) {
        GameLibrary::SetLinearTextureFilter();
    }
}

CLinearFilterScope::~CLinearFilterScope() {
    if (m_Linear) {
        // The filter in force before the scope is not saved; point filtering is set whatever it
        // was.
        GameLibrary::SetCurrentTextureFilter(Platform::Gpu::Filter::Point, Platform::Gpu::Filter::Point);
    }
}

void CGameScript_SpriteTask::Draw() {
    if (!m_Loaded) {
        return;
    }
    G3D::Matrix matrix;
    m_Property.BuildMatrix(&matrix);
    // This must be a named local: it has to live through DrawMatrix, and its destructor sets point
    // filtering on leaving the function.
    CLinearFilterScope filter(m_Property.linear);
    m_Image->DrawMatrix(&matrix, 0.0f, 0.0f, m_Property.GetColor());
}

bool CGameScript_SpriteTask::Load(const std::string& fileName, bool colorKey) {
    // Releasing first means that a failed load leaves the sprite empty, not showing the old
    // picture. The drawing properties are then still the old ones, as Reset runs on success alone.
    Release();
    if (m_Pool == nullptr) {
        return false;
    }
    m_Image = m_Pool->Load(fileName, colorKey);
    if (m_Image == nullptr) {
        return false;
    }
    m_Loaded = true;
    int width = 0, height = 0;
    GetSize(&width, &height);
    m_Property.Reset(width, height);
    return true;
}

void CGameScript_SpriteTask::Release() {
    if (m_Image != nullptr && m_Pool != nullptr) {
        m_Pool->Release(m_Image);
    }
    // Clearing the pointer keeps a second call, such as the destructor's, from giving the same
    // image back twice.
    m_Image = nullptr;
    m_Loaded = false;
}

void CGameScript_SpriteTask::GetSize(int* width, int* height) const {
    *width = 0;
    *height = 0;
    if (m_Image != nullptr) {
        m_Image->GetSize(width, height);
    }
}

} // namespace QuonGameSDK4th::GameFrameWithScript
