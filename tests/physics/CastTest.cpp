// Ray, line and sphere casts and sphere overlaps against a small known scene.
#include <cmath>

#include "PhysicsFixture.h"
#include "engine/physics/MeshCollider.h"

using namespace engine;
using physics_test::PhysicsTest;

namespace {

// As a mask this layer is the single bit 1u << 8, or 256.
constexpr int kCustomLayer = 8;

// Sets five shapes around the origin, each centred 10 units away along an axis of its own. A ray
// from the origin along an axis can therefore meet one shape at most, and whether it does depends
// on reach, mask and trigger rule.
class Casts : public PhysicsTest {
protected:
    void SetUp() override {
        // One unit deep, so its near face is at z = 9.5, the distance the tests expect.
        Box("Wall", {0, 0, 10}, {4, 4, 1});
        Sphere("Ball", {10, 0, 0}, 1);
        Box("Hidden", {-10, 0, 0}, {2, 2, 2})->SetLayer(Layers::IgnoreRaycast);
        // The last argument makes this box a trigger. It spans z from -11 to -9.
        Box("Zone", {0, 0, -10}, {2, 2, 2}, true);
        Box("Custom", {0, 10, 0}, {2, 2, 2})->SetLayer(kCustomLayer);
    }
};

// One ray and what it should find. The distance and normal are compared only when a hit is
// expected, so the rows for a miss leave them zero.
struct RayCase {
    const char* label;
    Vec3 direction;
    float maxDistance;
    LayerMask mask;
    QueryTriggerInteraction triggers;
    const char* expected;  // "" for a miss
    float distance;
    Vec3 normal;
};

TEST_F(Casts, RaysFromTheOriginHitWhatTheirMaskAndTriggerRuleAllow) {
    const float inf = Math::Infinity;
    const LayerMask def = Layers::DefaultRaycastMask();
    const auto global = QueryTriggerInteraction::UseGlobal;
    // The distances are 10 less half the shape's depth: 9.5 for the wall and 9 for the others, so
    // a reach of 9 falls short of the wall. The diagonal is at x = 9.5 when it gets to the wall's
    // depth, far beyond the wall's edge at 2, and it passes about 7 units from the ball.
    const RayCase cases[] = {
        {"wall ahead", {0, 0, 1}, inf, def, global, "Wall", 9.5f, {0, 0, -1}},
        {"wall out of reach", {0, 0, 1}, 9, def, global, "", 0, {}},
        {"sphere to the right", {1, 0, 0}, inf, def, global, "Ball", 9, {-1, 0, 0}},
        {"ignore-raycast layer skipped by default", {-1, 0, 0}, inf, def, global, "", 0, {}},
        {"every layer sees it",
         {-1, 0, 0},
         inf,
         LayerMask::Everything(),
         global,
         "Hidden",
         9,
         {1, 0, 0}},
        {"triggers are hit by default", {0, 0, -1}, inf, def, global, "Zone", 9, {0, 0, 1}},
        {"unless the query ignores them",
         {0, 0, -1},
         inf,
         def,
         QueryTriggerInteraction::Ignore,
         "",
         0,
         {}},
        {"custom layer in the default mask", {0, 1, 0}, inf, def, global, "Custom", 9, {0, -1, 0}},
        {"mask without that layer",
         {0, 1, 0},
         inf,
         LayerMask(1u << Layers::Default),
         global,
         "",
         0,
         {}},
        {"mask of only that layer misses the wall",
         {0, 0, 1},
         inf,
         LayerMask(1u << kCustomLayer),
         global,
         "",
         0,
         {}},
        {"diagonal between everything", {1, 0, 1}, inf, def, global, "", 0, {}},
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.label);
        RaycastHit hit;
        bool found =
            Physics::Raycast({0, 0, 0}, c.direction, &hit, c.maxDistance, c.mask, c.triggers);
        ASSERT_EQ(found, std::string(c.expected) != "");
        // After a miss there is no entity to look at, so the checks below must be skipped.
        if (!found) continue;
        EXPECT_EQ(hit.entity->name, c.expected);
        EXPECT_EQ(&hit.collider->GetEntity(), hit.entity);
        // The scene's shapes are plain colliders without a body.
        EXPECT_EQ(hit.rigidbody, nullptr);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        // The rays start at zero, so the hit point is simply the unit direction times the
        // distance.
        EXPECT_NEAR((hit.point - c.direction.Normalized() * c.distance).Magnitude(), 0, 1e-3f);
        EXPECT_NEAR((hit.normal - c.normal).Magnitude(), 0, 1e-3f);
    }
}

