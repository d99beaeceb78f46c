#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/data/Asset.h"
#include "engine/render/RenderState.h"
#include "engine/render/Texture.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The built-in shaders. Every one multiplies "_Color", "_MainTex" (tiled by "_MainTex_ST") and the
/// mesh's vertex colours; Lit adds the directional light, ambient light and fog, Unlit and
/// UnlitTransparent add fog only, Outline draws "_OutlineColor" pushed out by "_OutlineWidth" pixels
/// along the smoothed normals in texture channel 3 (the vertex normal where that channel is empty).
enum class ShaderKind { Lit, Unlit, UnlitTransparent, Outline };

namespace Shaders {
/// The shader of a name ("Lit", "Unlit", "UnlitTransparent", "Outline"), or none.
std::optional<ShaderKind> Find(std::string_view name);
std::string_view Name(ShaderKind kind);
/// The state a material gets when it selects the shader.
RenderState DefaultState(ShaderKind kind);
/// Draw order: below 2500 opaque (front to back does not matter), from 2500 sorted back to front.
int DefaultQueue(ShaderKind kind);
} // namespace Shaders

inline constexpr int kTransparentQueue = 2500;

enum class MaterialPropertyType { Float, Color, Vector, Texture };

/// One named shader input of a material.
struct MaterialProperty {
    std::string name;
    MaterialPropertyType type = MaterialPropertyType::Float;
    /// Float in x; colours as (r, g, b, a); vectors as they are.
    Vector4 value{0.0f};
    Ref<Texture> texture;
};

/// How a surface is drawn: a shader by name, named properties and the fixed-function state.
/// The state is also reachable as the numeric properties shaders conventionally name it by: "_ZTest",
/// "_ZWrite", "_Cull", "_SrcBlend", "_DstBlend", "_ColorMask", "_Stencil" (ref), "_StencilReadMask",
/// "_StencilWriteMask", "_StencilComp", "_StencilOp" (pass), "_StencilFail", "_StencilZFail",
/// "_OffsetFactor", "_OffsetUnits".
/// As a data asset ("type": "Material"), "shader" comes first in the file: selecting a shader resets
/// the state to that shader's defaults, and state fields after it override them.
class Material final : public DataAsset {
public:
    /// A Lit material, white, without texture.
    Material();
    explicit Material(std::string_view shaderName);
    /// A new material with the source's name, shader, state, queue and properties.
    Material(const Material& source);
    /// Takes the source's shader, state, queue and properties (this material keeps its identity).
    Material& operator=(const Material& source);
    ~Material() override;

    /// A material made at run time, kept by the resource cache until destroyed (Destroy(material)).
    static Material* Create(std::string_view shaderName);
    /// A run-time copy of `source` (same name; callers that want another rename it).
    static Material* Instantiate(const Material& source);

    const std::string& GetShaderName() const { return shaderName; }

    ShaderKind GetShader() const { return shader; }

    /// Selects a built-in shader and resets the state and queue to its defaults. An unknown name is
    /// kept (and reported once) and draws as Lit.
    void SetShader(std::string_view name);

    /// "_Color".
    Color GetColor() const { return GetColor("_Color"); }

    void SetColor(const Color& color) { SetColor("_Color", color); }

    /// "_MainTex".
    Texture* GetMainTexture() const { return GetTexture("_MainTex"); }

    void SetMainTexture(Texture* texture) { SetTexture("_MainTex", texture); }

    bool HasProperty(std::string_view name) const;
    /// A missing property reads as 0 (colours and vectors as zero, textures as null). Colours and
    /// vectors read as each other; floats only as floats.
    float GetFloat(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    /// Stored as a float, as shaders read it.
    int GetInt(std::string_view name) const;
    void SetInt(std::string_view name, int value);
    Color GetColor(std::string_view name) const;
    void SetColor(std::string_view name, const Color& color);
    Vector4 GetVector(std::string_view name) const;
    void SetVector(std::string_view name, const Vector4& value);
    Texture* GetTexture(std::string_view name) const;
    void SetTexture(std::string_view name, Texture* texture);
    /// Tiling and offset of a texture, stored as the vector "<name>_ST" (scale x, y, offset x, y).
    Vector2 GetTextureScale(std::string_view name) const;
    void SetTextureScale(std::string_view name, const Vector2& scale);
    Vector2 GetTextureOffset(std::string_view name) const;
    void SetTextureOffset(std::string_view name, const Vector2& offset);

    /// The stored properties (the state-backed names are not among them).
    const std::vector<MaterialProperty>& Properties() const { return properties; }

    /// Replaces this material's properties with a copy of `source`'s (shader and state stay).
    void CopyPropertiesFrom(const Material& source);

    const RenderState& GetState() const { return state; }

    RenderState& State() { return state; }

    void SetState(const RenderState& value) { state = value; }

    /// The queue this material draws in: the one set, or the shader's when none is (-1).
    int GetRenderQueue() const;

    void SetRenderQueue(int queue) { renderQueue = queue; }

    /// Whether it draws in the back-to-front sorted part of the frame.
    bool IsTransparent() const { return GetRenderQueue() >= kTransparentQueue; }

    static void Register();

private:
    const MaterialProperty* Find(std::string_view name) const;
    MaterialProperty& Upsert(std::string_view name, MaterialPropertyType type);
    bool SetStateProperty(std::string_view name, float value);
    std::optional<float> GetStateProperty(std::string_view name) const;

    std::string shaderName = "Lit";
    ShaderKind shader = ShaderKind::Lit;
    RenderState state;
    int renderQueue = -1;
    std::vector<MaterialProperty> properties;
};

} // namespace engine
