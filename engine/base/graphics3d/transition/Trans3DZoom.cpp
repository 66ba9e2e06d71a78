// The zoom and rotate-zoom effects: their poses, the matrix, and the device states around the draw.
#include "engine/base/graphics3d/transition/Trans3DZoom.h"

#include "engine/base/graphics3d/D3DDevice.h"
#include "engine/base/graphics3d/Texture.h"
#include "engine/base/graphics3d/transition/Trans3DFade.h"
#include "engine/base/math/MathHelpers.h"
#include "engine/base/math/SinTable.h"
#include "platform/gpu/Constants.h"

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

namespace Gpu = Platform::Gpu;
using Gpu::Matrix;

namespace {

constexpr int32_t kFullProgress = 1024;

Matrix Product(const Matrix& a, const Matrix& b) {
    Matrix out;
    Math::MatrixMultiply(&out, &a, &b);
    return out;
}

TransZoomPose Zoom(float scale, uint32_t color) {
    TransZoomPose pose;
    pose.scale = scale;
    pose.color = color;
    return pose;
}

TransZoomPose RotateZoom(int32_t value, uint32_t color, bool tumble, int32_t tumbleValue) {
    TransZoomPose pose;
    pose.scale = static_cast<float>(value) / static_cast<float>(kFullProgress);
    pose.spin = true;
    pose.spinSteps = TransSpinSteps(value);
    pose.tumble = tumble;
    pose.tumbleX = tumbleValue / 4;
    pose.tumbleY = tumbleValue / 6;
    pose.color = color;
    pose.linear = true;
    return pose;
}

// Draws the picture at the pose, with the pose's filter and, for a tumble, culling and depth off; then
// point sampling and counter-clockwise culling again.
bool DrawPosed(CD3DDevice* device, ITexture* picture, const TransZoomPose& pose, int width, int height) {
    const uint32_t filter = pose.linear ? Gpu::Filter::Linear : Gpu::Filter::Point;
    device->SetTextureFilter(0, filter, filter);
    if (pose.tumble) {
        device->SetRenderState(Gpu::Cull::None);
        device->EnableZBuffer(false, false);
    }
    const Matrix matrix = MakeTransZoomMatrix(width, height, pose);
    picture->DrawMatrix(&matrix, 0.0f, 0.0f, pose.color);
    if (pose.tumble) {
        device->SetRenderState(Gpu::Cull::Ccw);
    }
    device->SetTextureFilter(0, Gpu::Filter::Point, Gpu::Filter::Point);
    return true;
}

bool DrawPosed(CD3DDevice* device, ITexture* picture, const TransZoomPose& pose) {
    int width = 0, height = 0;
    picture->GetSize(&width, &height);
    return DrawPosed(device, picture, pose, width, height);
}

} // namespace

float TransSin(int32_t steps) {
    return static_cast<float>(Math::CSinTable::Get(static_cast<uint32_t>(steps) & 511)) * (1.0f / 65536.0f);
}

float TransCos(int32_t steps) {
    return TransSin(steps + 128);
}

Matrix TransRotationX(int32_t steps) {
    const float s = TransSin(steps), c = TransCos(steps);
    return Matrix(1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1);
}

Matrix TransRotationY(int32_t steps) {
    const float s = TransSin(steps), c = TransCos(steps);
    return Matrix(c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1);
}

