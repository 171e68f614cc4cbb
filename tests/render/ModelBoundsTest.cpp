// The box round an object's drawn meshes: every child's mesh, moved, turned and scaled with it.
#include <gtest/gtest.h>

#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelBounds.h"

using namespace engine;

namespace {

Entity* Part(World& world, Entity* parent, const char* mesh, Vec3 at, Vec3 scale) {
    Entity* e = world.CreateEntity(mesh);
    if (parent) e->GetTransform().SetParent(&parent->GetTransform(), false);
    e->GetTransform().SetLocalPosition(at);
    e->GetTransform().SetLocalScale(scale);
    e->AddComponent<MeshRenderer>()->mesh = AssetRef<Mesh>(mesh);
    return e;
}

void ExpectNear(Vec3 got, Vec3 want, const char* what) {
    for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(got[axis], want[axis], 1e-3f) << what << axis;
}

TEST(ModelBounds, TakeInEveryMeshUnderTheObject) {
    World world;
    World::Scope scope(world);
    Entity* root = world.CreateEntity("Root");
    root->GetTransform().SetPosition({10, 0, 0});
    Part(world, root, "Box", {0, 0.5f, 0}, {2, 1, 2});
    // A cylinder is two units tall: half a unit high it reaches from 2 to 3.
    Part(world, root, "Cylinder", {0, 2.5f, 0}, {0.2f, 0.5f, 0.2f});
    Vec3 lo, hi;
    ASSERT_TRUE(ModelBounds(*root, lo, hi));
    ExpectNear(lo, {9, 0, -1}, "low ");
    ExpectNear(hi, {11, 3, 1}, "high ");
}

TEST(ModelBounds, FollowATurnedParent) {
    World world;
    World::Scope scope(world);
    Entity* root = world.CreateEntity("Root");
    root->GetTransform().SetEulerAngles({0, 90, 0});
    Part(world, root, "Box", {0, 0, 2}, {1, 1, 1});  // ahead of it: after the turn, to its right
    Vec3 lo, hi;
    ASSERT_TRUE(ModelBounds(*root, lo, hi));
    ExpectNear(lo, {1.5f, -0.5f, -0.5f}, "low ");
    ExpectNear(hi, {2.5f, 0.5f, 0.5f}, "high ");
}

TEST(ModelBounds, AnObjectWithoutMeshHasNone) {
    World world;
    World::Scope scope(world);
    Entity* root = world.CreateEntity("Root");
    world.CreateEntity("Child")->GetTransform().SetParent(&root->GetTransform(), false);
    root->AddComponent<MeshRenderer>();  // a renderer with no mesh draws nothing
    Vec3 lo, hi;
    EXPECT_FALSE(ModelBounds(*root, lo, hi));
}

}  // namespace