TEST_F(Casts, QueriesFollowTheGlobalTriggerSettingUnlessTold) {
    // The first ray names no trigger rule and so follows this setting past Zone. The second asks
    // for Collide, which overrides it.
    Physics::SetQueriesHitTriggers(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}));
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, -1}, nullptr, Math::Infinity,
                                 Layers::DefaultRaycastMask(), QueryTriggerInteraction::Collide));
}

TEST_F(Casts, ACastNeverReportsTheColliderItStartsIn) {
    RaycastHit hit;
    // From inside the wall towards the trigger behind the origin.
    ASSERT_TRUE(Physics::Raycast({0, 0, 10}, {0, 0, -1}, &hit));
    EXPECT_EQ(hit.entity->name, "Zone");
    // The other way there is just the wall's own far face at 10.5, which must not count as a hit.
    EXPECT_FALSE(Physics::Raycast({0, 0, 10}, {0, 0, 1}));
    EXPECT_FALSE(Physics::Linecast({0, 0, 10}, {0, 0, 30}));
    for (const RaycastHit& h : Physics::RaycastAll({0, 0, 10}, {0, 0, -1}))
        EXPECT_NE(h.entity->name, "Wall");
    // With radius 0.2 the sphere lies wholly inside the wall, which is half a unit deep on either
    // side of its centre.
    EXPECT_FALSE(Physics::SphereCast({0, 0, 10}, 0.2f, {0, 0, 1}));
}

TEST_F(Casts, CastsSeeTransformsMovedEarlierInTheFrame) {
    Entity* wall = world.Find("Wall");
    // There is no world step between this move and the ray, so the query itself has to take in the
    // changed transform. The near face is now at 20 - 0.5 = 19.5.
    wall->GetTransform().SetPosition({0, 0, 20});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, &hit));
    EXPECT_NEAR(hit.distance, 19.5f, 1e-3f);
    wall->SetActive(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    wall->SetActive(true);
    // Three times the depth puts the near face at 20 - 1.5 = 18.5, again without a step.
    wall->GetTransform().SetLocalScale({1, 1, 3});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, &hit));
    EXPECT_NEAR(hit.distance, 18.5f, 1e-3f);
}

TEST_F(Casts, RaycastAllReportsEachColliderOnceNearestFirst) {
    // Created last yet expected first, so the order must come from distance and not from creation.
    // Its near face is at 5 - 0.5 = 4.5.
    Box("Near", {0, 0, 5}, {1, 1, 1});
    auto hits = Physics::RaycastAll({0, 0, 0}, {0, 0, 1});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].entity->name, "Near");
    EXPECT_NEAR(hits[0].distance, 4.5f, 1e-3f);
    EXPECT_EQ(hits[1].entity->name, "Wall");
    EXPECT_NEAR(hits[1].distance, 9.5f, 1e-3f);
}

TEST_F(Casts, LinecastStopsAtItsEnd) {
    RaycastHit hit;
    // Ends at 9, half a unit short of the wall; the next line runs to 11 and crosses it.
    EXPECT_FALSE(Physics::Linecast({0, 0, 0}, {0, 0, 9}));
    ASSERT_TRUE(Physics::Linecast({0, 0, 0}, {0, 0, 11}, &hit));
    EXPECT_EQ(hit.entity->name, "Wall");
}

TEST_F(Casts, SphereCastHitsWhatAThinRayMisses) {
    // The pole covers x from 0.35 to 0.45, beside the ray at x = 0 but within the sphere's radius
    // of 0.5. The ray's limit of 6 keeps the wall behind it out of the result.
    Box("Pole", {0.4f, 0, 5}, {0.1f, 3, 0.1f});
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, nullptr, 6));
    RaycastHit hit;
    // The pole's nearest edge is 0.35 to the side, where the sphere's surface is sqrt(0.25 -
    // 0.1225), about 0.357, ahead of its centre. Contact with the face at 4.95 thus comes at about
    // 4.593.
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, &hit, 20));
    EXPECT_EQ(hit.entity->name, "Pole");
    // The sphere stops where it first touches the pole's near face.
    EXPECT_NEAR(hit.distance, 4.95f - std::sqrt(0.25f - 0.35f * 0.35f), 0.02f);
    ASSERT_TRUE(Physics::SphereCast({0, 0, -3}, 0.5f, {0, 0, 1}, &hit, 20,
                                    Layers::DefaultRaycastMask(), QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.entity->name, "Pole");
}

