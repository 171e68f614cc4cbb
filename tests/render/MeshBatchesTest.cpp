// Which mesh draws share one instanced draw call, and in what order the batches go.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBatches.h"

using namespace engine;

namespace {

// Feeds hand-made lists of BatchInput to GroupIntoBatches and compares which list positions end up
// together, so the grouping and the batch order are checked at once. An input is a mesh pointer, a
// material pointer and a mirrored flag, so no window or world is needed. The parameterised test
// settles which material changes split a pair, and the plain tests then settle how longer lists
// are ordered.
std::vector<std::vector<std::size_t>> Members(const std::vector<MeshBatch>& batches) {
    std::vector<std::vector<std::size_t>> out;
    for (const MeshBatch& b : batches) out.push_back(b.members);
    return out;
}

// A second material that differs from a plain red one in one way.
struct Difference {
    const char* name;
    void (*change)(Material&);
    // True for a property that may vary from copy to copy inside one draw call, false for one that
    // forces a call of its own.
    bool shares;
};

class MaterialDifference : public ::testing::TestWithParam<Difference> {};

TEST_P(MaterialDifference, DecidesWhetherTwoDrawsOfOneMeshShareADrawCall) {
    auto box = MeshPrimitives::Box();
    Material a;
    a.color = Color::Red();
    // Cloning first leaves the changed property as the one difference, so the outcome can be put
    // down to it.
    auto b = a.Clone();
    GetParam().change(*b);
    std::vector<BatchInput> draws{{box.get(), &a, false}, {box.get(), b.get(), false}};
    // The pairwise rule and the grouping are both asked, so they cannot drift apart unnoticed.
    EXPECT_EQ(SameBatch(draws[0], draws[1]), GetParam().shares);
    EXPECT_EQ(GroupIntoBatches(draws, false).size(), GetParam().shares ? 1u : 2u);
}

std::shared_ptr<Texture> Checker() {
    static auto t = std::make_shared<Texture>(2, 2);
    return t;
}

// The names become part of the test names, so they must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Materials, MaterialDifference,
    ::testing::Values(
        Difference{"Colour", [](Material& m) { m.color = Color::Blue(); }, true},
        Difference{"Emission", [](Material& m) { m.emission = Color(0.2f, 0, 0, 1); }, true},
        Difference{"Shine", [](Material& m) { m.smoothness = 0.9f; }, true},
        Difference{"Texture", [](Material& m) { m.SetTexture(Checker()); }, false},
        Difference{"Tiling", [](Material& m) { m.tiling = {2, 1}; }, false},
        Difference{"Offset", [](Material& m) { m.offset = {0, 0.5f}; }, false},
        Difference{"Cutout", [](Material& m) { m.blend = BlendMode::Cutout; }, false},
        Difference{"Unlit", [](Material& m) { m.unlit = true; }, false},
        Difference{"DoubleSided", [](Material& m) { m.doubleSided = true; }, false}),
    [](const ::testing::TestParamInfo<Difference>& info) { return std::string(info.param.name); });

TEST(MeshBatches, OtherMeshesAndMirroredCopiesDrawApart) {
    auto box = MeshPrimitives::Box();
    auto ramp = MeshPrimitives::Ramp();
    Material m;
    std::vector<BatchInput> draws{{box.get(), &m, false}, {ramp.get(), &m, false},
                                  {box.get(), &m, true}, {box.get(), &m, false}};
    // Draw 3 equals draw 0 in mesh, material and flag, so it joins that batch across the two
    // between them. Draw 2 differs from it by the mirrored flag alone.
    EXPECT_EQ(Members(GroupIntoBatches(draws, false)),
              (std::vector<std::vector<std::size_t>>{{0, 3}, {1}, {2}}));
}

TEST(MeshBatches, OpaqueBatchesGoInTheOrderOfTheirNearestMember) {
    auto box = MeshPrimitives::Box();
    auto ramp = MeshPrimitives::Ramp();
    Material m;
    // Nearest first: ramp, box, ramp, box, box.
    std::vector<BatchInput> draws{{ramp.get(), &m, false},
                                  {box.get(), &m, false},
                                  {ramp.get(), &m, false},
                                  {box.get(), &m, false},
                                  {box.get(), &m, false}};
    // The ramp batch leads because its first member is draw 0, and box draw 1 comes before ramp
    // draw 2 without splitting it.
    EXPECT_EQ(Members(GroupIntoBatches(draws, false)),
              (std::vector<std::vector<std::size_t>>{{0, 2}, {1, 3, 4}}));
}

TEST(MeshBatches, SeeThroughDrawsMergeOnlyWithTheirNeighbours) {
    auto box = MeshPrimitives::Box();
    auto ramp = MeshPrimitives::Ramp();
    Material glass;
    glass.blend = BlendMode::Transparent;
    // Far to near: two boxes, a ramp between them and the next box, then two more boxes.
    std::vector<BatchInput> draws{{box.get(), &glass, false},
                                  {box.get(), &glass, false},
                                  {ramp.get(), &glass, false},
                                  {box.get(), &glass, false},
                                  {box.get(), &glass, false}};
    // Blending depends on order: moving draw 3 into the first batch would paint it before the
    // farther ramp.
    EXPECT_EQ(Members(GroupIntoBatches(draws, true)),
              (std::vector<std::vector<std::size_t>>{{0, 1}, {2}, {3, 4}}));
}

TEST(MeshBatches, NothingToDrawMakesNoBatch) {
    EXPECT_TRUE(GroupIntoBatches({}, false).empty());
    EXPECT_TRUE(GroupIntoBatches({}, true).empty());
}

}  // namespace
