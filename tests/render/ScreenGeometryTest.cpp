/*
 * Checks the arithmetic that ties screen pixels, canvas units and world space together: canvas
 * scaling, anchored rectangles, camera projection and its inverse, and a canvas placed in the
 * world. Screen points start at the lower left, with y upward. Tests that build their own World
 * make it current before using the static Screen and Camera calls, which take no world. Changes to
 * the screen size or canvas scale are followed by a frame before rectangles are read, whereas
 * moving a control's Transform shows in its anchored position at once.
 */
#include "UiFixture.h"
#include "engine/render/Camera.h"

using namespace engine;

TEST(Screen, HasADefaultSizeHeadlessThatTestsCanChange) {
    World world;
    world.MakeCurrent();
    EXPECT_EQ(Screen::Width(), 1280);
    EXPECT_EQ(Screen::Height(), 720);
    std::vector<std::pair<int, int>> sizes;
    // The listener runs inside SetSize, with no frame needed, and is told the new size once.
    world.System<ScreenSystem>()->resized.Add([&](int w, int h) { sizes.emplace_back(w, h); });
    world.System<ScreenSystem>()->SetSize(800, 600);
    EXPECT_EQ(Screen::Width(), 800);
    EXPECT_EQ(sizes, (std::vector<std::pair<int, int>>{{800, 600}}));
}

namespace {
struct ScaleCase {
    int width, height;
    // match goes from 0, the width ratio alone, to 1, the height ratio alone. For 1280 x 720
    // against 640 x 720 the ratios are 2 and 1, so 0 gives 2, 1 gives 1 and 0.5 gives 2^0.5 =
    // 1.414.
    float referenceWidth, referenceHeight, match, expected;
};
class CanvasScale : public ::testing::TestWithParam<ScaleCase> {};
}  // namespace

TEST_P(CanvasScale, FollowsTheReferenceResolution) {
    const ScaleCase& c = GetParam();
    World world;
    world.MakeCurrent();
    world.System<ScreenSystem>()->SetSize(c.width, c.height);
    Entity* e = world.CreateEntity("Canvas");
    auto* canvas = e->AddComponent<Canvas>();
    canvas->scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    canvas->referenceResolution = {c.referenceWidth, c.referenceHeight};
    canvas->matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas->ScaleFactor(), c.expected, 1e-4f);
    world.RunFrames(1);
    // The canvas covers the screen in its own units.
    auto* rect = e->GetComponent<RectTransform>();
    // Width() is in canvas units and ScreenRect() in pixels: at 2560 wide and scale 2 the canvas
    // is 1280 units across.
    EXPECT_NEAR(rect->Width() * c.expected, static_cast<float>(c.width), 0.01f);
    EXPECT_NEAR(rect->ScreenRect().height, static_cast<float>(c.height), 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Resolutions, CanvasScale,
                         ::testing::Values(ScaleCase{1280, 720, 1280, 720, 0.5f, 1.0f},
                                           ScaleCase{2560, 1440, 1280, 720, 0.5f, 2.0f},
                                           ScaleCase{1280, 720, 640, 720, 0.0f, 2.0f},
                                           ScaleCase{1280, 720, 640, 720, 1.0f, 1.0f},
                                           // Blends in log space: sqrt(2 * 1).
                                           ScaleCase{1280, 720, 640, 720, 0.5f, 1.41421356f}));

namespace {
class ControlGeometry : public uitest::UiTest {};
}  // namespace

