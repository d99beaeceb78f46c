/*
 * Checks that a material keeps typed named values, routes certain names to its render state, takes
 * defaults from its shader, copies its data and loads from JSON. Most tests build a material in
 * place and read it back; the asset tests write a file with WriteAsset, which moves the assets
 * root, and TearDown moves it back. Refused input is checked both by the result and by the
 * captured log, which is cleared just before the calls that should complain.
 */
#include "engine/render/Material.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Resources.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <fstream>

namespace veltra::test {
namespace {

using engine::BlendFactor;
using engine::Color;
using engine::CompareFunction;
using engine::CullMode;
using engine::Material;
using engine::StencilOp;

class MaterialTest : public RenderFixture {
protected:
    // The assets root outlives a test, so without this reset the tests that follow would load from
    // the temporary folder.
    void TearDown() override {
        engine::Resources::SetAssetsRoot(AssetsDir());
        RenderFixture::TearDown();
    }

    /// Writes a file under a temporary assets folder and makes it the assets root.
    void WriteAsset(const std::string& path, const std::string& text) {
        const std::filesystem::path file = DataDir() / "assets" / path;
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of the statement, so the text is written out
        // before a test loads it.
        std::ofstream(file) << text;
        engine::Resources::SetAssetsRoot(DataDir() / "assets");
    }
};

TEST_F(MaterialTest, NamedPropertiesKeepTheirTypeAndValue) {
    Material material("Unlit");
    EXPECT_EQ(material.GetColor(), Color{});
    material.SetColor(Color{1, 0, 0, 0.5f});
    material.SetFloat("_OutlineWidth", 2.5f);
    material.SetInt("_Layers", 3);
    material.SetVector("_Wind", {1, 2, 3, 4});
    engine::Texture texture(4, 4);
    material.SetMainTexture(&texture);
    // Scale and offset of a texture share one vector, named after it with _ST added: scale in x
    // and y, offset in z and w. Each setter must leave the other half alone for it to read (2, 3,
    // 0.5, 0.25).
    material.SetTextureScale("_MainTex", {2, 3});
    material.SetTextureOffset("_MainTex", {0.5f, 0.25f});

    EXPECT_EQ(material.GetColor("_Color"), (Color{1, 0, 0, 0.5f}));
    EXPECT_FLOAT_EQ(material.GetFloat("_OutlineWidth"), 2.5f);
    EXPECT_EQ(material.GetInt("_Layers"), 3);
    EXPECT_EQ(material.GetVector("_Wind"), engine::Vector4(1, 2, 3, 4));
    // Colours and vectors read as each other.
    EXPECT_EQ(material.GetColor("_Wind"), (Color{1, 2, 3, 4}));
    EXPECT_EQ(material.GetMainTexture(), &texture);
    EXPECT_EQ(material.GetTextureScale("_MainTex"), engine::Vector2(2, 3));
    EXPECT_EQ(material.GetTextureOffset("_MainTex"), engine::Vector2(0.5f, 0.25f));
    EXPECT_EQ(material.GetVector("_MainTex_ST"), engine::Vector4(2, 3, 0.5f, 0.25f));

    // Missing names and other types read as zero.
    EXPECT_FALSE(material.HasProperty("_Missing"));
    EXPECT_EQ(material.GetFloat("_Missing"), 0.0f);
    EXPECT_EQ(material.GetFloat("_Wind"), 0.0f);
    EXPECT_EQ(material.GetTexture("_Color"), nullptr);
    // Scale is the exception to reading as zero: unset, it is 1, since a scale of 0 would collapse
    // the texture coordinates to a point.
    EXPECT_EQ(material.GetTextureScale("_BumpMap"), engine::Vector2(1, 1));

    // Setting a name with another type replaces it.
    material.SetFloat("_Wind", 7);
    EXPECT_FLOAT_EQ(material.GetFloat("_Wind"), 7);
    EXPECT_EQ(material.GetVector("_Wind"), engine::Vector4(0));
}

// Some property names stand for RenderState fields: a number set by name is turned into the enum
// or flag, and reading the name turns it back.
TEST_F(MaterialTest, StatePropertiesReadAndWriteTheRenderState) {
    Material material("Outline");

    struct Case {
        const char* name;
        float value;
        std::function<bool(const engine::RenderState&)> check;
    };

    // Run in order on one material, so the states add up and the three _ZTest rows each overwrite
    // the one before. For example, 8 must become Always, 4 LessEqual and 5 Greater.
    const Case cases[] = {
        {"_ZTest", 8,
         [](const auto& s) {
             return s.zTest == CompareFunction::Always;
         }},
        {"_ZTest", 4,
         [](const auto& s) {
             return s.zTest == CompareFunction::LessEqual;
         }},
        {"_ZTest", 5,
         [](const auto& s) {
             return s.zTest == CompareFunction::Greater;
         }},
        {"_ZWrite", 1,
         [](const auto& s) {
             return s.zWrite;
         }},
        {"_Cull", 1,
         [](const auto& s) {
             return s.cull == CullMode::Front;
         }},
        {"_SrcBlend", 1,
         [](const auto& s) {
             return s.srcBlend == BlendFactor::One;
         }},
        {"_DstBlend", 1,
         [](const auto& s) {
             return s.dstBlend == BlendFactor::One;
         }},
        {"_ColorMask", 0,
         [](const auto& s) {
             return !s.colorWrite;
         }},
        {"_Stencil", 1,
         [](const auto& s) {
             return s.stencil.ref == 1;
         }},
        {"_StencilComp", 6,
         [](const auto& s) {
             return s.stencil.compare == CompareFunction::NotEqual;
         }},
        {"_StencilOp", 2,
         [](const auto& s) {
             return s.stencil.pass == StencilOp::Replace;
         }},
        {"_StencilFail", 1,
         [](const auto& s) {
             return s.stencil.fail == StencilOp::Zero;
         }},
        {"_StencilZFail", 3,
         [](const auto& s) {
             return s.stencil.zFail == StencilOp::IncrementSaturate;
         }},
        {"_StencilReadMask", 15,
         [](const auto& s) {
             return s.stencil.readMask == 15;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " = " + std::to_string(c.value));
        material.SetFloat(c.name, c.value);
        EXPECT_TRUE(material.HasProperty(c.name));
        EXPECT_TRUE(c.check(material.GetState()));
        // The state holds the colour mask as one flag, so its number is checked apart after the
        // loop: 0 reads back as 0, and 15 turns colour writes on again.
        if (std::string(c.name) != "_ColorMask") {
            EXPECT_FLOAT_EQ(material.GetFloat(c.name), c.value);
        }
    }
    EXPECT_EQ(material.GetInt("_ColorMask"), 0);
    material.SetInt("_ColorMask", 15);
    EXPECT_TRUE(material.GetState().colorWrite);
    // State names are not stored as free properties.
    for (const auto& property : material.Properties()) {
        EXPECT_NE(property.name, "_ZTest");
    }

    engine::Log::ClearCapture();
    // The loop left Greater here. Setting a valid 4 first makes the check telling: 12 is refused,
    // so LessEqual must stay and a log line must name the property.
    material.SetFloat("_ZTest", 4);
    material.SetFloat("_ZTest", 12);
    EXPECT_EQ(material.GetState().zTest, CompareFunction::LessEqual);
    ASSERT_FALSE(engine::Log::Captured().empty());
    EXPECT_NE(engine::Log::Captured().back().text.find("_ZTest"), std::string::npos);
}

TEST_F(MaterialTest, ShadersSetTheirDefaultStateAndQueue) {
    struct Case {
        const char* shader;
        bool blended;
        bool zWrite;
        int queue;
    };

    const Case cases[] = {
        {"Lit", false, true, 2000},
        {"Unlit", false, true, 2000},
        {"UnlitTransparent", true, false, 3000},
        {"Outline", true, false, 3100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shader);
        Material material(c.shader);
        EXPECT_EQ(material.GetShaderName(), c.shader);
        EXPECT_EQ(material.GetState().IsBlended(), c.blended);
        EXPECT_EQ(material.GetState().zWrite, c.zWrite);
        EXPECT_EQ(material.GetRenderQueue(), c.queue);
        EXPECT_EQ(material.IsTransparent(), c.queue >= engine::kTransparentQueue);
    }
    Material material("Lit");
    // Transparency follows from the queue, not the shader: Lit counts as transparent once its
    // queue is 3500.
    material.SetRenderQueue(3500);
    EXPECT_TRUE(material.IsTransparent());
    // Changing the shader brings in its default queue and drops the 3500 set by hand.
    material.SetShader("Unlit");
    EXPECT_EQ(material.GetRenderQueue(), 2000);

    engine::Log::ClearCapture();
    // An unknown shader name falls back to Lit but is kept as given, and the fallback is logged.
    material.SetShader("Standard (Specular)");
    EXPECT_EQ(material.GetShader(), engine::ShaderKind::Lit);
    EXPECT_EQ(material.GetShaderName(), "Standard (Specular)");
    ASSERT_FALSE(engine::Log::Captured().empty());
}

TEST_F(MaterialTest, CopiesAreIndependent) {
    Material original("UnlitTransparent");
    original.SetName("Glass");
    original.SetColor(Color{0, 1, 0, 0.25f});
    original.SetFloat("_ZTest", 8);
    original.State().stencil.ref = 3;

    Material copy(original);
    EXPECT_EQ(copy.GetName(), "Glass");
    EXPECT_NE(copy.GetInstanceId(), original.GetInstanceId());
    EXPECT_EQ(copy.GetShaderName(), "UnlitTransparent");
    EXPECT_EQ(copy.GetState(), original.GetState());
    EXPECT_EQ(copy.GetColor(), original.GetColor());

    copy.SetColor(Color{1, 1, 1, 1});
    // Leaves the copy at LessEqual while the original stays at Always, a difference the last check
    // of this test needs.
    copy.SetFloat("_ZTest", 4);
    copy.SetFloat("_Extra", 1);
    EXPECT_EQ(original.GetColor(), (Color{0, 1, 0, 0.25f}));
    EXPECT_EQ(original.GetState().zTest, CompareFunction::Always);
    EXPECT_FALSE(original.HasProperty("_Extra"));

    Material* instance = Material::Instantiate(original);
    EXPECT_EQ(instance->GetState().stencil.ref, 3);
    // Copies the named properties only. The render state stays with the target: the colour turns
    // white, but zTest is still the Always taken from original, not the copy's LessEqual.
    instance->CopyPropertiesFrom(copy);
    EXPECT_EQ(instance->GetColor(), (Color{1, 1, 1, 1}));
    EXPECT_EQ(instance->GetState().zTest, CompareFunction::Always);
}

TEST_F(MaterialTest, RendererMaterialIsAPrivateCopyOfTheSharedOne) {
    Material* shared = Material::Create("Lit");
    shared->SetName("Crate");
    engine::SceneObject* a = CreateObject("A");
    engine::SceneObject* b = CreateObject("B");
    auto* rendererA = a->AddComponent<engine::MeshRenderer>();
    auto* rendererB = b->AddComponent<engine::MeshRenderer>();
    rendererA->SetSharedMaterial(shared);
    rendererB->SetSharedMaterial(shared);

    // The first call makes the renderer's own instance and puts it in the slot, so from then on
    // GetSharedMaterial returns it too and further calls make no second copy. B still points to
    // the shared material.
    Material* own = rendererA->GetMaterial();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, shared);
    EXPECT_EQ(own->GetName(), "Crate (Instance)");
    EXPECT_EQ(rendererA->GetMaterial(), own);
    EXPECT_EQ(rendererA->GetSharedMaterial(), own);
    own->SetColor(Color{1, 0, 0, 1});
    EXPECT_EQ(shared->GetColor(), Color{});
    EXPECT_EQ(rendererB->GetSharedMaterial(), shared);

    // The reference turns false once its material is destroyed, which lets the test see that the
    // instance goes with its object.
    const engine::Ref<Material> copy(own);
    engine::Destroy(a);
    Step(2);
    EXPECT_FALSE(copy);
    EXPECT_NE(shared, nullptr);
}

// A bare number under properties is a float; an object with color or vector gives the other types.
// State can be set as a field, such as zTest, or by property name: _Cull 1 ends as
// CullMode::Front.
TEST_F(MaterialTest, LoadsAsADataAsset) {
    WriteAsset("materials/Mask.json", R"({
        "format": 1, "type": "Material",
        "fields": {
            "shader": "Outline",
            "colorWrite": false,
            "zTest": "Always",
            "stencil": {"ref": 1, "compare": "Always", "pass": "Replace"},
            "properties": {
                "_OutlineWidth": 4,
                "_OutlineColor": {"color": [1, 0.5, 0, 1]},
                "_Wind": {"vector": [1, 2, 3, 4]},
                "_Cull": 1
            }
        }
    })");
    auto* material = engine::Resources::Load<Material>("materials/Mask");
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->GetShader(), engine::ShaderKind::Outline);
    EXPECT_FALSE(material->GetState().colorWrite);
    EXPECT_EQ(material->GetState().zTest, CompareFunction::Always);
    EXPECT_EQ(material->GetState().stencil.pass, StencilOp::Replace);
    EXPECT_EQ(material->GetState().cull, CullMode::Front);
    EXPECT_FLOAT_EQ(material->GetFloat("_OutlineWidth"), 4);
    EXPECT_EQ(material->GetColor("_OutlineColor"), (Color{1, 0.5f, 0, 1}));
    EXPECT_EQ(material->GetVector("_Wind"), engine::Vector4(1, 2, 3, 4));
    // The Outline shader's defaults stay where the file says nothing.
    EXPECT_TRUE(material->GetState().IsBlended());
}

// The file holds two bad entries, an unknown zTest word and the key colour in place of color. Both
// must be reported by one load, so reading cannot stop at the first.
TEST_F(MaterialTest, ABrokenMaterialFileNamesTheFileAndTheField) {
    WriteAsset("materials/Broken.json", R"({
        "format": 1, "type": "Material",
        "fields": {"shader": "Lit", "zTest": "Sometimes", "properties": {"_Color": {"colour": [1, 0, 0]}}}
    })");
    engine::Log::ClearCapture();
    EXPECT_EQ(engine::Resources::Load<Material>("materials/Broken"), nullptr);
    // Joined because the path and the field names may be spread over several log lines; the text
    // is also printed when a check fails.
    std::string errors;
    for (const auto& line : engine::Log::Captured()) {
        errors += line.text + "\n";
    }
    EXPECT_NE(errors.find("assets/materials/Broken.json"), std::string::npos) << errors;
    EXPECT_NE(errors.find("zTest"), std::string::npos) << errors;
    EXPECT_NE(errors.find("_Color"), std::string::npos) << errors;
}

} // namespace
} // namespace veltra::test
