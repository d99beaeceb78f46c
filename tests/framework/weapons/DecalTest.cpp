/*
 * Tests how a shot or contact turns into a decal: the struck surface is looked up in a mapping, a
 * template is drawn from the matching entry, and a pooled copy is placed on the hit. The fixture
 * builds one surface for each outcome, and the lookup tests call the selection directly while the
 * spawn tests go on to the placed object. Terrain is judged by the texture under the point,
 * provided it is tagged and known to the terrain manager, and by its physics material otherwise.
 * The last tests follow a decal's random scale and rotation from being taken to being returned and
 * reused.
 */
#include "framework/weapons/Decal.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/Texture.h"
#include "engine/terrain/Terrain.h"
#include "framework/core/TerrainManager.h"
#include "framework/core/pool/PoolManager.h"
#include "framework/weapons/DecalMapping.h"
#include "framework/weapons/DecalObject.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace VeltraFPSRuntime::test {
namespace {

using engine::Vector3;
using Serialization::Collections::PoolObjectStorage;

/// Degrees folded into [-180, 180], so that 360 reads as 0.
float Folded(float degrees) {
    // The remainder is taken from the nearest multiple of 360, so 350 becomes -10 and 370 becomes
    // 10. Angles near zero can then be compared with a small tolerance even when the engine
    // reports them just below 360.
    return std::remainder(degrees, 360.0f);
}

/// A mapping with one template per mapped surface: concrete and the grass terrain texture have decals,
/// metal has an empty entry, wood and the dirt texture have none. A box per material, one without
/// material, and a 10 m terrain tagged "Terrain" (grass on its -x half, dirt on its +x half) whose
/// collider has the mapped concrete material.
class ImpactDecalTest : public veltra::test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        concrete = AddMaterial("data/materials/DecalTestConcrete.json");
        metal = AddMaterial("data/materials/DecalTestMetal.json");
        wood = AddMaterial("data/materials/DecalTestWood.json");
        grassTexture =
            engine::Resources::Add("textures/DecalTestGrass.png", std::make_unique<engine::Texture>(1, 1));
        engine::Resources::Add("textures/DecalTestDirt.png", std::make_unique<engine::Texture>(1, 1));

        concreteDecal = MakeTemplate("ConcreteHole");
        grassDecal = MakeTemplate("GrassHole");
        mapping.Add(engine::Ref<engine::Object>(concrete), PoolObjectStorage({concreteDecal}));
        // A key with an empty array is not the same as a missing key: the array lookup succeeds
        // for metal and fails for wood, although neither yields a single decal.
        mapping.Add(engine::Ref<engine::Object>(metal), PoolObjectStorage());
        mapping.Add(engine::Ref<engine::Object>(grassTexture), PoolObjectStorage({grassDecal}));

        // The boxes are 2 m wide and centred at z = 10, so their near faces lie at z = 9, the
        // depth used for the hit points below. Their centres are 5 m apart, which leaves 3 m gaps,
        // so a ray along +z from a box's own x meets that box alone.
        concreteBox = MakeBox("ConcreteWall", {0.0f, 0.0f, 10.0f}, concrete);
        metalBox = MakeBox("MetalWall", {5.0f, 0.0f, 10.0f}, metal);
        woodBox = MakeBox("WoodWall", {10.0f, 0.0f, 10.0f}, wood);
        bareBox = MakeBox("BareWall", {15.0f, 0.0f, 10.0f}, nullptr);

