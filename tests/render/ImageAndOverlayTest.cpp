/*
 * Tests of the geometry that images and overlay labels add to a UI mesh. Most build a box, set up
 * its image, run a step and fill a mesh, then compare vertex positions, index counts or the summed
 * triangle area with the expected shape. Image tests mostly ask one image for its geometry, while
 * the overlay and clear-image tests build the whole screen's mesh.
 */
#include "UiFixture.h"
#include "engine/ui/Overlay.h"

using namespace engine;
using uitest::UiTest;

namespace {
class Images : public UiTest {
protected:
    // The geometry an image adds, in screen pixels.
    UiMesh Draw(Image& image) {
        UiMesh mesh;
        // The step comes first so that size changes made by the test are laid out before the
        // transform is read.
        Step();
        mesh.SetMatrix(image.GetTransform().LocalToWorldMatrix());
        image.Populate(mesh);
        return mesh;
    }
    static float Area(const UiMesh& mesh) {
        float area = 0;
        const auto& v = mesh.Vertices();
        const auto& i = mesh.Indices();
        // Half the cross product of two sides, without its sign, so winding does not matter.
        // Overlapping triangles count twice: the sum equals the rectangle only if the pieces
        // neither overlap nor leave gaps.
        for (size_t k = 0; k + 2 < i.size(); k += 3) {
            Vec2 a = v[i[k]].position.xy(), b = v[i[k + 1]].position.xy(),
                 c = v[i[k + 2]].position.xy();
            area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
        }
        return area;
    }
};
}  // namespace

TEST_F(Images, SlicedImagesKeepTheirCornersAtAnySize) {
    Entity* e = Box("Panel", {100, 100}, {300, 100});
    auto* image = e->GetComponent<Image>();
    image->SetSprite("RoundedRect");
    image->type = ImageType::Sliced;
    UiMesh mesh = Draw(*image);
    ASSERT_EQ(mesh.Indices().size(), 9u * 6) << "nine patches";
    // The lower-left patch is the sprite's border (20 pixels at 100 pixels per unit).
    const auto& v = mesh.Vertices();
    EXPECT_EQ(v[0].position.xy(), Vec2(100, 100));
    EXPECT_EQ(v[2].position.xy(), Vec2(120, 120));
    EXPECT_NEAR(v[2].uv.x, 20.0f / 64, 1e-5f);
    EXPECT_FLOAT_EQ(Area(mesh), 300 * 100);
    // Smaller than its borders: the corners shrink together.
    e->GetComponent<RectTransform>()->SetSizeDelta({30, 30});
    // Two 20-pixel borders do not fit into 30. Left unshrunk, the columns would measure 20, 10
    // (folded back) and 20, and the area would come to 50 × 50 instead of 30 × 30.
    UiMesh small = Draw(*image);
    EXPECT_FLOAT_EQ(Area(small), 30 * 30);
}

TEST_F(Images, FillsCoverTheirShareOfTheRectangle) {
    Entity* e = Box("Bar", {0, 0}, {200, 200});
    auto* image = e->GetComponent<Image>();
    image->type = ImageType::Filled;
    image->fillMethod = FillMethod::Horizontal;
    image->fillAmount = 0.25f;
    EXPECT_NEAR(Area(Draw(*image)), 200 * 50, 0.5f);
    image->fillOrigin = 1;  // from the right
    UiMesh right = Draw(*image);
    // A quarter of 200 is 50, so a fill from the right starts at 200 - 50 = 150.
    EXPECT_NEAR(right.Vertices()[0].position.x, 150, 1e-3f);
    image->fillMethod = FillMethod::Radial360;
    // The fill sweeps an angle about the centre: every eighth of a turn is an eighth of a square.
    for (float amount : {0.125f, 0.25f, 0.5f, 0.75f, 1.0f}) {
        image->fillAmount = amount;
        EXPECT_NEAR(Area(Draw(*image)), 200 * 200 * amount, 1) << amount;
    }
    image->fillAmount = 0.1f;  // 36 degrees from the bottom: a triangle to the bottom edge
    // Between the eighths, area no longer follows the amount: this is about 3633, not a tenth of
    // 40000.
    EXPECT_NEAR(Area(Draw(*image)), 0.5f * 100 * 100 * std::tan(36 * 3.14159265f / 180), 1);
    image->fillAmount = 0;
    EXPECT_TRUE(Draw(*image).Indices().empty());
}

TEST_F(Images, OverlayLabelsLastOneFrame) {
    Overlay::ButtonLabel({10, 600, 230, 60}, "F: 60", 45);
    Overlay::Label({10, 540, 230, 60}, "P: 35");
    ASSERT_NE(Overlay::Commands(), nullptr);
    ASSERT_EQ(Overlay::Commands()->size(), 2u);
    EXPECT_TRUE((*Overlay::Commands())[0].plate);
    UiMesh mesh;
    Ui().BuildScreenMesh(mesh);
    EXPECT_GT(mesh.Indices().size(), 9u * 6) << "the plate and the glyphs";
    // The step empties the list, so a label has to be requested again for each frame.
    Step();
    EXPECT_TRUE(Overlay::Commands()->empty()) << "asked for again every frame";
}

TEST_F(Images, AClearImageTakesPointersButDrawsNothing) {
    Entity* area = Box("TouchArea", {0, 0}, {400, 300});
    auto* image = area->GetComponent<Image>();
    image->color = Color(1, 1, 1, 0);
    Step();
    UiMesh mesh;
    Ui().BuildScreenMesh(mesh);
    EXPECT_TRUE(mesh.Indices().empty());
    // The raycast goes by the rectangle and not by what is drawn; the point is the area's centre.
    EXPECT_EQ(Ui().Raycast({200, 150}), image);
    // Even a barely visible alpha brings the quad back: two triangles, six indices.
    image->color.a = 0.01f;
    UiMesh faint;
    Ui().BuildScreenMesh(faint);
    EXPECT_EQ(faint.Indices().size(), 6u);
}
