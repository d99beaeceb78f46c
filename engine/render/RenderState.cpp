/*
 * Tells the reflection layer the names of the render state enums and the fields of StencilState,
 * so that data files can refer to them. One call does it all, and RegisterRenderTypes makes it
 * before registering the other render types. RenderState itself gets no entry here.
 */
#include "engine/render/RenderState.h"

#include "engine/data/Reflection.h"

namespace engine {

void RegisterRenderStateTypes() {
    // Each string is what a data file writes, so changing one breaks files that use it, while a
    // new enumerator needs its own line to be reachable by name.
    EnumBuilder<CompareFunction>("CompareFunction")
        .Value("Disabled", CompareFunction::Disabled)
        .Value("Never", CompareFunction::Never)
        .Value("Less", CompareFunction::Less)
        .Value("Equal", CompareFunction::Equal)
        .Value("LessEqual", CompareFunction::LessEqual)
        .Value("Greater", CompareFunction::Greater)
        .Value("NotEqual", CompareFunction::NotEqual)
        .Value("GreaterEqual", CompareFunction::GreaterEqual)
        .Value("Always", CompareFunction::Always);
    EnumBuilder<StencilOp>("StencilOp")
        .Value("Keep", StencilOp::Keep)
        .Value("Zero", StencilOp::Zero)
        .Value("Replace", StencilOp::Replace)
        .Value("IncrementSaturate", StencilOp::IncrementSaturate)
        .Value("DecrementSaturate", StencilOp::DecrementSaturate)
        .Value("Invert", StencilOp::Invert)
        .Value("IncrementWrap", StencilOp::IncrementWrap)
        .Value("DecrementWrap", StencilOp::DecrementWrap);
    // One as source with Zero as destination is the pair that RenderState::IsBlended treats as no
    // blending.
    EnumBuilder<BlendFactor>("BlendFactor")
        .Value("Zero", BlendFactor::Zero)
        .Value("One", BlendFactor::One)
        .Value("DstColor", BlendFactor::DstColor)
        .Value("SrcColor", BlendFactor::SrcColor)
        .Value("OneMinusDstColor", BlendFactor::OneMinusDstColor)
        .Value("SrcAlpha", BlendFactor::SrcAlpha)
        .Value("OneMinusSrcColor", BlendFactor::OneMinusSrcColor)
        .Value("DstAlpha", BlendFactor::DstAlpha)
        .Value("OneMinusDstAlpha", BlendFactor::OneMinusDstAlpha)
        .Value("SrcAlphaSaturate", BlendFactor::SrcAlphaSaturate)
        .Value("OneMinusSrcAlpha", BlendFactor::OneMinusSrcAlpha);
    EnumBuilder<CullMode>("CullMode")
        .Value("Off", CullMode::Off)
        .Value("Front", CullMode::Front)
        .Value("Back", CullMode::Back);
    // The compare, pass, fail and zFail fields hold enums registered above; ref and the two masks
    // are plain integers. A record left at its defaults, Always with three Keeps, counts as
    // inactive in StencilState::IsActive.
    TypeBuilder<StencilState>("StencilState")
        .Field("ref", &StencilState::ref)
        .Field("readMask", &StencilState::readMask)
        .Field("writeMask", &StencilState::writeMask)
        .Field("compare", &StencilState::compare)
        .Field("pass", &StencilState::pass)
        .Field("fail", &StencilState::fail)
        .Field("zFail", &StencilState::zFail);
}

} // namespace engine
