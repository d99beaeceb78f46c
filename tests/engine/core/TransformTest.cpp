/*
 * Checks transform hierarchies through their public calls: poses are set in local or world space
 * and read back in the other, and trees are reshaped and searched. Tests build small trees with
 * the fixture's Make helper, and those with many inputs run rows of a case table under
 * SCOPED_TRACE, so a failure names its row. Results are compared through two tolerant helpers, one
 * for vectors and one for rotations. Angles are in degrees, with x as pitch, y as yaw and z as
 * roll, and positive pitch looks down.
 */
#include "engine/core/Transform.h"

#include "engine/core/Find.h"
#include "engine/core/Hooks.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veltra::test {
namespace {

using engine::Quaternion;
using engine::SceneObject;
using engine::Transform;
using engine::Vector3;

// Absolute limit per component. Floats near 20, about the largest coordinate used here, are
// roughly 2e-6 apart, so this leaves room for several rounded operations in a row.
constexpr float kTolerance = 1e-4f;

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = kTolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Compares the angle between the rotations instead of their components, because a quaternion and
// its negation describe the same rotation with opposite signs.
void ExpectSameRotation(const Quaternion& actual, const Quaternion& expected) {
    EXPECT_LT(engine::Angle(actual, expected), 0.01f);
}

class TransformTest : public SceneFixture {
protected:
    // Parents with keepWorldPose false, so the new object keeps its local values and takes its
    // world pose from the parent. Without a parent it is not attached to anything.
    Transform& Make(const std::string& name, Transform* parent = nullptr) {
        SceneObject* object = CreateObject(name);
        if (parent != nullptr) {
            object->GetTransform().SetParent(parent, false);
        }
        return object->GetTransform();
    }
};

// The parent values and local values are inputs; the two expected vectors are in world space. The
// child's scale is not part of a row and keeps its default.
struct PoseCase {
    const char* name;
    Vector3 parentPosition;
    Vector3 parentEuler;
    Vector3 parentScale;
    Vector3 localPosition;
    Vector3 localEuler;
    Vector3 expectedWorldPosition;
    Vector3 expectedForward;
};

TEST_F(TransformTest, WorldPoseFromTheParentChainAndBack) {
    // The parent scales first, then turns, then moves. In "turned, scaled and moved", local (1, 0,
    // 0) doubles to (2, 0, 0), turns to (0, 0, -2) and lands at (1, 2, 1) after adding (1, 2, 3).
    // The yaws 90 and -90 cancel, so forward is +z again.
    const std::vector<PoseCase> cases = {
        {"identity parent", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {1, 2, 3}, {0, 0, 0}, {1, 2, 3}, {0, 0, 1}},
        {"translated parent",
         {10, 0, -5},
         {0, 0, 0},
         {1, 1, 1},
         {1, 2, 3},
         {0, 0, 0},
         {11, 2, -2},
         {0, 0, 1}},
        // Turning 90 degrees about y takes +z (forward) to +x (right) and +x to -z.
        {"parent turned 90 about y",
         {1, 2, 3},
         {0, 90, 0},
         {1, 1, 1},
         {1, 0, 0},
         {0, 0, 0},
         {1, 2, 2},
         {1, 0, 0}},
        {"parent scaled by 2", {0, 0, 0}, {0, 0, 0}, {2, 2, 2}, {1, 1, 1}, {0, 0, 0}, {2, 2, 2}, {0, 0, 1}},
        {"turned, scaled and moved",
         {1, 2, 3},
         {0, 90, 0},
         {2, 2, 2},
         {1, 0, 0},
         {0, -90, 0},
         {1, 2, 1},
         {0, 0, 1}},
        {"child pitched down 90 under a yawed parent",
         {0, 0, 0},
         {0, 180, 0},
         {1, 1, 1},
         {0, 0, 1},
         {90, 0, 0},
         {0, 0, -1},
         {0, -1, 0}},
    };
    for (const PoseCase& row : cases) {
        SCOPED_TRACE(row.name);
        Transform& parent = Make("Parent");
        parent.SetLocalPosition(row.parentPosition);
        parent.SetLocalEulerAngles(row.parentEuler);
        parent.SetLocalScale(row.parentScale);
        Transform& child = Make("Child", &parent);
        child.SetLocalPosition(row.localPosition);
        child.SetLocalEulerAngles(row.localEuler);

        ExpectNear(child.GetPosition(), row.expectedWorldPosition);
        ExpectNear(child.Forward(), row.expectedForward);
        // The child's origin is its local position seen from the parent, so mapping that point
        // through the parent must agree with the child's own world position, and the inverse must
        // lead back.
        ExpectNear(parent.TransformPoint(row.localPosition), row.expectedWorldPosition);
        ExpectNear(parent.InverseTransformPoint(row.expectedWorldPosition), row.localPosition);
        // Directions ignore scale: even under the parent scaled by 2, the result must keep length
        // one.
        ExpectNear(child.InverseTransformDirection(child.Forward()), engine::Vectors::Forward);

        // Setting the world pose writes the local pose that gives it back.
        const Vector3 world = child.GetPosition();
        const Quaternion rotation = child.GetRotation();
        // Clearing the local pose first makes the setters do the work; otherwise the checks below
        // would pass even if SetPosition and SetRotation did nothing. The world values were copied
        // beforehand because this changes them.
        child.SetLocalPosition({0, 0, 0});
        child.SetLocalRotation(engine::IdentityRotation());
        child.SetPosition(world);
        child.SetRotation(rotation);
        ExpectNear(child.GetLocalPosition(), row.localPosition);
        // Compared as rotations, since the angles may be spelled differently when read back, such
        // as -90 as 270.
        ExpectSameRotation(child.GetLocalRotation(), engine::EulerToRotation(row.localEuler));

        // Moving the parent moves the cached world pose of the child.
        parent.SetLocalPosition(row.parentPosition + Vector3{0, 10, 0});
        ExpectNear(child.GetPosition(), row.expectedWorldPosition + Vector3{0, 10, 0});
        engine::Destroy(&parent.GetSceneObject());
        Step(1);
    }
}

// keepWorldPose goes straight to SetParent. expectedPosition is the world position after the
// change of parent, expectedLocalPosition the one relative to the new parent.
struct ReparentCase {
    const char* name;
    bool keepWorldPose;
    Vector3 expectedPosition;
    Vector3 expectedLocalPosition;
};

TEST_F(TransformTest, SetParentKeepsOrKeepsNotTheWorldPose) {
    const std::vector<ReparentCase> cases = {
        // The new parent is at (10, 0, 0), turned 90 about y and scaled by 2.
        {"keeping the world pose", true, {3, 4, 5}, {-2.5f, 2.0f, -3.5f}},
        {"keeping the local values", false, {20, 8, -6}, {3, 4, 5}},
    };
    // Keeping the world pose inverts the parent: (3, 4, 5) - (10, 0, 0) = (-7, 4, 5), turned back
    // to (-5, 4, -7), halved to (-2.5, 2, -3.5). Keeping local values goes forward: (3, 4, 5)
    // doubles to (6, 8, 10), turns to (10, 8, -6) and moves to (20, 8, -6).
    for (const ReparentCase& row : cases) {
        SCOPED_TRACE(row.name);
        Transform& vehicle = Make("Vehicle");
        vehicle.SetPosition({10, 0, 0});
        vehicle.SetEulerAngles({0, 90, 0});
        vehicle.SetLocalScale({2, 2, 2});
        Transform& rider = Make("Rider");
        rider.SetPosition({3, 4, 5});
        rider.SetEulerAngles({0, 30, 0});
        rider.SetParent(&vehicle, row.keepWorldPose);
        EXPECT_EQ(rider.GetParent(), &vehicle);
        ExpectNear(rider.GetPosition(), row.expectedPosition);
        ExpectNear(rider.GetLocalPosition(), row.expectedLocalPosition);
        if (row.keepWorldPose) {
            // An error in radians grows about 57 times when converted to degrees, so angles get a
            // wider tolerance than positions.
            ExpectNear(rider.GetEulerAngles(), {0, 30, 0}, 1e-3f);
            ExpectNear(rider.GetLossyScale(), {1, 1, 1});
        } else {
            // The kept local yaw of 30 adds to the vehicle's 90, and the kept local scale of 1 is
            // multiplied by its 2.
            ExpectNear(rider.GetEulerAngles(), {0, 120, 0}, 1e-3f);
            ExpectNear(rider.GetLossyScale(), {2, 2, 2});
        }
        // Detaching with true must leave the rider where it is in both rows. It is then no longer
        // below the vehicle, so it needs its own Destroy call.
        rider.SetParent(nullptr, true);
        ExpectNear(rider.GetPosition(), row.expectedPosition);
        engine::Destroy(&vehicle.GetSceneObject());
        engine::Destroy(&rider.GetSceneObject());
        Step(1);
    }
}

TEST_F(TransformTest, SetParentRefusesCycles) {
    Transform& grandparent = Make("Grandparent");
    Transform& parent = Make("Parent", &grandparent);
    Transform& child = Make("Child", &parent);
    engine::Log::ClearCapture();
    // The child is two levels down, so comparing with direct children alone would miss this cycle.
    // The second attempt covers the shortest cycle, a transform as its own parent.
    grandparent.SetParent(&child);
    EXPECT_EQ(grandparent.GetParent(), nullptr);
    grandparent.SetParent(&grandparent);
    EXPECT_EQ(grandparent.GetParent(), nullptr);
    // Exactly one message per refused call. ASSERT stops the test here if the count is wrong,
    // before the list is indexed.
    ASSERT_EQ(engine::Log::Captured().size(), 2u);
    EXPECT_EQ(engine::Log::Captured()[0].level, engine::LogLevel::Error);
    // The refused calls must leave the old chain intact. In a cycle, a walk up to the root would
    // have no end.
    EXPECT_EQ(&child.Root(), &grandparent);
    EXPECT_TRUE(child.IsChildOf(grandparent));
    EXPECT_FALSE(grandparent.IsChildOf(child));
}

struct EulerCase {
    const char* name;
    Vector3 set;
    Vector3 expectedRead;
};

TEST_F(TransformTest, EulerAnglesReadInZeroTo360) {
    // A read adds or drops full turns: 370 becomes 10 and -45 becomes 315. Pitch 100 tips past
    // straight down, so forward points slightly backwards and up is flipped; pitch 80 with yaw 180
    // and roll 180 gives the same pose.
    const std::vector<EulerCase> cases = {
        {"zero", {0, 0, 0}, {0, 0, 0}},
        {"plain yaw", {0, 45, 0}, {0, 45, 0}},
        {"negative yaw wraps", {0, -90, 0}, {0, 270, 0}},
        {"yaw past a full turn", {0, 370, 0}, {0, 10, 0}},
        {"a full turn reads 0", {0, 360, 0}, {0, 0, 0}},
        {"negative pitch wraps", {-30, 0, 0}, {330, 0, 0}},
        {"roll", {0, 0, -45}, {0, 0, 315}},
        {"all three", {20, 30, 40}, {20, 30, 40}},
        {"all three negative", {-20, -30, -40}, {340, 330, 320}},
        // Pitch beyond 90 is read as the equivalent rotation with pitch in [-90, 90].
        {"pitch over the top", {100, 0, 0}, {80, 180, 180}},
        // Looking straight up or down: roll folds into yaw.
        {"straight down", {90, 30, 0}, {90, 30, 0}},
        {"straight up", {-90, 0, 0}, {270, 0, 0}},
    };
    Transform& transform = Make("Turret");
    for (const EulerCase& row : cases) {
        SCOPED_TRACE(row.name);
        transform.SetEulerAngles(row.set);
        const Vector3 read = transform.GetEulerAngles();
        for (float angle : {read.x, read.y, read.z}) {
            // The upper bound is strict because a tiny negative angle plus 360 can round to
            // exactly 360 in a float, which must read as 0.
            EXPECT_GE(angle, 0.0f);
            EXPECT_LT(angle, 360.0f);
        }
        // The numbers are compared directly, so a zero angle that came back as 359.999 would fail
        // here although the rotation is nearly the same.
        ExpectNear(read, row.expectedRead, 2e-3f);
        ExpectSameRotation(engine::EulerToRotation(read), engine::EulerToRotation(row.set));
        ExpectNear(transform.GetLocalEulerAngles(), read, 2e-3f);
    }
}

struct LookCase {
    const char* name;
    Vector3 from;
    Vector3 target;
    Vector3 expectedForward;
    Vector3 expectedUp;
};

TEST_F(TransformTest, LookAtTurnsForwardToTheTargetWithUpKeptUp) {
    // Forward is the normalised offset to the target: "behind" gives (0, 0, -10), hence (0, 0,
    // -1). Up is world up without its part along forward: in "up and ahead" (0, 1, 0) leaves (0,
    // 0.5, -0.5), which normalises to (0, 0.7071, -0.7071).
    const std::vector<LookCase> cases = {
        {"ahead", {0, 0, 0}, {0, 0, 5}, {0, 0, 1}, {0, 1, 0}},
        {"to the right", {0, 0, 0}, {5, 0, 0}, {1, 0, 0}, {0, 1, 0}},
        {"behind", {1, 1, 1}, {1, 1, -9}, {0, 0, -1}, {0, 1, 0}},
        {"up and ahead", {0, 0, 0}, {0, 1, 1}, {0, 0.70710678f, 0.70710678f}, {0, 0.70710678f, -0.70710678f}},
    };
    for (const LookCase& row : cases) {
        SCOPED_TRACE(row.name);
        Transform& camera = Make("Camera");
        camera.SetPosition(row.from);
        camera.LookAt(row.target);
        ExpectNear(camera.Forward(), row.expectedForward);
        ExpectNear(camera.Up(), row.expectedUp);
        // Fixes the handedness of the axes; a mirrored basis would give the opposite of Right.
        ExpectNear(glm::cross(camera.Up(), camera.Forward()), camera.Right());
        engine::Destroy(&camera.GetSceneObject());
    }
    // Straight up (parallel to the up vector) still gives a valid orthonormal rotation.
    Transform& camera = Make("Camera");
    // With forward parallel to world up, their cross product is zero and no single up is correct,
    // so the test asks only that up be perpendicular to forward.
    camera.LookAt(Vector3{0, 10, 0});
    ExpectNear(camera.Forward(), {0, 1, 0});
    EXPECT_NEAR(glm::dot(camera.Up(), camera.Forward()), 0.0f, kTolerance);
    // At its own position it keeps its rotation.
    camera.SetEulerAngles({0, 45, 0});
    // The offset is zero and has no direction to normalise. The yaw of 45 set before tells a kept
    // rotation from one reset to identity.
    camera.LookAt(camera.GetPosition());
    ExpectNear(camera.GetEulerAngles(), {0, 45, 0}, 1e-3f);
}

TEST_F(TransformTest, LookAtWorksInWorldSpaceUnderATurnedParent) {
    Transform& tank = Make("Tank");
    tank.SetPosition({5, 0, 5});
    tank.SetEulerAngles({0, 90, 0});
    Transform& turret = Make("Turret", &tank);
    turret.SetLocalPosition({0, 1, 0});
    Transform& target = Make("Target");
    target.SetPosition({5, 1, 20});
    turret.LookAt(target);
    ExpectNear(turret.Forward(), {0, 0, 1});
    // The turret stands at (5, 1, 5) and the target lies straight along +z, so its world yaw is 0.
    // Under the tank's yaw of 90 that needs a local yaw of -90, read as 270.
    ExpectNear(turret.GetLocalEulerAngles(), {0, 270, 0}, 1e-3f);
}

struct FindCase {
    const char* path;
    const char* expectedName; // null: not found
};

TEST_F(TransformTest, FindByPath) {
    Transform& soldier = Make("Soldier");
    Transform& arm = Make("Arm", &soldier);
    Transform& hand = Make("Hand", &arm);
    Make("Finger", &hand);
    Transform& holster = Make("Holster", &soldier);
    // Puts the pistol below an inactive parent, so the lookups must pass through an inactive
    // object as well as find what is under it.
    holster.GetSceneObject().SetActive(false);
    Make("Pistol", &holster);
    SceneObject* music = CreateObject("Music");
    engine::SceneManager::MarkPersistent(*music);

    // Paths are relative to the soldier, whose own name is not part of them. Each segment descends
    // one level, and an empty path or empty segment matches nothing instead of being skipped.
    const std::vector<FindCase> fromSoldier = {
        {"Arm", "Arm"},
        {"Arm/Hand", "Hand"},
        {"Arm/Hand/Finger", "Finger"},
        {"Holster/Pistol", "Pistol"}, // inactive objects are found
        {"Hand", nullptr},            // only direct children by name
        {"Arm/Missing", nullptr},
        {"", nullptr},
        {"Arm//Hand", nullptr},
    };
    for (const FindCase& row : fromSoldier) {
        SCOPED_TRACE(row.path);
        Transform* found = soldier.Find(row.path);
        if (row.expectedName == nullptr) {
            EXPECT_EQ(found, nullptr);
        } else {
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->GetSceneObject().GetName(), row.expectedName);
        }
    }
    const std::vector<FindCase> fromRoot = {
        {"Soldier", "Soldier"}, {"Soldier/Arm/Hand/Finger", "Finger"}, {"Soldier/Holster/Pistol", "Pistol"},
        {"Music", "Music"}, // the persistent scene is searched too
        {"Arm", nullptr},   // paths start at a root
        {"Nobody", nullptr},
    };
    for (const FindCase& row : fromRoot) {
        SCOPED_TRACE(row.path);
        SceneObject* found = engine::FindByPath(row.path);
        if (row.expectedName == nullptr) {
            EXPECT_EQ(found, nullptr);
        } else {
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->GetName(), row.expectedName);
        }
    }
    // ObjectPath gives the form that FindByPath accepts, starting at the root. The dereference
    // relies on the first loop, whose ASSERT ends the test if this path is not found.
    EXPECT_EQ(engine::ObjectPath(soldier.Find("Arm/Hand/Finger")->GetSceneObject()),
              "Soldier/Arm/Hand/Finger");
}