        ground = CreateObject("Ground");
        ground->SetTag("Terrain");
        // The position is the corner of the terrain, so its 10 m extent covers -5 to 5 in x and z,
        // with the surface at y = -2, below the boxes.
        ground->GetTransform().SetPosition({-5.0f, -2.0f, -5.0f});
        terrainData = std::make_unique<engine::TerrainData>();
        terrainData->SetSize({10.0f, 1.0f, 10.0f});
        terrainData->SetLayers(
            {{"Grass", "textures/DecalTestGrass.png"}, {"Dirt", "textures/DecalTestDirt.png"}});
        // Two cells along x and one along z, with two layer weights per cell. The first cell is
        // 0.9 grass to 0.1 dirt, the second 0.2 to 0.8, so the stronger layer changes at x = 0.
        terrainData->SetAlphamaps(2, 1, {0.9f, 0.1f, 0.2f, 0.8f});
        ground->AddComponent<engine::Terrain>()->SetTerrainData(terrainData.get());
        terrainCollider = ground->AddComponent<engine::TerrainCollider>();
        // Four equal corner heights make the ground flat, so contact points can be written down
        // without sampling it.
        terrainCollider->SetHeights(2, 2, {0.0f, 0.0f, 0.0f, 0.0f}, {10.0f, 1.0f, 10.0f});
        // Concrete is mapped, so a terrain lookup that wrongly used the material would return the
        // concrete decal where the tests expect the grass decal or none.
        terrainCollider->SetMaterial(concrete);
        Step(1);
        // Comes last, when the ground already has its tag, its layers and its weights, because the
        // texture lookups go through what the manager has cached.
        TerrainManager::Instance()->CacheAllTerrains();
    }

    static engine::PhysicsMaterial* AddMaterial(const std::string& path) {
        return static_cast<engine::PhysicsMaterial*>(
            engine::Resources::Add(path, std::make_unique<engine::PhysicsMaterial>()));
    }

    static DecalObject* MakeTemplate(const std::string& name) {
        // Created in the template scene, so it serves as a source for copies and does not take
        // part in the played scene.
        engine::SceneObject* root = engine::SceneObject::Create(name, &engine::SceneManager::TemplateScene());
        return root->AddComponent<DecalObject>();
    }

    engine::BoxCollider* MakeBox(const std::string& name, const Vector3& position,
                                 engine::PhysicsMaterial* material) {
        engine::SceneObject* box = CreateObject(name);
        box->GetTransform().SetPosition(position);
        auto* collider = box->AddComponent<engine::BoxCollider>();
        collider->SetSize({2.0f, 2.0f, 2.0f});
        collider->SetMaterial(material);
        return collider;
    }

    /// The ray hit of a shot fired along +z at the box, or down at the terrain.
    static engine::RaycastHit Shoot(const Vector3& origin, const Vector3& direction) {
        engine::RaycastHit hit;
        // A non-fatal check, because the fatal assertions of the test library cannot be used in a
        // function that returns a value. After a miss the default hit is returned.
        EXPECT_TRUE(engine::Physics::Raycast(origin, direction, hit, 100.0f));
        return hit;
    }

    engine::PhysicsMaterial* concrete = nullptr;
    engine::PhysicsMaterial* metal = nullptr;
    engine::PhysicsMaterial* wood = nullptr;
    engine::Asset* grassTexture = nullptr;
    DecalObject* concreteDecal = nullptr;
    DecalObject* grassDecal = nullptr;
    DecalMapping mapping;
    engine::BoxCollider* concreteBox = nullptr;
    engine::BoxCollider* metalBox = nullptr;
    engine::BoxCollider* woodBox = nullptr;
    engine::BoxCollider* bareBox = nullptr;
    engine::SceneObject* ground = nullptr;
    // Owned by the fixture; the terrain component is given a plain pointer, so this must stay
    // alive while that component uses it.
    std::unique_ptr<engine::TerrainData> terrainData;
    engine::TerrainCollider* terrainCollider = nullptr;
};

