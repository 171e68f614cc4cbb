// The interface's triangles go into as few draws as the textures allow: a run of one texture
// joins the earliest draw of that texture and clip unless something drawn in between overlaps
// it, so what lies under what never changes.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/ui/UiMesh.h"
#include "support/CaseNames.h"

using namespace engine;

namespace {

Texture red, blue;

Rect Moved(Rect r, Vec2 by) {
    return {r.x + by.x, r.y + by.y, r.width, r.height};
}

struct Quad {
    const Texture* texture;
    Rect rect;
    std::optional<Rect> clip;
};

// "red:2" for a draw of red holding two quads, in drawing order.
std::vector<std::string> Draws(const UiMesh& mesh) {
    std::vector<std::string> out;
    for (const UiBatch& b : mesh.Batches())
        out.push_back(std::string(b.texture == &red ? "red" : "blue") + ":" +
                      std::to_string(b.indexCount / 6));
    return out;
}

UiMesh Build(const std::vector<Quad>& quads) {
    UiMesh mesh;
    for (const Quad& q : quads) {
        mesh.SetTexture(q.texture);
        mesh.SetClip(q.clip);
        mesh.AddRect(q.rect, {0, 0, 1, 1}, Color(1, 1, 1, 1));
    }
    mesh.MergeBatches();
    return mesh;
}

struct MergeCase {
    const char* what;
    std::vector<Quad> quads;
    std::vector<std::string> draws;
};

class BatchMerge : public ::testing::TestWithParam<MergeCase> {};

TEST_P(BatchMerge, DrawsAsFewTimesAsTheOverlapsAllow) {
    EXPECT_EQ(Draws(Build(GetParam().quads)), GetParam().draws);
}

const Rect kLeft{0, 0, 100, 100}, kMiddle{50, 50, 100, 100}, kFar{400, 400, 100, 100};
const Rect kTouching{100, 0, 100, 100};

INSTANTIATE_TEST_SUITE_P(
    Ui, BatchMerge,
    ::testing::Values(
        MergeCase{"apart, the textures alternating",
                  {{&red, kLeft}, {&blue, Moved(kMiddle, {300, 0})}, {&red, kFar}},
                  {"red:2", "blue:1"}},
        MergeCase{"each on the one before",
                  {{&red, kLeft}, {&blue, kMiddle}, {&red, Moved(kMiddle, {30, 30})}},
                  {"red:1", "blue:1", "red:1"}},
        // The far red quad overlaps nothing in between and may go under the blue one.
        MergeCase{"only the first two overlap",
                  {{&red, kLeft}, {&blue, kMiddle}, {&red, kFar}},
                  {"red:2", "blue:1"}},
        MergeCase{"edge to edge, which counts as touching",
                  {{&red, kLeft}, {&blue, kTouching}, {&red, Moved(kTouching, {100, 0})}},
                  {"red:1", "blue:1", "red:1"}},
        MergeCase{"one texture under two clips",
                  {{&red, kLeft, Rect{0, 0, 50, 50}}, {&red, kFar, Rect{0, 0, 900, 900}}},
                  {"red:1", "red:1"}},
        MergeCase{"a third kind joins the second",
                  {{&red, kLeft}, {&blue, kFar}, {&red, Moved(kFar, {-200, 0})},
                   {&blue, Moved(kFar, {-200, 200})}},
                  {"red:2", "blue:2"}}),
    testsupport::NamedByWhat<MergeCase>);

TEST(BatchMerge, AJoinedRunIsDrawnAfterWhatItsDrawHeldBefore) {
    UiMesh mesh = Build({{&red, kLeft}, {&blue, kFar}, {&red, Moved(kLeft, {0, 200})}});
    ASSERT_EQ(Draws(mesh), (std::vector<std::string>{"red:2", "blue:1"}));
    // The first six indices are the first red quad's, the next six the later one's.
    const auto& v = mesh.Vertices();
    const auto& i = mesh.Indices();
    EXPECT_LT(v[i[0]].position.y, 150);
    EXPECT_GT(v[i[6]].position.y, 150);
}

TEST(BatchMerge, SwitchedOffEveryChangeOfTextureStaysADraw) {
    UiMesh::mergeBatches = false;
    UiMesh mesh = Build({{&red, kLeft}, {&blue, kFar}, {&red, Moved(kLeft, {0, 200})}});
    UiMesh::mergeBatches = true;
    EXPECT_EQ(Draws(mesh), (std::vector<std::string>{"red:1", "blue:1", "red:1"}));
}

}  // namespace