TEST_F(ControlGeometry, AnchorsPivotAndPositionGiveTheScreenRectangle) {
    Entity* e = world.CreateEntity("Badge", &canvas->GetTransform());
    auto* rect = e->AddComponent<RectTransform>();
    rect->SetAnchors({1, 1}, {1, 1});  // upper-right corner
    rect->SetPivot({1, 1});
    rect->SetSizeDelta({200, 100});
    rect->SetAnchoredPosition({-20, -10});
    Rect r = rect->ScreenRect();
    // The pivot sits 20 left of and 10 below the corner, at (1260, 710), and the box hangs from
    // it: x from 1060 to 1260, y from 610 to 710.
    EXPECT_FLOAT_EQ(r.x, 1280 - 20 - 200);
    EXPECT_FLOAT_EQ(r.y, 720 - 10 - 100);
    EXPECT_FLOAT_EQ(r.width, 200);
    EXPECT_TRUE(rect->ContainsScreenPoint({1100, 650}));
    EXPECT_FALSE(rect->ContainsScreenPoint({1100, 715}));
    Vec2 local;
    ASSERT_TRUE(rect->ScreenPointToLocal({1260, 710}, local));
    EXPECT_EQ(local, Vec2(0, 0)) << "local space is measured from the pivot";
    ASSERT_TRUE(rect->ScreenPointToLocal({1160, 660}, local));
    EXPECT_EQ(local, Vec2(-100, -50));

    // Still in the corner when the screen changes size.
    world.System<ScreenSystem>()->SetSize(1920, 1080);
    Step();
    EXPECT_FLOAT_EQ(rect->ScreenRect().x, 1920 - 220);
    EXPECT_FLOAT_EQ(rect->ScreenRect().y, 1080 - 110);
}

TEST_F(ControlGeometry, StretchedControlsFollowTheirParentAndScale) {
    canvas->GetComponent<Canvas>()->scaleFactor = 2;
    Entity* panel = world.CreateEntity("Panel", &canvas->GetTransform());
    auto* rect = panel->AddComponent<RectTransform>();
    rect->SetAnchors({0, 0}, {1, 0.5f});
    // The size delta is added to the span between the anchors. At scale 2 the canvas is 640 x 360
    // units, so the width is 640 - 40 = 600 units or 1200 pixels, 20 units in from each side, and
    // the height is half of 360 units, or 360 pixels.
    rect->SetSizeDelta({-40, 0});
    Step();
    Rect r = rect->ScreenRect();
    EXPECT_FLOAT_EQ(r.width, 1280 - 80) << "40 canvas units at scale 2";
    EXPECT_FLOAT_EQ(r.height, 360);
    EXPECT_FLOAT_EQ(r.x, 40);
}

TEST_F(ControlGeometry, PlacingAtAScreenPointAndMovingTheTransformDirectly) {
    Entity* knob = Box("Knob", {0, 0}, {50, 50});
    auto* rect = knob->GetComponent<RectTransform>();
    rect->SetPivot({0.5f, 0.5f});
    rect->SetScreenPosition({300, 200});
    EXPECT_EQ(rect->ScreenRect().Center(), Vec2(300, 200));
    EXPECT_EQ(rect->AnchoredPosition(), Vec2(300, 200));
    // A component that moves the Transform itself moves the control too.
    knob->GetTransform().SetPosition({400, 250, 0});
    EXPECT_EQ(rect->AnchoredPosition(), Vec2(400, 250));
    // Running a frame shows that the control keeps the position given to its Transform rather than
    // going back to the earlier one.
    Step();
    EXPECT_EQ(rect->ScreenRect().Center(), Vec2(400, 250));
    EXPECT_EQ(rect->AnchoredPosition3D(), Vec3(400, 250, 0));
}

namespace {
class CameraProjection : public ::testing::Test {
protected:
    void SetUp() override {
        world.MakeCurrent();
        Entity* e = world.CreateEntity("Cam");
        e->tag = "MainCamera";
        cam = e->AddComponent<Camera>();
        // The angle is vertical, so the view reaches 30 degrees above and below its axis.
        cam->fieldOfView = 60;
        e->GetTransform().SetPosition({0, 2, -10});
    }
    World world;
    Camera* cam = nullptr;
};
}  // namespace