TEST_F(TransformTest, SiblingOrderAndChildren) {
    Transform& rack = Make("Rack");
    Transform& a = Make("A", &rack);
    Transform& b = Make("B", &rack);
    Transform& c = Make("C", &rack);
    EXPECT_EQ(rack.ChildCount(), 3);
    EXPECT_EQ(c.GetSiblingIndex(), 2);
    // The others shift to make room: A, B, C becomes C, A, B. Index 99 below is clamped to the
    // last place, giving C, B, A.
    c.SetSiblingIndex(0);
    EXPECT_EQ(rack.GetChild(0), &c);
    EXPECT_EQ(rack.GetChild(1), &a);
    EXPECT_EQ(rack.GetChild(2), &b);
    a.SetSiblingIndex(99);
    EXPECT_EQ(rack.GetChild(2), &a);
    // Indices outside the range give null on both sides; they are not clamped as in
    // SetSiblingIndex.
    EXPECT_EQ(rack.GetChild(3), nullptr);
    EXPECT_EQ(rack.GetChild(-1), nullptr);
    b.SetParent(nullptr);
    EXPECT_EQ(rack.ChildCount(), 2);
}

TEST_F(TransformTest, VersionMovesWhenAnAncestorMoves) {
    Transform& parent = Make("Parent");
    Transform& child = Make("Child", &parent);
    const auto before = child.Version();
    parent.SetPosition({1, 0, 0});
    // The child itself was not touched, yet its version must differ because its world pose did.
    EXPECT_NE(child.Version(), before);
    const auto afterParent = child.Version();
    // Reading the pose must not count as a change, or code that compares versions would see
    // movement after each read.
    child.GetPosition();
    EXPECT_EQ(child.Version(), afterParent);
}

TEST_F(TransformTest, RotateAndTranslateInSelfAndWorldSpace) {
    Transform& ship = Make("Ship");
    ship.SetEulerAngles({0, 90, 0});
    ship.Translate({0, 0, 2}); // forward, which points along +x now
    ExpectNear(ship.GetPosition(), {2, 0, 0});
    // With false the offset follows the world axes, so it adds to z despite the yaw.
    ship.Translate({0, 0, 2}, false);
    ExpectNear(ship.GetPosition(), {2, 0, 2});
    // About the world x axis this turn would leave forward unmoved, since forward lies along +x;
    // only the ship's own axes bring it up to +y.
    ship.Rotate({-90, 0, 0}); // pitch up about its own right axis
    ExpectNear(ship.Forward(), {0, 1, 0});
    ship.SetEulerAngles({0, 90, 0});
    ship.Rotate({0, 90, 0}, false);
    ExpectNear(ship.Forward(), {0, 0, -1});
}

} // namespace
} // namespace veltra::test
