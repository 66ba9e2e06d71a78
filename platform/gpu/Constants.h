// Numbers of the drawing layer's formats, pools, states and flags, valued as the engine passes them.
#pragma once

#include <cstdint>

namespace Platform::Gpu {

enum class Format : std::uint32_t {
    Unknown = 0,
    R8G8B8 = 20,
    A8R8G8B8 = 21,
    X8R8G8B8 = 22,
    R5G6B5 = 23,
    X1R5G5B5 = 24,
    A1R5G5B5 = 25,
    A4R4G4B4 = 26,
    R3G3B2 = 27,
    A8 = 28,
    A8R3G3B2 = 29,
    X4R4G4B4 = 30,
    D16 = 80,
};

enum class Pool : std::uint32_t { Default = 0, Managed = 1, SystemMem = 2 };

enum class DeviceType : std::uint32_t { Hal = 1, Ref = 2, Sw = 3 };

enum class ResourceType : std::uint32_t { Surface = 1, Volume = 2, Texture = 3, VertexBuffer = 6 };

enum class PrimitiveType : std::uint32_t {
    PointList = 1,
    LineList = 2,
    LineStrip = 3,
    TriangleList = 4,
    TriangleStrip = 5,
    TriangleFan = 6,
};

enum class SwapEffect : std::uint32_t { Discard = 1, Flip = 2, Copy = 3, CopyVSync = 4 };

enum class TransformState : std::uint32_t { View = 2, Projection = 3, World = 256 };

namespace Usage {
constexpr std::uint32_t RenderTarget = 0x1;
constexpr std::uint32_t DepthStencil = 0x2;
constexpr std::uint32_t WriteOnly = 0x8;
constexpr std::uint32_t SoftwareProcessing = 0x10;
constexpr std::uint32_t Dynamic = 0x200;
} // namespace Usage

namespace Create {
constexpr std::uint32_t Multithreaded = 0x4;
constexpr std::uint32_t SoftwareVertexProcessing = 0x20;
constexpr std::uint32_t HardwareVertexProcessing = 0x40;
constexpr std::uint32_t MixedVertexProcessing = 0x80;
} // namespace Create

namespace Lock {
constexpr std::uint32_t ReadOnly = 0x10;
constexpr std::uint32_t NoOverwrite = 0x1000;
constexpr std::uint32_t Discard = 0x2000;
} // namespace Lock

namespace Clear {
constexpr std::uint32_t Target = 0x1;
constexpr std::uint32_t ZBuffer = 0x2;
constexpr std::uint32_t Stencil = 0x4;
} // namespace Clear

constexpr std::uint32_t PresentIntervalImmediate = 0x80000000;

// Flexible vertex format bits.
namespace Fvf {
constexpr std::uint32_t PositionMask = 0x00E;
constexpr std::uint32_t Xyz = 0x002;
constexpr std::uint32_t XyzRhw = 0x004;
constexpr std::uint32_t Normal = 0x010;
constexpr std::uint32_t PointSize = 0x020;
constexpr std::uint32_t Diffuse = 0x040;
constexpr std::uint32_t Specular = 0x080;
constexpr std::uint32_t TexCountMask = 0xF00;
constexpr std::uint32_t TexCountShift = 8;
constexpr std::uint32_t Tex1 = 0x100;
constexpr std::uint32_t Tex2 = 0x200;
} // namespace Fvf

namespace RenderState {
constexpr std::uint32_t ZEnable = 7;
constexpr std::uint32_t FillMode = 8;
constexpr std::uint32_t ShadeMode = 9;
constexpr std::uint32_t ZWriteEnable = 14;
constexpr std::uint32_t AlphaTestEnable = 15;
constexpr std::uint32_t LastPixel = 16;
constexpr std::uint32_t SrcBlend = 19;
constexpr std::uint32_t DestBlend = 20;
constexpr std::uint32_t CullMode = 22;
constexpr std::uint32_t ZFunc = 23;
constexpr std::uint32_t AlphaRef = 24;
constexpr std::uint32_t AlphaFunc = 25;
constexpr std::uint32_t DitherEnable = 26;
constexpr std::uint32_t AlphaBlendEnable = 27;
constexpr std::uint32_t FogEnable = 28;
constexpr std::uint32_t SpecularEnable = 29;
constexpr std::uint32_t FogColor = 34;
constexpr std::uint32_t FogStart = 36;
constexpr std::uint32_t FogEnd = 37;
constexpr std::uint32_t EdgeAntialias = 40;
constexpr std::uint32_t RangeFogEnable = 48;
constexpr std::uint32_t StencilEnable = 52;
constexpr std::uint32_t TextureFactor = 60;
constexpr std::uint32_t Lighting = 137;
constexpr std::uint32_t Ambient = 139;
constexpr std::uint32_t SoftwareVertexProcessing = 153;
constexpr std::uint32_t ColorWriteEnable = 168;
constexpr std::uint32_t BlendOp = 171;
constexpr std::uint32_t Count = 176;
} // namespace RenderState

namespace StageState {
constexpr std::uint32_t ColorOp = 1;
constexpr std::uint32_t ColorArg1 = 2;
constexpr std::uint32_t ColorArg2 = 3;
constexpr std::uint32_t AlphaOp = 4;
constexpr std::uint32_t AlphaArg1 = 5;
constexpr std::uint32_t AlphaArg2 = 6;
constexpr std::uint32_t TexCoordIndex = 11;
constexpr std::uint32_t AddressU = 13;
constexpr std::uint32_t AddressV = 14;
constexpr std::uint32_t BorderColor = 15;
constexpr std::uint32_t MagFilter = 16;
constexpr std::uint32_t MinFilter = 17;
constexpr std::uint32_t MipFilter = 18;
constexpr std::uint32_t Count = 29;
} // namespace StageState

constexpr std::uint32_t kStageCount = 8;

namespace Blend {
constexpr std::uint32_t Zero = 1;
constexpr std::uint32_t One = 2;
constexpr std::uint32_t SrcColor = 3;
constexpr std::uint32_t InvSrcColor = 4;
constexpr std::uint32_t SrcAlpha = 5;
constexpr std::uint32_t InvSrcAlpha = 6;
constexpr std::uint32_t DestAlpha = 7;
constexpr std::uint32_t InvDestAlpha = 8;
constexpr std::uint32_t DestColor = 9;
constexpr std::uint32_t InvDestColor = 10;
constexpr std::uint32_t SrcAlphaSat = 11;
constexpr std::uint32_t BothSrcAlpha = 12;
constexpr std::uint32_t BothInvSrcAlpha = 13;
} // namespace Blend

namespace BlendOp {
constexpr std::uint32_t Add = 1;
constexpr std::uint32_t Subtract = 2;
constexpr std::uint32_t RevSubtract = 3;
constexpr std::uint32_t Min = 4;
constexpr std::uint32_t Max = 5;
} // namespace BlendOp

namespace Cmp {
constexpr std::uint32_t Never = 1;
constexpr std::uint32_t Less = 2;
constexpr std::uint32_t Equal = 3;
constexpr std::uint32_t LessEqual = 4;
constexpr std::uint32_t Greater = 5;
constexpr std::uint32_t NotEqual = 6;
constexpr std::uint32_t GreaterEqual = 7;
constexpr std::uint32_t Always = 8;
} // namespace Cmp

namespace Cull {
constexpr std::uint32_t None = 1;
constexpr std::uint32_t Cw = 2;
constexpr std::uint32_t Ccw = 3;
} // namespace Cull

namespace TextureOp {
constexpr std::uint32_t Disable = 1;
constexpr std::uint32_t SelectArg1 = 2;
constexpr std::uint32_t SelectArg2 = 3;
constexpr std::uint32_t Modulate = 4;
constexpr std::uint32_t Modulate2x = 5;
constexpr std::uint32_t Modulate4x = 6;
constexpr std::uint32_t Add = 7;
constexpr std::uint32_t AddSigned = 8;
constexpr std::uint32_t AddSigned2x = 9;
constexpr std::uint32_t Subtract = 10;
constexpr std::uint32_t BlendDiffuseAlpha = 12;
constexpr std::uint32_t BlendTextureAlpha = 13;
constexpr std::uint32_t BlendFactorAlpha = 14;
constexpr std::uint32_t BlendCurrentAlpha = 16;
} // namespace TextureOp

namespace TextureArg {
constexpr std::uint32_t SelectMask = 0x0F;
constexpr std::uint32_t Diffuse = 0;
constexpr std::uint32_t Current = 1;
constexpr std::uint32_t Texture = 2;
constexpr std::uint32_t Factor = 3;
constexpr std::uint32_t Specular = 4;
constexpr std::uint32_t Complement = 0x10;
constexpr std::uint32_t AlphaReplicate = 0x20;
} // namespace TextureArg

namespace Filter {
constexpr std::uint32_t None = 0;
constexpr std::uint32_t Point = 1;
constexpr std::uint32_t Linear = 2;
} // namespace Filter

namespace Address {
constexpr std::uint32_t Wrap = 1;
constexpr std::uint32_t Mirror = 2;
constexpr std::uint32_t Clamp = 3;
constexpr std::uint32_t Border = 4;
} // namespace Address

} // namespace Platform::Gpu
