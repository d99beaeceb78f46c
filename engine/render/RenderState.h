#pragma once

#include <cstdint>

namespace engine {

/// Depth and stencil comparisons, numbered as materials store them in "_ZTest" and "_StencilComp".
enum class CompareFunction {
    Disabled = 0,
    Never = 1,
    Less = 2,
    Equal = 3,
    LessEqual = 4,
    Greater = 5,
    NotEqual = 6,
    GreaterEqual = 7,
    Always = 8,
};

/// What a stencil test does to the stored value, numbered as "_StencilOp" and friends store it.
enum class StencilOp {
    Keep = 0,
    Zero = 1,
    Replace = 2,
    IncrementSaturate = 3,
    DecrementSaturate = 4,
    Invert = 5,
    IncrementWrap = 6,
    DecrementWrap = 7,
};

/// Blend factors, numbered as "_SrcBlend" and "_DstBlend" store them.
enum class BlendFactor {
    Zero = 0,
    One = 1,
    DstColor = 2,
    SrcColor = 3,
    OneMinusDstColor = 4,
    SrcAlpha = 5,
    OneMinusSrcColor = 6,
    DstAlpha = 7,
    OneMinusDstAlpha = 8,
    SrcAlphaSaturate = 9,
    OneMinusSrcAlpha = 10,
};

/// Which faces are dropped, numbered as "_Cull" stores it.
enum class CullMode {
    Off = 0,
    Front = 1,
    Back = 2,
};

/// Stencil test and writes. The test passes when (ref & readMask) compare (stored & readMask).
struct StencilState {
    int ref = 0;
    int readMask = 255;
    int writeMask = 255;
    CompareFunction compare = CompareFunction::Always;
    /// Applied when both the stencil and the depth test pass.
    StencilOp pass = StencilOp::Keep;
    StencilOp fail = StencilOp::Keep;
    /// Applied when the stencil test passes and the depth test fails.
    StencilOp zFail = StencilOp::Keep;

    /// Whether the stencil buffer takes part at all (a non-trivial test or an operation that writes).
    bool IsActive() const {
        return (compare != CompareFunction::Always && compare != CompareFunction::Disabled) ||
               pass != StencilOp::Keep || fail != StencilOp::Keep || zFail != StencilOp::Keep;
    }

    friend bool operator==(const StencilState&, const StencilState&) = default;
};

/// The fixed-function state a material draws with.
struct RenderState {
    /// Disabled turns the depth test off (as Always does) and also stops depth writes.
    CompareFunction zTest = CompareFunction::LessEqual;
    bool zWrite = true;
    /// One / Zero means no blending.
    BlendFactor srcBlend = BlendFactor::One;
    BlendFactor dstBlend = BlendFactor::Zero;
    CullMode cull = CullMode::Back;
    /// False keeps the colour buffer untouched (depth and stencil still written): masks.
    bool colorWrite = true;
    StencilState stencil;
    /// Depth offset (glPolygonOffset factor and units); decals use it to sit on their surface.
    float offsetFactor = 0.0f;
    float offsetUnits = 0.0f;

    bool IsBlended() const { return !(srcBlend == BlendFactor::One && dstBlend == BlendFactor::Zero); }

    friend bool operator==(const RenderState&, const RenderState&) = default;
};

/// Registers the enum names and the StencilState record for data files.
void RegisterRenderStateTypes();

} // namespace engine