Matrix TransRotationZ(int32_t steps) {
    const float s = TransSin(steps), c = TransCos(steps);
    return Matrix(c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
}

int32_t TransSpinSteps(int32_t value) {
    return (Math::CSinTable::Get(static_cast<uint32_t>(value / 8) & 511) << 10) >> 16;
}

Matrix MakeTransZoomMatrix(int width, int height, const TransZoomPose& pose) {
    const float cx = static_cast<float>(width) / 2.0f;
    const float cy = static_cast<float>(height) / 2.0f;
    Matrix matrix(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -cx, -cy, 0, 1);
    if (pose.tumble) {
        matrix = Product(matrix, TransRotationX(pose.tumbleX));
    }
    if (pose.spin) {
        matrix = Product(matrix, TransRotationZ(pose.spinSteps));
    }
    if (pose.tumble) {
        matrix = Product(matrix, TransRotationY(pose.tumbleY));
    }
    return Product(matrix, Matrix(pose.scale, 0, 0, 0, 0, pose.scale, 0, 0, 0, 0, 1, 0, cx, cy, 0, 1));
}

bool CTrans3DZoomGoesBase::DrawGoes(CD3DDevice* device, ITexture* goes, int32_t progress) {
    if (device == nullptr || !IsTransPictureReady(goes)) {
        return false;
    }
    return DrawTransGoesEnd(goes, progress) || DrawPosed(device, goes, _Pose(progress));
}

bool CTrans3DZoomComesBase::DrawComes(CD3DDevice* device, ITexture* comes, int32_t progress) {
    if (device == nullptr || !IsTransPictureReady(comes)) {
        return false;
    }
    return DrawTransComesEnd(comes, progress) || DrawPosed(device, comes, _Pose(progress));
}

TransZoomPose CTrans3DZoom1::_Pose(int32_t a) {
    return Zoom(TransSin(a / 8), kTransPlainColor);
}

TransZoomPose CTrans3DZoomFade1::_Pose(int32_t a) {
    return Zoom(TransSin(a / 8), TransAlphaColor(a));
}

TransZoomPose CTrans3DZoom2::_Pose(int32_t a) {
    return Zoom(TransSin((kFullProgress - a) / 8), kTransPlainColor);
}

TransZoomPose CTrans3DZoomFade2::_Pose(int32_t a) {
    return Zoom(TransSin((kFullProgress - a) / 8), TransInverseAlphaColor(a));
}

TransZoomPose CTrans3DRotateZoom1::_Pose(int32_t a) {
    return RotateZoom(a, kTransPlainColor, false, 0);
}

TransZoomPose CTrans3DRotateZoomFade1::_Pose(int32_t a) {
    return RotateZoom(a, TransAlphaColor(a), false, 0);
}

TransZoomPose CTrans3DRotateZoom2::_Pose(int32_t a) {
    return RotateZoom(kFullProgress - a, kTransPlainColor, false, 0);
}

TransZoomPose CTrans3DRotateZoomFade2::_Pose(int32_t a) {
    return RotateZoom(kFullProgress - a, TransInverseAlphaColor(a), false, 0);
}

TransZoomPose CTrans3DRotateZoom3::_Pose(int32_t a) {
    return RotateZoom(a, kTransPlainColor, true, kFullProgress - a);
}

TransZoomPose CTrans3DRotateZoomFade3::_Pose(int32_t a) {
    return RotateZoom(a, TransAlphaColor(a), true, kFullProgress - a);
}

TransZoomPose CTrans3DRotateZoom4::_Pose(int32_t a) {
    return RotateZoom(kFullProgress - a, kTransPlainColor, true, a);
}

TransZoomPose CTrans3DRotateZoomFade4::_Pose(int32_t a) {
    return RotateZoom(kFullProgress - a, TransInverseAlphaColor(a), true, a);
}

bool CTrans3DZoom3::DrawGoesComes(CD3DDevice* device, ITexture* goes, ITexture* comes, int32_t progress) {
    if (device == nullptr || !IsTransPictureReady(goes) || !IsTransPictureReady(comes)) {
        return false;
    }
    if (DrawTransBothEnd(goes, comes, progress)) {
        return true;
    }
    int width = 0, height = 0;
    comes->GetSize(&width, &height);
    TransZoomPose outgoing = Zoom(1.0f + TransSin(progress / 8) / 2.0f, kTransPlainColor);
    outgoing.linear = true;
    TransZoomPose incoming =
        Zoom(1.5f - TransCos((kFullProgress - progress) / 8) / 2.0f, TransAlphaColor(progress));
    incoming.linear = true;
    DrawPosed(device, goes, outgoing, width, height);
    return DrawPosed(device, comes, incoming, width, height);
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