TEST_F(ImpactDecalTest, TheStruckSurfaceChoosesTheTemplate) {
    // Measured from the terrain corner at x = -5, this point lies 3 m along the 10 m side, in the
    // grass cell. The dirt point lies at 7 m, in the second cell.
    const Vector3 onGrass{-2.0f, -2.0f, 0.0f};
    const Vector3 onDirt{2.0f, -2.0f, 0.0f};

    struct Case {
        const char* name;
        const DecalMapping* mapping;
        const engine::Collider* collider;
        Vector3 point;
        PoolObject* expected;
    };

    const Case cases[] = {
        {"mapped physics material", &mapping, concreteBox, {0.0f, 0.0f, 9.0f}, concreteDecal},
        {"material mapped to an empty array", &mapping, metalBox, {5.0f, 0.0f, 9.0f}, nullptr},
        {"material the mapping lacks", &mapping, woodBox, {10.0f, 0.0f, 9.0f}, nullptr},
        {"collider without material", &mapping, bareBox, {15.0f, 0.0f, 9.0f}, nullptr},
        {"no mapping", nullptr, concreteBox, {0.0f, 0.0f, 9.0f}, nullptr},
        {"no collider", &mapping, nullptr, {0.0f, 0.0f, 9.0f}, nullptr},
        {"terrain, mapped texture", &mapping, terrainCollider, onGrass, grassDecal},
        {"terrain, unmapped texture despite its mapped material", &mapping, terrainCollider, onDirt, nullptr},
        {"terrain, point off the terrain", &mapping, terrainCollider, {20.0f, -2.0f, 0.0f}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts with a real template, so the cases that expect null also prove that a failed
        // lookup clears the output and does not leave the old value there.
        PoolObject* decal = concreteDecal;
        EXPECT_EQ(Decal::TryGetDecal(decal, c.mapping, c.collider, c.point), c.expected != nullptr);
        EXPECT_EQ(decal, c.expected);
    }
}

TEST_F(ImpactDecalTest, TerrainRulesGiveWayToTheMaterialWhenTheTerrainIsNotKnownAsTerrain) {
    const Vector3 onDirt{2.0f, -2.0f, 0.0f};
    PoolObject* decal = nullptr;
    // The tag alone is changed here; the manager still knows the terrain. The dirt texture has no
    // entry, so getting the concrete decal shows that the texture was not consulted.
    ground->SetTag("Untagged");
    EXPECT_TRUE(Decal::TryGetDecal(decal, &mapping, terrainCollider, onDirt));
    EXPECT_EQ(decal, concreteDecal) << "untagged, the terrain counts by its physics material";

    ground->SetTag("Terrain");
    ground->SetActive(false);
    // The cache has to be rebuilt after the ground is switched off. The count of zero confirms
    // that the tag is back but no terrain is left to ask for a texture, which is the second way to
    // the material.
    TerrainManager::Instance()->CacheAllTerrains();
    ASSERT_EQ(TerrainManager::Instance()->GetTerrainTextureDetectorsCount(), 0);
    EXPECT_TRUE(Decal::TryGetDecal(decal, &mapping, terrainCollider, onDirt));
    EXPECT_EQ(decal, concreteDecal) << "with no terrain known to the manager, the material decides";
}

TEST_F(ImpactDecalTest, TheWholeArrayAndAUniformPickAmongIt) {
    DecalObject* second = MakeTemplate("ConcreteCrack");
    // Overwrites the entry made in SetUp, so concrete now offers two templates in this order.
    mapping.SetValue(engine::Ref<engine::Object>(concrete), PoolObjectStorage({concreteDecal, second}));
    std::vector<PoolObject*> decals;
    ASSERT_TRUE(Decal::TryGetDecals(decals, &mapping, concreteBox, {0.0f, 0.0f, 9.0f}));
    EXPECT_EQ(decals, (std::vector<PoolObject*>{concreteDecal, second}));
    // The array lookup reports whether an entry exists, not whether it holds anything. The single
    // lookup, tested above, returns false for the same metal box because there is nothing to pick.
    EXPECT_TRUE(Decal::TryGetDecals(decals, &mapping, metalBox, {5.0f, 0.0f, 9.0f}))
        << "an empty entry is set";
    // The vector still held the two concrete templates before that call, so it must be emptied and
    // not appended to.
    EXPECT_TRUE(decals.empty());
    EXPECT_FALSE(Decal::TryGetDecals(decals, &mapping, woodBox, {10.0f, 0.0f, 9.0f}));
    EXPECT_FALSE(Decal::TryGetDecals(decals, &mapping, terrainCollider, {2.0f, -2.0f, 0.0f}));
    ASSERT_TRUE(Decal::TryGetDecals(decals, &mapping, terrainCollider, {-2.0f, -2.0f, 0.0f}));
    EXPECT_EQ(decals, (std::vector<PoolObject*>{grassDecal}));

    std::set<PoolObject*> picked;
    // With a uniform pick between two templates, the chance that 64 draws miss one of them is 2 /
    // 2^64, so the test does not fail by bad luck in practice.
    for (int draw = 0; draw < 64; ++draw) {
        PoolObject* decal = nullptr;
        ASSERT_TRUE(Decal::TryGetDecal(decal, &mapping, concreteBox, {0.0f, 0.0f, 9.0f}));
        picked.insert(decal);
    }
    EXPECT_EQ(picked, (std::set<PoolObject*>{concreteDecal, second}));
}

TEST_F(ImpactDecalTest, ASpawnedDecalSitsAtTheHitFacingTheNormalUnderTheStruckObject) {
    // Off the centre of the wall in x and y, so a decal placed at the box's own position would not
    // pass the checks below.
    const engine::RaycastHit hit = Shoot({0.3f, 0.2f, 0.0f}, {0.0f, 0.0f, 1.0f});
    engine::SceneObject* spawned = Decal::Spawn(&mapping, hit);
    ASSERT_NE(spawned, nullptr);
    ASSERT_NE(spawned->GetComponent<DecalObject>(), nullptr);
    // The spawned object is a copy, not the template itself; the shared pool identifier shows
    // which template it came from.
    EXPECT_EQ(spawned->GetComponent<DecalObject>()->GetPoolObjectID(), concreteDecal->GetPoolObjectID());
    EXPECT_TRUE(spawned->ActiveSelf());
    // Hanging under the struck object lets the mark move along with it.
    EXPECT_EQ(spawned->GetTransform().GetParent(), &concreteBox->GetTransform());
    const Vector3 position = spawned->GetTransform().GetPosition();
    EXPECT_NEAR(position.x, 0.3f, 1e-3f);
    EXPECT_NEAR(position.y, 0.2f, 1e-3f);
    EXPECT_NEAR(position.z, 9.0f, 1e-3f);
    const Vector3 forward = spawned->GetTransform().Forward();
    EXPECT_NEAR(forward.z, -1.0f, 1e-3f) << "faces along the normal, back toward the shooter";

    // Wood has no entry, so a valid hit still spawns nothing. A null mapping gives the same result
    // for a hit that did spawn before.
    EXPECT_EQ(Decal::Spawn(&mapping, Shoot({10.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f})), nullptr);
    EXPECT_EQ(Decal::Spawn(nullptr, hit), nullptr);

    engine::ContactPoint contact;
    contact.point = {-2.0f, -2.0f, 1.0f};
    contact.normal = {0.0f, 1.0f, 0.0f};
    // For a contact, the surface is taken from the other collider, and the decal is parented to
    // that collider's object. The point lies on the grass half and the normal points up, so
    // forward must have y = 1.
    contact.otherCollider = terrainCollider;
    engine::SceneObject* onGrass = Decal::Spawn(&mapping, contact);
    ASSERT_NE(onGrass, nullptr);
    EXPECT_EQ(onGrass->GetComponent<DecalObject>()->GetPoolObjectID(), grassDecal->GetPoolObjectID());
    EXPECT_EQ(onGrass->GetTransform().GetParent(), &ground->GetTransform());
    EXPECT_NEAR(onGrass->GetTransform().Forward().y, 1.0f, 1e-3f);
}

TEST_F(ImpactDecalTest, ADecalIsRandomisedWhenTakenAndResetWhenItReturnsToThePool) {
    // The settings go onto the template before the first spawn, because the copies are made from
    // it. The source must not play on awake, or the playing check below would prove nothing about
    // the impact sound.
    concreteDecal->GetSceneObject().AddComponent<engine::AudioSource>()->playOnAwake = false;
    concreteDecal->SetSounds({engine::Resources::Load<engine::AudioClip>("sounds/impacts/concrete.wav")});
    concreteDecal->SetDelayedTime(1.0f);
    concreteDecal->SetOriginalScale({0.2f, 0.2f, 0.2f});
    concreteDecal->SetOriginalRotation({10.0f, 0.0f, 0.0f});
    // The random amount is added to the original scale: 0.2 plus 0.1 to 0.3 gives the range 0.3 to
    // 0.5 checked below.
    concreteDecal->SetMinRandomScale(0.1f);
    concreteDecal->SetMaxRandomScale(0.3f);
    concreteDecal->SetRotationAxis(DecalObject::RotationAxis::Z);
    concreteDecal->SetMinRandomRotation(20.0f);
    concreteDecal->SetMaxRandomRotation(60.0f);

    const engine::RaycastHit hit = Shoot({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
    engine::SceneObject* first = Decal::Spawn(&mapping, hit);
    ASSERT_NE(first, nullptr);
    const Vector3 scale = first->GetTransform().GetLocalScale();
    EXPECT_GE(scale.x, 0.3f - 1e-4f);
    EXPECT_LE(scale.x, 0.5f + 1e-4f);
    EXPECT_FLOAT_EQ(scale.y, scale.x) << "one random value for all three axes";
    EXPECT_FLOAT_EQ(scale.z, scale.x);
    EXPECT_TRUE(first->GetComponent<engine::AudioSource>()->IsPlaying()) << "a random impact sound";

    // Runs past the 1 s lifetime set above, so the automatic return has happened.
    RunSeconds(1.2f);
    EXPECT_FALSE(first->ActiveSelf()) << "back in the pool after its lifetime";
    // The decal must leave the wall when it goes idle, or it would share the wall's fate if that
    // were destroyed.
    EXPECT_NE(first->GetTransform().GetParent(), &concreteBox->GetTransform());
    const Vector3 reset = first->GetTransform().GetLocalScale();
    EXPECT_FLOAT_EQ(reset.x, 0.2f);
    EXPECT_FLOAT_EQ(reset.y, 0.2f);
    EXPECT_FLOAT_EQ(reset.z, 0.2f);
    const Vector3 euler = first->GetTransform().GetEulerAngles();
    // The original 10 degrees about x are back and the random 20 to 60 about z are gone, so random
    // turns do not add up from one use to the next.
    EXPECT_NEAR(Folded(euler.x), 10.0f, 1e-2f);
    EXPECT_NEAR(Folded(euler.z), 0.0f, 1e-2f);

    engine::SceneObject* again = Decal::Spawn(&mapping, hit);
    EXPECT_EQ(again, first) << "the idle copy is reused";
    EXPECT_TRUE(again->ActiveSelf());
}

TEST_F(ImpactDecalTest, RandomRotationTurnsOnlyTheChosenAxisAndFlagsSwitchItOff) {
    // Created directly in the scene without a pool, so the rotation can be applied and read on its
    // own.
    DecalObject* decal = CreateObject("Mark")->AddComponent<DecalObject>();
    decal->SetOriginalRotation({0.0f, 30.0f, 0.0f});
    decal->SetRotationAxis(DecalObject::RotationAxis::X);
    decal->SetMinRandomRotation(40.0f);
    decal->SetMaxRandomRotation(50.0f);
    // The turn is added to the original rotation on the chosen axis: 0 + 40 to 50 about x, while
    // the 30 degrees about y must survive. Staying well below 90 degrees about x keeps the Euler
    // angles unambiguous when they are read back.
    decal->ApplyRandomRotation();
    const Vector3 euler = decal->GetTransform().GetEulerAngles();
    EXPECT_GE(Folded(euler.x), 40.0f - 1e-2f);
    EXPECT_LE(Folded(euler.x), 50.0f + 1e-2f);
    EXPECT_NEAR(Folded(euler.y), 30.0f, 1e-2f);
    EXPECT_NEAR(Folded(euler.z), 0.0f, 1e-2f);

    decal->RandomizeRotation(false);
    decal->RandomizeScale(false);
    decal->SetOriginalScale({2.0f, 2.0f, 2.0f});
    // Puts the original rotation and the new scale of 2 on the transform first, so a later
    // difference could come only from randomising.
    decal->ResetTransform();
    // Switching off and on gives the decal a fresh enable, as when it is taken from the pool
    // again. With both flags off, the transform must come through unchanged.
    decal->GetSceneObject().SetActive(false);
    decal->GetSceneObject().SetActive(true);
    EXPECT_NEAR(Folded(decal->GetTransform().GetEulerAngles().x), 0.0f, 1e-2f)
        << "no random turn when switched off";
    EXPECT_FLOAT_EQ(decal->GetTransform().GetLocalScale().x, 2.0f) << "no random growth when switched off";
}

} // namespace
} // namespace VeltraFPSRuntime::test