TEST_F(Casts, OverlapSphereFindsTouchedCollidersByMaskAndTriggerRule) {
    auto names = [](const std::vector<Collider*>& colliders) {
        std::vector<std::string> out;
        for (Collider* c : colliders) out.push_back(c->GetEntity().name);
        return out;
    };
    // Reaches z = 10 and so enters the wall, whose face is at 9.5. The sphere at 8 below reaches
    // only 9.
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 9}, 1)), std::vector<std::string>{"Wall"});
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 8}, 1).empty());
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, -9.5f}, 1)), std::vector<std::string>{"Zone"});
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, -9.5f}, 1, Layers::DefaultRaycastMask(),
                                       QueryTriggerInteraction::Ignore)
                    .empty());
    // The sphere surrounds Hidden, yet the default mask leaves its layer out; the next check finds
    // it with every layer on.
    EXPECT_TRUE(Physics::OverlapSphere({-10, 0, 0}, 2).empty());
    EXPECT_EQ(names(Physics::OverlapSphere({-10, 0, 0}, 2, LayerMask::Everything())),
              std::vector<std::string>{"Hidden"});
    // The ball has radius 1, so the spheres touch while their centres are less than 1.6 apart: 1.5
    // does, 2.5 doesn't.
    EXPECT_TRUE(Physics::CheckSphere({10, 1.5f, 0}, 0.6f));
    EXPECT_FALSE(Physics::CheckSphere({10, 2.5f, 0}, 0.6f));
}

TEST_F(Casts, HitsOnABodyNameTheChildColliderAndTheBody) {
    Entity* car = world.CreateEntity("Car");
    car->GetTransform().SetPosition({0, 0, 30});
    auto* body = car->AddComponent<Rigidbody>();
    body->SetKinematic(true);
    // The car's box covers y from -0.5 to 0.5 and the roof's, one unit higher, 0.5 to 1.5. From y
    // = 10 the roof is 8.5 away and the car 9.5.
    car->AddComponent<BoxCollider>()->SetSize({2, 1, 4});
    Entity* roof = world.CreateEntity("Roof", &car->GetTransform());
    roof->GetTransform().SetLocalPosition({0, 1, 0});
    roof->AddComponent<BoxCollider>()->SetSize({2, 1, 2});
    roof->SetLayer(kCustomLayer);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 30}, {0, -1, 0}, &hit));
    EXPECT_EQ(hit.entity, roof);
    // The roof has no body of its own, so the hit must find the one on its parent.
    EXPECT_EQ(hit.rigidbody, body);
    EXPECT_NEAR(hit.distance, 8.5f, 1e-3f);
    // The mask has just bit 0, which the roof's layer isn't in, so the ray goes through the roof
    // to the car.
    ASSERT_TRUE(Physics::Raycast({0, 10, 30}, {0, -1, 0}, &hit, 100, LayerMask(1u)));
    EXPECT_EQ(hit.entity, car);
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
    // Reaches down to y = 1.4, just into the roof and well above the car's box.
    auto touching = Physics::OverlapSphere({0, 1.6f, 30}, 0.2f);
    ASSERT_EQ(touching.size(), 1u);
    EXPECT_EQ(&touching[0]->GetEntity(), roof);
}

TEST_F(Casts, MeshesAreHitFromTheFrontOnly) {
    auto mesh = std::make_shared<CollisionMesh>();
    mesh->vertices = {{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}};
    // The order of the corners decides the front: for 0, 1, 2 the cross product of the edges
    // points to +y, so both triangles face up.
    mesh->triangles = {0, 1, 2, 0, 2, 3};
    Entity* ground = world.CreateEntity("Ground");
    ground->GetTransform().SetPosition({30, -2, 0});
    ground->AddComponent<MeshCollider>()->SetMesh(mesh);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({31, 3, 1}, {0, -1, 0}, &hit));
    EXPECT_EQ(hit.entity, ground);
    EXPECT_NEAR(hit.distance, 5, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1, 1e-4f);
    // The ray comes down on the diagonal that the two triangles share, so either index is right.
    EXPECT_GE(hit.triangleIndex, 0);
    // Comes from below and meets the back of the same triangles.
    EXPECT_FALSE(Physics::Raycast({31, -5, 1}, {0, 1, 0}));
}

}  // namespace