TEST_F(CameraProjection, PointsAheadLandOnTheScreenWithTheirDepth) {
    EXPECT_EQ(Camera::Main(), cam);
    Vec3 centre = cam->WorldToScreenPoint({0, 2, 0});
    EXPECT_NEAR(centre.x, 640, 1e-3f);
    EXPECT_NEAR(centre.y, 360, 1e-3f);
    EXPECT_NEAR(centre.z, 10, 1e-4f);
    // tan(30 degrees) * 10 above the axis is the top edge of the view.
    Vec3 top = cam->WorldToViewportPoint({0, 2 + 10 * std::tan(30 * 3.14159265f / 180), 0});
    EXPECT_NEAR(top.y, 1, 1e-4f);
    Vec3 right = cam->WorldToScreenPoint({1, 2, 0});
    EXPECT_GT(right.x, 640);
    Vec3 behind = cam->WorldToViewportPoint({0, 2, -20});
    EXPECT_LT(behind.z, 0) << "behind the camera";
}

TEST_F(CameraProjection, RaysAndBackProjectionAgreeWithTheForwardOne) {
    Ray centre = cam->ScreenPointToRay({640, 360, 0});
    EXPECT_NEAR(centre.direction.z, 1, 1e-5f);
    cam->GetTransform().SetRotation(Quat::Euler(30, 45, 0));
    for (Vec3 p : {Vec3{3, 0, 5}, Vec3{-2, 4, 1}, Vec3{0, -1, 20}}) {
        Vec3 screen = cam->WorldToScreenPoint(p);
        // Points on or behind the camera's plane have no place on the screen to project back from.
        if (screen.z <= 0) continue;
        // screen.z carries the distance along the view axis, without which the pixel would name a
        // whole ray instead of one point.
        Vec3 back = cam->ScreenToWorldPoint(screen);
        EXPECT_NEAR(Vec3::Distance(back, p), 0, 1e-3f);
        Ray ray = cam->ScreenPointToRay(screen);
        Vec3 toPoint = (p - ray.origin).Normalized();
        EXPECT_NEAR(Vec3::Dot(toPoint, ray.direction), 1, 1e-5f)
            << "the ray passes through the point";
    }
}

TEST_F(CameraProjection, CamerasAreOrderedByDepthAndTheMainOneGoesByTag) {
    Entity* other = world.CreateEntity("Minimap");
    auto* minimap = other->AddComponent<Camera>();
    minimap->depth = -1;
    auto all = Camera::AllCameras();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], minimap);
    cam->SetEnabled(false);
    // The minimap camera is still enabled but lacks the MainCamera tag, so it does not take over
    // as the main one.
    EXPECT_EQ(Camera::Main(), nullptr);
    EXPECT_EQ(Camera::AllCameras().size(), 1u);
    // A camera drawing into a target measures itself by the target.
    minimap->SetTargetTexture(std::make_shared<RenderTexture>(256, 128));
    EXPECT_EQ(minimap->PixelWidth(), 256);
    EXPECT_FLOAT_EQ(minimap->Aspect(), 2.0f);
    // rect is a fraction of the target: half of 256 is 128.
    minimap->rect = {0.5f, 0, 0.5f, 1};
    EXPECT_EQ(minimap->PixelWidth(), 128);
}

TEST(WorldCanvas, StaysWhereItsTransformPutsIt) {
    World world;
    world.MakeCurrent();
    Entity* e = world.CreateEntity("Name Tag");
    e->GetTransform().SetPosition({5, 1, 2});
    e->GetTransform().SetLocalScale({0.01f, 0.01f, 0.01f});
    e->AddComponent<RectTransform>()->SetSizeDelta({200, 50});
    e->AddComponent<Canvas>()->renderMode = CanvasRenderMode::WorldSpace;
    world.RunFrames(3);
    EXPECT_EQ(e->GetTransform().Position(), Vec3(5, 1, 2));
    auto corners = e->GetComponent<RectTransform>()->WorldCorners();
    // 200 x 50 units at scale 0.01 make 2 x 0.5 in the world, centred on (5, 1): the left edge is
    // at 4 and the top at 1.25.
    EXPECT_NEAR(corners[0].x, 4, 1e-4f);
    EXPECT_NEAR(corners[2].y, 1.25f, 1e-4f);
}
