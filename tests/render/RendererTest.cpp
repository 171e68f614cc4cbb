/*
 * Checks the data that rendering works from, without drawing anything: primitive meshes and their
 * coarser copies, assets found by name, generated textures, material sharing, visibility, blob
 * shadow placement and line points. Mesh shapes are verified geometrically, by comparing bounds,
 * triangle facing and distance from the ideal surface. Tests that use entities or read the log
 * create a World and make it current before anything else. Materials found by name are shared
 * objects, so the renderer tests watch when a renderer switches to its own copy.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/core/World.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralTexture.h"
#include "engine/render/Sprite.h"

using namespace engine;

namespace {
// One row of the shape table: the name Mesh::Find looks up, and the corners its bounds must match
// to within 0.001 on each axis.
struct MeshCase {
    const char* name;
    Vec3 boundsMin, boundsMax;
};
class Primitives : public ::testing::TestWithParam<MeshCase> {};
}  // namespace

TEST_P(Primitives, HaveTheirSizeAndFacesThatPointOutwards) {
    const MeshCase& c = GetParam();
    auto mesh = Mesh::Find(c.name);
    ASSERT_TRUE(mesh) << c.name;
    EXPECT_GT(mesh->TriangleCount(), 0);
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(mesh->BoundsMin()[axis], c.boundsMin[axis], 1e-3f)
            << c.name << " axis " << axis;
        EXPECT_NEAR(mesh->BoundsMax()[axis], c.boundsMax[axis], 1e-3f)
            << c.name << " axis " << axis;
    }
    // Every triangle's front (the side drawn) faces away from the shape's middle for convex
    // shapes; for all shapes it agrees with the vertex normals.
    Vec3 centre = (mesh->BoundsMin() + mesh->BoundsMax()) * 0.5f;
    for (size_t i = 0; i < mesh->indices.size(); i += 3) {
        const MeshVertex& a = mesh->vertices[mesh->indices[i]];
        const MeshVertex& b = mesh->vertices[mesh->indices[i + 1]];
        const MeshVertex& d = mesh->vertices[mesh->indices[i + 2]];
        // The operand order sets which side counts as the front. With a = (0,0,0), b = (0,1,0) and
        // d = (1,0,0) the result points along +z; swapping the operands would turn every face
        // round and fail correct meshes.
        Vec3 face = Vec3::Cross(d.position - a.position, b.position - a.position);
        // A triangle with practically no area has no usable direction, so it is skipped.
        if (face.SqrMagnitude() < 1e-12f) continue;
        EXPECT_GE(Vec3::Dot(face, a.normal + b.normal + d.normal), 0)
            << c.name << " triangle " << i / 3;
        // The wheel is left out because its faces need not point away from the middle. Flat shapes
        // pass because their centre lies in their own plane, which makes the product about 0; the
        // small negative limit absorbs rounding.
        if (std::string(c.name) != "Wheel") {
            EXPECT_GE(Vec3::Dot(face, (a.position + b.position + d.position) / 3 - centre), -1e-4f)
                << c.name << " triangle " << i / 3;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, Primitives,
    ::testing::Values(MeshCase{"Box", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                      MeshCase{"Sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                      MeshCase{"Capsule", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
                      MeshCase{"Cylinder", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
                      MeshCase{"Cone", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                      MeshCase{"Plane", {-5, 0, -5}, {5, 0, 5}},
                      MeshCase{"Quad", {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}},
                      MeshCase{"Wheel", {-0.2f, -0.5f, -0.5f}, {0.2f, 0.5f, 0.5f}},
                      MeshCase{"Ramp", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}}));

namespace {
// Distance of a point from a capsule's core (the segment along y) or a sphere's centre.
float FromCore(Vec3 p, float halfCore) {
    // Clamping y picks the nearest point of the core. With halfCore 0.5, the capsule's top (0, 1,
    // 0) is measured from (0, 0.5, 0) and gives 0.5. With halfCore 0 the core shrinks to the
    // origin, so the same formula serves the sphere.
    return (p - Vec3{0, std::clamp(p.y, -halfCore, halfCore), 0}).Magnitude();
}
}  // namespace

TEST(Primitives, CoarserCopiesStayAsCloseToTheShapeAsTheySay) {
    struct Round {
        const char* name;
        std::shared_ptr<Mesh> mesh;
        float halfCore;
    };
    for (const Round& r : {Round{"sphere", MeshPrimitives::Sphere(40, 30), 0.0f},
                           Round{"capsule", MeshPrimitives::Capsule(32), 0.5f}}) {
        ASSERT_GE(r.mesh->coarser.size(), 2u) << r.name;
        // Each copy is compared with the one before it, starting from the full mesh, so the list
        // must run from fine to coarse: fewer triangles and a larger deviation at every step.
        const Mesh* finer = r.mesh.get();
        float finerDeviation = r.mesh->deviation;
        for (const MeshDetail& copy : r.mesh->coarser) {
            EXPECT_LT(copy.mesh->TriangleCount(), finer->TriangleCount()) << r.name;
            EXPECT_GT(copy.deviation, finerDeviation) << r.name;
            // Corners on the surface; no triangle sinks further inside than the stated error.
            for (const MeshVertex& v : copy.mesh->vertices)
                EXPECT_NEAR(FromCore(v.position, r.halfCore), 0.5f, 1e-4f) << r.name;
            for (size_t i = 0; i < copy.mesh->indices.size(); i += 3) {
                Vec3 middle = (copy.mesh->vertices[copy.mesh->indices[i]].position +
                               copy.mesh->vertices[copy.mesh->indices[i + 1]].position +
                               copy.mesh->vertices[copy.mesh->indices[i + 2]].position) /
                              3;
                // The middle of a flat triangle lies inside the round surface. With a stated
                // deviation of 0.01 it may come as close to the core as 0.49, less the rounding
                // allowance.
                EXPECT_GE(FromCore(middle, r.halfCore), 0.5f - copy.deviation - 1e-4f)
                    << r.name << " copy of " << copy.mesh->TriangleCount() << " triangles";
            }
            finer = copy.mesh.get();
            finerDeviation = copy.deviation;
        }
    }
    auto edited = MeshPrimitives::Cone(48);
    ASSERT_FALSE(edited->coarser.empty());
    edited->vertices[0].position.y += 1;
    // Vertices are edited in place, so the mesh is told through this call that its derived data no
    // longer fits.
    edited->MarkChanged();
    EXPECT_TRUE(edited->coarser.empty()) << "copies of the old shape are dropped";
}

TEST(Assets, UnknownNamesGiveNothingAndAnErrorLine) {
    World world;
    world.MakeCurrent();
    AssetRef<Mesh> mesh("NoSuchMesh");
    EXPECT_EQ(mesh.Get(), nullptr);
    AssetRef<Material> material("../../etc/passwd");
    // A name containing path parts is refused, and as with an unknown name the caller gets a null
    // pointer.
    EXPECT_EQ(material.Get(), nullptr);
    EXPECT_TRUE(world.Logs().Contains("is not a plain name"));
}

TEST(Assets, ContentMaterialsAndPatternTexturesLoadByName) {
    World world;
    world.MakeCurrent();
    auto red = Material::Find("Showcase_Red");
    ASSERT_TRUE(red);
    // 0xE5 is 229, so red is about 0.898 on the 0 to 1 scale.
    EXPECT_NEAR(red->color.r, 0xE5 / 255.0f, 1e-3f);
    auto glass = Material::Find("Showcase_Glass");
    ASSERT_TRUE(glass);
    EXPECT_TRUE(glass->IsTransparent());
    auto ground = Material::Find("Showcase_Ground");
    ASSERT_TRUE(ground && ground->texture.Get());
    EXPECT_EQ(ground->texture->Width(), 64);
    // Compares pointers, not contents: a second lookup returns the same object, so editing a found
    // material affects all its users.
    EXPECT_EQ(Material::Find("Showcase_Red"), red) << "shared by name";
    auto sprite = Sprite::Find("RoundedRect");
    ASSERT_TRUE(sprite);
    EXPECT_TRUE(sprite->HasBorder());
}

TEST(ProceduralTextures, PatternsAreDrawnAsDescribed) {
    PatternSpec checker{"checker", 8, {255, 0, 0, 255}, {0, 0, 255, 255}, 2};
    auto t = ProceduralTexture::Make(checker);
    EXPECT_EQ(t->GetPixel(0, 0), Color32(255, 0, 0, 255));
    EXPECT_EQ(t->GetPixel(4, 0), Color32(0, 0, 255, 255));
    // The colour flips between pixel 0 and pixel 4 along either axis. Going 4 across and 4 up
    // flips it twice, which brings back the first colour.
    EXPECT_EQ(t->GetPixel(4, 4), Color32(255, 0, 0, 255));
    auto dot = ProceduralTexture::BuiltIn("SoftDot");
    EXPECT_GT(dot->GetPixel(32, 32).a, 240);
    EXPECT_EQ(dot->GetPixel(0, 0).a, 0);
    JsonDocument doc;
    ASSERT_TRUE(Json::Parse(R"({"pattern": "zigzag"})", doc));
    PatternSpec spec;
    std::string error;
    // The JSON itself is valid, so the failure comes from the pattern name, and the message has to
    // repeat that name.
    EXPECT_FALSE(ProceduralTexture::ParseSpec(doc, spec, error));
    EXPECT_NE(error.find("zigzag"), std::string::npos);
}

TEST(Renderers, OwnMaterialCopiesLeaveTheSharedOneAlone) {
    World world;
    world.MakeCurrent();
    Entity* a = world.CreateEntity("A");
    Entity* b = world.CreateEntity("B");
    auto* ra = a->AddComponent<MeshRenderer>();
    auto* rb = b->AddComponent<MeshRenderer>();
    auto shared = Material::Find("Showcase_Red");
    ra->SetMaterial(shared);
    rb->SetMaterial(shared);
    // GetMaterial() gives the renderer its own copy to edit. From then on its SharedMaterial()
    // returns that copy, which is why it reads blue below.
    ra->GetMaterial()->color = Color::Blue();
    EXPECT_EQ(rb->SharedMaterial()->color, shared->color);
    EXPECT_EQ(ra->SharedMaterial()->color, Color::Blue());
    auto skin = ProceduralTexture::BuiltIn("Stripes");
    rb->SetTexture(skin);
    EXPECT_EQ(rb->GetMaterial()->texture.Get(), skin.get());
    // Setting a texture on a renderer also goes to its own copy, so the shared material still has
    // none.
    EXPECT_EQ(shared->texture.Get(), nullptr);
    rb->SetMaterials({Material::Default(), shared});
    EXPECT_EQ(rb->MaterialCount(), 2);
    // Assigning materials stores the given objects themselves, replacing the copy made earlier;
    // slot 1 is again the shared one.
    EXPECT_EQ(rb->SharedMaterial(1), shared.get());
}

TEST(Renderers, AreFoundInChildrenAndSkippedWhenDisabledOrInactive) {
    World world;
    world.MakeCurrent();
    Entity* car = world.CreateEntity("Car");
    Entity* body = world.CreateEntity("Body", &car->GetTransform());
    auto* r = body->AddComponent<MeshRenderer>();
    r->SetMesh("Box");
    r->castShadows = false;
    EXPECT_EQ(car->GetComponentInChildren<Renderer>(), r);
    EXPECT_TRUE(r->IsVisible());
    r->SetEnabled(false);
    EXPECT_FALSE(r->IsVisible());
    r->SetEnabled(true);
    // The renderer is enabled again before this, so only the inactive parent can be hiding it.
    car->SetActive(false);
    EXPECT_FALSE(r->IsVisible());
}

TEST(BlobShadows, LieOnTheGroundAndFadeWithHeight) {
    World world;
    world.MakeCurrent();
    Entity* e = world.CreateEntity("Ball");
    auto* shadow = e->AddComponent<BlobShadow>();
    shadow->fadeHeight = 4;
    e->GetTransform().SetPosition({2, 1, 3});
    Vec3 centre;
    float size = 0, low = 0, high = 0;
    // Placement() returns whether there is a shadow to draw and fills in its centre, size and
    // strength. With the ground at 0 the centre lies 0.02 above it.
    ASSERT_TRUE(shadow->Placement(centre, size, low));
    EXPECT_NEAR(centre.y, 0.02f, 1e-4f);
    EXPECT_EQ(centre.x, 2);
    e->GetTransform().SetPosition({2, 3, 3});
    ASSERT_TRUE(shadow->Placement(centre, size, high));
    EXPECT_LT(high, low);
    e->GetTransform().SetPosition({2, 5, 3});
    // At height 5 the ball is beyond the fadeHeight of 4, so there is no shadow.
    EXPECT_FALSE(shadow->Placement(centre, size, high));
    // A probe finds the real ground.
    world.System<BlobShadowGround>()->probe = [](const Vec3&, float& y) {
        y = 4.5f;
        return true;
    };
    // The ball is still at height 5 but now only 0.5 above the probed ground, so the shadow is
    // back, at 4.5 + 0.02.
    ASSERT_TRUE(shadow->Placement(centre, size, high));
    EXPECT_NEAR(centre.y, 4.52f, 1e-4f);
}

TEST(Lines, HoldPointsInWorldOrLocalSpace) {
    World world;
    world.MakeCurrent();
    Entity* e = world.CreateEntity("Rope");
    auto* line = e->AddComponent<LineRenderer>();
    line->SetPositionCount(2);
    line->SetPosition(0, {0, 0, 0});
    line->SetPosition(1, {1, 0, 0});
    e->GetTransform().SetPosition({0, 5, 0});
    EXPECT_EQ(line->WorldPositions()[1], Vec3(1, 0, 0));
    line->useWorldSpace = false;
    // The flag changes how the stored points are read, not the points: (1, 0, 0) is now relative
    // to the entity at (0, 5, 0).
    EXPECT_EQ(line->WorldPositions()[1], Vec3(1, 5, 0));
    // An index past the last point gives a zero vector.
    EXPECT_EQ(line->GetPosition(7), Vec3());
}
