// Draws scenes in a real OpenGL window (under Xvfb with Mesa when there is no display) and
// checks the colours at known points.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiMesh.h"
#include "engine/window/Window.h"

using namespace engine;

namespace {

// Steps a world in a shared window, reads the finished picture back and compares sampled pixels
// and the renderer's counters with what the scene should give. The window is opened once for the
// suite, while each test gets a fresh world attached to it. Frames fills the pixel buffer that At
// and AtWorld sample, so it has to run before them and again after a change to the scene. Tests
// that compare two ways of drawing call Render directly instead, so that no time passes between
// the two pictures.
std::unique_ptr<Window> sharedWindow;

class Rendered : public ::testing::Test {
protected:
    // A failed opening leaves sharedWindow null and prints the reason; SetUp then skips the tests
    // instead of failing them.
    static void SetUpTestSuite() {
        WindowOptions options;
        options.title = "render test";
        // Without vsync the frames need not wait for the display's refresh.
        options.vsync = false;
        std::string error;
        sharedWindow = Window::Open(options, error);
        if (!sharedWindow) std::fprintf(stderr, "no window: %s\n", error.c_str());
    }
    // Closes the window here rather than leaving it to the destruction of globals at program exit.
    static void TearDownTestSuite() { sharedWindow.reset(); }

    void SetUp() override {
        if (!sharedWindow) GTEST_SKIP() << "no display to render on";
        world = std::make_unique<World>();
        world->MakeCurrent();
        std::string error;
        ASSERT_TRUE(sharedWindow->Attach(*world, error)) << error;
        // The tests sample fixed points such as (640, 360) for the centre, which hold only at this
        // size.
        ASSERT_EQ(Screen::Width(), 1280);
    }
    void TearDown() override {
        // A skipped SetUp still reaches TearDown with no world made. Otherwise the renderer lets
        // go of the context before its world is destroyed, while the window stays open for the
        // next test.
        if (world) world->System<RenderSystem>()->DetachContext();
        world.reset();
    }
    // Advances the world in steps of a sixtieth of a second and reads back once, after the last
    // step, so the frames in between cannot be sampled.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world->Step(1.0 / 60);
        pixels = sharedWindow->ReadPixels(width, height);
    }
    Color32 At(float x, float y) const {
        // Points count from the lower-left corner, y upwards. One off the screen reads the nearest
        // edge pixel instead of failing, so a test must make sure its point is in view. The clamp
        // needs a picture at least one pixel wide and high.
        int px = std::clamp(static_cast<int>(x), 0, width - 1),
            py = std::clamp(static_cast<int>(y), 0, height - 1);
        return pixels[static_cast<size_t>(py) * width + px];
    }
    // Projects through the main camera as it stands now, while the pixels date from the last read,
    // so moving the camera calls for new frames first.
    Color32 AtWorld(const Vec3& p) const {
        Vec3 s = Camera::Main()->WorldToScreenPoint(p);
        return At(s.x, s.y);
    }
    // A path that finds nothing gives an empty Rect, which a check on the width turns into a clear
    // failure.
    Rect ScreenRectOf(const char* path) {
        Entity* e = world->Find(path);
        return e ? e->GetComponent<RectTransform>()->ScreenRect() : Rect{};
    }
    // The tolerance applies to each channel by itself, and alpha is not compared.
    static bool Near(Color32 a, Color32 b, int tolerance) {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
               std::abs(a.b - b.b) <= tolerance;
    }

    std::unique_ptr<World> world;
    std::vector<Color32> pixels;
    int width = 0, height = 0;
};

::testing::AssertionResult Dominant(Color32 c, char channel) {
    int r = c.r, g = c.g, b = c.b;
    // The margins differ by channel: blue must beat red by more than 40 but green by only more
    // than 10, so a pale sky of (120, 160, 175) still counts as blue. A letter other than r or g
    // is tested as blue.
    bool ok = channel == 'r'   ? (r > g + 60 && r > b + 60)
              : channel == 'g' ? (g > r + 30 && g > b + 30)
                               : (b > r + 40 && b > g + 10);
    if (ok) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "colour (" << r << ", " << g << ", " << b << ") is not mostly " << channel;
}

}  // namespace

TEST_F(Rendered, ShowcaseShowsItsSkyGroundShapesAndPanel) {
    ASSERT_TRUE(world->Scenes().LoadSceneNow("Showcase"));
    Frames(5);
    ASSERT_EQ(width, 1280);
    EXPECT_TRUE(Dominant(At(20, 700), 'b')) << "sky at the upper left";
    EXPECT_TRUE(Dominant(At(640, 40), 'g')) << "grass-green ground at the bottom";
    EXPECT_TRUE(Dominant(AtWorld(world->Find("Box")->GetTransform().Position()), 'r'))
        << "the red box";
    EXPECT_TRUE(Dominant(
        AtWorld(world->Find("Sphere")->GetTransform().Position() + Vec3{0, 0, -0.55f}), 'b'))
        << "the blue ball";

    // The interface: the button's blue beside its label, the slider's green fill, the panel.
    Rect button = ScreenRectOf("Canvas/Panel/Button");
    // Stops here if the button was not found, since the sample below would then be taken near the
    // screen's corner.
    ASSERT_GT(button.width, 100);
    EXPECT_TRUE(Near(At(button.x + 14, button.Center().y), Color32(0x2F, 0x80, 0xED), 14));
    Rect fill = ScreenRectOf("Canvas/Panel/Slider/Fill Area/Fill");
    EXPECT_TRUE(Near(At(fill.Center().x, fill.Center().y), Color32(0x27, 0xAE, 0x60), 14));
    Rect panel = ScreenRectOf("Canvas/Panel");
    Color32 panelColour = At(panel.x + 30, panel.y + 30);
    // A sum below 150 means the channels average less than 50 of 255.
    EXPECT_LT(panelColour.r + panelColour.g + panelColour.b, 150) << "the dark panel";

    // The radial fill covers 70 % clockwise from the top: filled at three o'clock, empty at ten.
    Rect ring = ScreenRectOf("Canvas/Panel/Radial/Radial Fill");
    Vec2 c = ring.Center();
    // The outer edge lies at half the width, so 0.42 of it lands on the band near the rim: 42
    // pixels out on a ring 100 wide.
    float r = ring.width * 0.42f;
    EXPECT_TRUE(Near(At(c.x + r, c.y), Color32(0xFF, 0x98, 0x00), 20)) << "filled";
    // This angle runs anticlockwise from three o'clock, so 150 degrees points up and left.
    // Clockwise from the top that is 300 degrees, past the 252 that 70 % covers.
    float a = 150 * 3.14159265f / 180;
    EXPECT_TRUE(
        Near(At(c.x + r * std::cos(a), c.y + r * std::sin(a)), Color32(0x3A, 0x41, 0x50), 20))
        << "empty";
}

TEST_F(Rendered, EachFramesShadowsParticlesLinesAndPanelReuseTheLastFramesBuffers) {
    ASSERT_TRUE(world->Scenes().LoadSceneNow("Showcase"));
    // The pointer is fetched once and read again after later frames, so it shows the current
    // counts.
    const RenderStats* stats = world->System<RenderSystem>()->Stats();
    Frames(3);
    int afterWarmUp = stats->streamBuffers;
    // Shadows, smoke, fire, sparks, two lines, the labels and the panel: one buffer each.
    EXPECT_GE(afterWarmUp, 5);
    // Even one new buffer a frame would add 30 here, far over the two allowed below.
    Frames(30);
    // A frame may draw a particle system more than the first frames did, never a frame's worth
    // more of everything.
    EXPECT_LE(stats->streamBuffers, afterWarmUp + 2) << "no buffers piling up frame after frame";
}

TEST_F(Rendered, DisabledRenderersAndInactiveObjectsAreNotDrawn) {
    ASSERT_TRUE(world->Scenes().LoadSceneNow("Showcase"));
    Entity* box = world->Find("Box");
    Vec3 at = box->GetTransform().Position();
    Frames(2);
    // The box must be seen red first, or its absence later would prove nothing.
    ASSERT_TRUE(Dominant(AtWorld(at), 'r'));
    box->GetComponent<MeshRenderer>()->SetEnabled(false);
    Frames(1);
    EXPECT_FALSE(Dominant(AtWorld(at), 'r'));
    // The renderer goes back on before the object is switched off, so each switch is tested alone.
    box->GetComponent<MeshRenderer>()->SetEnabled(true);
    box->SetActive(false);
    Frames(1);
    EXPECT_FALSE(Dominant(AtWorld(at), 'r'));
    // Showing it once more proves that the box had not simply been lost or moved.
    box->SetActive(true);
    Frames(1);
    EXPECT_TRUE(Dominant(AtWorld(at), 'r'));
}

namespace {
// A camera looking along +z at a grey backdrop, and a one-sided quad in front of it.
Entity* Stage(World& w, Color background) {
    Entity* cam = w.CreateEntity("Camera");
    // AtWorld projects through Camera::Main, and this tag marks the camera the tests mean by it.
    cam->tag = "MainCamera";
    auto* c = cam->AddComponent<Camera>();
    // A plain clear gives every pixel that no mesh covers a known colour.
    c->clearFlags = CameraClearFlags::SolidColor;
    c->backgroundColor = background;
    // Five units back along z, so objects at the origin are straight ahead in the middle of the
    // screen.
    cam->GetTransform().SetPosition({0, 0, -5});
    return cam;
}
// The material is unlit, so the colour given here reaches the screen unshaded and can be compared
// almost exactly. Each quad owns its material, so colouring one leaves the others alone.
MeshRenderer* Quad(World& w, const char* name, Vec3 at, Vec3 scale, Color color, int layer = 0) {
    Entity* e = w.CreateEntity(name);
    e->GetTransform().SetPosition(at);
    e->GetTransform().SetLocalScale(scale);
    e->SetLayer(layer);
    auto* r = e->AddComponent<MeshRenderer>();
    r->SetMesh("Quad");
    auto m = std::make_shared<Material>();
    m->color = color;
    m->unlit = true;
    r->SetMaterial(m);
    return r;
}
}  // namespace

TEST_F(Rendered, OneSidedFacesCullByFacingAndAMirrorFlipsWhichSideFaces) {
    Stage(*world, Color(0.5f, 0.5f, 0.5f));
    Quad(*world, "Facing", {-2, 0, 0}, {1.5f, 1.5f, 1}, Color::Red());
    // A negative scale on one axis reverses the winding of the triangles, so culling has to swap
    // sides for this quad or it would vanish.
    Quad(*world, "Mirrored", {0, 0, 0}, {-1.5f, 1.5f, 1}, Color::Green());
    MeshRenderer* away = Quad(*world, "Away", {2, 0, 0}, {1.5f, 1.5f, 1}, Color::Blue());
    // A half turn shows the camera the back, which is culled, so the backdrop is expected there:
    // 0.5 of 255 rounds to 128.
    away->GetTransform().SetRotation(Quat::Euler(0, 180, 0));
    Frames(1);
    EXPECT_TRUE(Near(AtWorld({-2, 0, 0}), Color32(255, 0, 0), 2));
    EXPECT_TRUE(Near(AtWorld({0, 0, 0}), Color32(0, 255, 0), 2))
        << "a mirrored quad still shows its front";
    EXPECT_TRUE(Near(AtWorld({2, 0, 0}), Color32(128, 128, 128), 2))
        << "the back of a one-sided quad";
}

TEST_F(Rendered, CamerasDrawInDepthOrderWithTheirOwnLayersAndArea) {
    Stage(*world, Color(0, 0, 0));
    Quad(*world, "Everyone", {0, 0, 0}, {2, 2, 1}, Color::Red());
    // One unit nearer the camera than the red quad, so it would cover the centre if the main
    // camera drew layer 8.
    Quad(*world, "OnlyOverlay", {0, 0, -1}, {1, 1, 1}, Color::Green(), 8);
    Entity* overlay = world->CreateEntity("Overlay Camera");
    auto* c = overlay->AddComponent<Camera>();
    // The higher depth makes this camera draw after the main one, over its picture.
    c->depth = 5;
    // A quarter of 1280 x 720 is 320 x 180 pixels, so (160, 90) is the middle of this area and
    // (10, 10) is in its corner, clear of the green quad.
    c->rect = {0, 0, 0.25f, 0.25f};  // the lower-left corner
    c->clearFlags = CameraClearFlags::SolidColor;
    c->backgroundColor = {1, 0, 1, 1};
    c->cullingMask = LayerMask(1u << 8);
    overlay->GetTransform().SetPosition({0, 0, -5});
    Frames(1);
    Camera* main = Camera::Main();
    // All layers but 8. The frame drawn before this line still had the old mask; the checks read
    // the next one.
    main->cullingMask = LayerMask(~(1u << 8));
    Frames(1);
    EXPECT_TRUE(Near(At(640, 360), Color32(255, 0, 0), 2)) << "the main camera leaves out layer 8";
    EXPECT_TRUE(Near(At(10, 10), Color32(255, 0, 255), 2)) << "the overlay's own background";
    EXPECT_TRUE(Near(At(160, 90), Color32(0, 255, 0), 2))
        << "the overlay draws layer 8 only, on top";
    // With the overlay off, its corner falls back to the main camera's black.
    c->SetEnabled(false);
    Frames(1);
    EXPECT_TRUE(Near(At(10, 10), Color32(0, 0, 0), 2)) << "a camera switched off draws nothing";
}

TEST_F(Rendered, ACameraDrawsIntoATargetThatTheInterfaceShows) {
    Stage(*world, Color(0, 0, 0));
    auto target = std::make_shared<RenderTexture>(128, 128);
    Entity* mapCam = world->CreateEntity("Minimap Camera");
    auto* c = mapCam->AddComponent<Camera>();
    // With a target set, the blue clear goes into the texture and not onto the screen.
    c->SetTargetTexture(target);
    c->clearFlags = CameraClearFlags::SolidColor;
    c->backgroundColor = {0, 0, 1, 1};
    Entity* canvas = world->CreateEntity("Canvas");
    canvas->AddComponent<Canvas>();
    Entity* map = world->CreateEntity("Minimap", &canvas->GetTransform());
    auto* rect = map->AddComponent<RectTransform>();
    // Anchors and pivot in the upper-right corner put the 200 x 200 image at x 1080 to 1280 and y
    // 520 to 720, so (1180, 620) is its centre.
    rect->SetAnchors({1, 1}, {1, 1});
    rect->SetPivot({1, 1});
    rect->SetSizeDelta({200, 200});
    map->AddComponent<RawImage>()->SetTexture(target);
    Frames(2);
    EXPECT_TRUE(Near(At(1180, 620), Color32(0, 0, 255), 2)) << "the target shown in the corner";
    EXPECT_TRUE(Near(At(640, 360), Color32(0, 0, 0), 2)) << "the main view is untouched";
}

TEST_F(Rendered, SmallRoundShapesAreDrawnWithFewerTrianglesAndTheSameOutline) {
    Stage(*world, Color(0, 0, 0));
    auto sphere = MeshPrimitives::Sphere(40, 30);
    Entity* ball = world->CreateEntity("Ball");
    auto* r = ball->AddComponent<MeshRenderer>();
    r->SetMesh(sphere);
    auto white = std::make_shared<Material>();
    white->unlit = true;
    r->SetMaterial(white);
    RenderSystem& render = *world->System<RenderSystem>();
    // Reads the count at each call, so it speaks for the latest frame.
    auto drawn = [&] { return render.Stats()->triangles; };

    // One unit from the camera, which stands at z = -5.
    ball->GetTransform().SetPosition({0, 0, -4});
    Frames(1);
    EXPECT_EQ(drawn(), sphere->TriangleCount()) << "close up: every triangle";
    Vec3 s = Camera::Main()->WorldToScreenPoint({0, 0, -4});
    EXPECT_TRUE(Near(At(s.x, s.y), Color32(255, 255, 255), 2));

    // A few units off, one of the copies in between: the steps are fine enough that the copy
    // drawn is not much finer than the pixels need.
    ball->GetTransform().SetPosition({0, 0, 0});
    Frames(1);
    EXPECT_LT(drawn(), sphere->TriangleCount());
    // The list of coarser copies ends with the coarsest, so both bounds together prove that a copy
    // in between was chosen.
    EXPECT_GT(drawn(), sphere->coarser.back().mesh->TriangleCount());

    ball->GetTransform().SetPosition({0, 0, 70});
    Frames(1);
    EXPECT_EQ(drawn(), sphere->coarser.back().mesh->TriangleCount()) << "far off: the coarsest";
    // Its outline as wide as the true sphere's to within a pixel.
    Camera* cam = Camera::Main();
    Vec3 centre = cam->WorldToScreenPoint({0, 0, 70});
    // The radius in pixels comes from projecting a point half a unit to the side of the centre,
    // not from the coarse mesh that was drawn.
    float radius = cam->WorldToScreenPoint({0.5f, 0, 70}).x - centre.x;
    // On a smaller disc the tolerance below would be too large a part of the width to tell
    // anything.
    ASSERT_GT(radius, 3);
    int widest = 0;
    // Walks the row through the centre, starting and ending three pixels outside the outline so
    // that a disc drawn too wide is noticed as well.
    for (int x = static_cast<int>(centre.x - radius - 3); x <= centre.x + radius + 3; ++x)
        widest += Near(At(static_cast<float>(x), centre.y), Color32(255, 255, 255), 2) ? 1 : 0;
    // With a radius of 4.2 the width should be 8.4, so 7 to 9 white pixels pass.
    EXPECT_NEAR(widest, 2 * radius, 1.5f);

    // The ball stays far off, so the full triangle count can only come from the switch.
    render.Renderer()->SetDetailLevels(false);
    Frames(1);
    EXPECT_EQ(drawn(), sphere->TriangleCount()) << "detail levels switched off";
}

TEST_F(Rendered, SkyBlendsIntoTheFlatGroundColourWithoutASeam) {
    // Nothing but sky, the camera tilted down so the screen spans the horizon, the fading band
    // below it and the flat ground colour that the clear paints rather than the sky cells.
    Entity* cam = world->CreateEntity("Camera");
    cam->tag = "MainCamera";
    auto* c = cam->AddComponent<Camera>();
    c->clearFlags = CameraClearFlags::Skybox;
    cam->GetTransform().SetEulerAngles({25, 0, 0});
    Frames(2);
    Color32 ground(RenderSettings::Active().groundColor);
    EXPECT_TRUE(Near(At(640, 2), ground, 2)) << "flat ground colour at the bottom";
    // The wider tolerance makes this stricter: the sky has to differ from the ground colour by
    // more than 10 in some channel.
    EXPECT_FALSE(Near(At(640, height - 2.0f), ground, 10)) << "sky at the top";
    // Up to the horizon, where the flat colour, the band and the grid's cells meet.
    float horizon = c->WorldToScreenPoint({0, 0, 1000}).y;
    // The loop below runs up to the horizon, so it must be on the screen, and in the upper half
    // since the camera looks down.
    ASSERT_GT(horizon, height / 2.0f);
    ASSERT_LT(horizon, static_cast<float>(height));
    int worstStep = 0;
    // Starting at 12 makes the first pair rows 2 and 12, and each pair begins where the last
    // ended, so a lasting jump between sampled rows cannot slip through.
    for (int y = 12; y < horizon; y += 10) {
        Color32 a = At(640, static_cast<float>(y - 10)), b = At(640, static_cast<float>(y));
        // Keeps the largest change of any one channel, so a seam in a single channel is not
        // averaged away.
        worstStep = std::max({worstStep, std::abs(a.r - b.r), std::abs(a.g - b.g),
                              std::abs(a.b - b.b)});
    }
    // The band's own gradient moves a channel by up to 9 in ten rows; a seam jumps far more.
    EXPECT_LE(worstStep, 12) << "a smooth gradient from the ground colour up to the horizon";
}

TEST_F(Rendered, SharedDrawCallsPaintTheSamePixelsAsOneDrawEach) {
    ASSERT_TRUE(world->Scenes().LoadSceneNow("Showcase"));
    // A crowd of lit boxes and balls in their own colours, glows and shine, turned, stretched
    // and some mirrored, with see-through panes among them.
    for (int i = 0; i < 24; ++i) {
        Entity* e = world->CreateEntity("Crowd");
        // Six columns and four rows: number 7 stands in column 1 of row 1, at x -2.9 and z 2.5.
        // The height uses the undivided number, so it climbs a little with every object.
        float fi = static_cast<float>(i);
        e->GetTransform().SetPosition({-4.5f + 1.6f * static_cast<float>(i % 6), 0.6f + 0.2f * fi / 6,
                                       1 + 1.5f * static_cast<float>(i / 6)});
        e->GetTransform().SetEulerAngles({10 * fi, 25 * fi, 0});
        // Every fifth object is mirrored, which forces it into a batch apart from the unmirrored
        // ones.
        e->GetTransform().SetLocalScale({i % 5 == 0 ? -0.8f : 0.8f, 0.5f + 0.05f * fi, 0.7f});
        auto* r = e->AddComponent<MeshRenderer>();
        r->SetMesh(i % 3 == 0 ? "Sphere" : "Box");
        auto m = std::make_shared<Material>();
        m->color = Color(fi / 24, 1 - fi / 24, 0.5f, i % 4 == 3 ? 0.5f : 1.0f);
        // Numbers 3, 7, 11 and so on are half see-through, so batches that depend on draw order
        // are covered too.
        if (i % 4 == 3) m->blend = BlendMode::Transparent;
        m->emission = Color(i % 2 ? 0.2f : 0, 0, 0, 1);
        m->smoothness = 0.1f * static_cast<float>(i % 7);
        r->SetMaterial(m);
    }
    RenderSystem& render = *world->System<RenderSystem>();
    Frames(2);
    // The same moment drawn both ways: the scene does not step in between.
    render.Render();
    std::vector<Color32> shared = sharedWindow->ReadPixels(width, height);
    // Copied now, because the next Render changes these counters.
    int sharedDraws = render.Stats()->drawCalls;
    long long sharedTriangles = render.Stats()->triangles;

    render.Renderer()->SetBatching(false);
    render.Render();
    pixels = sharedWindow->ReadPixels(width, height);
    ASSERT_EQ(pixels.size(), shared.size());
    int differing = 0;
    // One step of colour is allowed for rounding between the two ways of drawing.
    for (size_t i = 0; i < pixels.size(); ++i)
        differing += Near(pixels[i], shared[i], 1) ? 0 : 1;
    EXPECT_EQ(differing, 0) << "pixels that change when every mesh draws on its own";
    // Sharing changes how many calls are made, not how much geometry they carry.
    EXPECT_EQ(render.Stats()->triangles, sharedTriangles);
    // Drawing apart must take at least 11 calls more, so a chance saving of one or two does not
    // pass.
    EXPECT_LT(sharedDraws + 10, render.Stats()->drawCalls) << "the crowd shares draw calls";
}

// A screen of round buttons, each a disc, a ring over it and a label, some overlapping and one
// clipped list: drawn in few draws, it paints exactly what one draw per change of texture does.
TEST_F(Rendered, InterfaceDrawsMergeWithoutChangingAPixel) {
    Entity* canvas = world->CreateEntity("Canvas");
    canvas->AddComponent<Canvas>();
    // With anchors and pivot at the parent's lower-left corner, positions are plain pixel offsets
    // from it.
    auto place = [&](Entity* parent, Vec2 lowerLeft, Vec2 size) {
        Entity* e = world->CreateEntity("Control", &parent->GetTransform());
        auto* rect = e->AddComponent<RectTransform>();
        rect->SetAnchors({0, 0}, {0, 0});
        rect->SetPivot({0, 0});
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(lowerLeft);
        return e;
    };
    for (int i = 0; i < 12; ++i) {
        // Every third button sits half over the one before.
        float x = 40.0f + 100.0f * static_cast<float>(i) - (i % 3 == 2 ? 50.0f : 0.0f);
        // The height cycles through 100, 160, 220 and 280. Button 2 at (190, 220) covers a 40 x 30
        // patch of button 1, which spans x 140 to 230 and y 160 to 250.
        float y = 100.0f + 60.0f * static_cast<float>(i % 4);
        Entity* button = place(canvas, {x, y}, {90, 90});
        auto* disc = button->AddComponent<Image>();
        disc->sprite = AssetRef<Sprite>("Circle");
        // The disc is partly see-through, so a wrong order where buttons overlap changes the
        // blended colour.
        disc->color = Color(0.1f * static_cast<float>(i % 10), 0.4f, 0.8f, 0.8f);
        Entity* ring = place(button, {0, 0}, {90, 90});
        ring->AddComponent<Image>()->sprite = AssetRef<Sprite>("GameWindow_Ring");
        Entity* label = place(button, {0, 30}, {90, 30});
        auto* text = label->AddComponent<Text>();
        text->text = "B" + std::to_string(i);
        text->fontSize = 18;
        text->alignment = TextAnchor::MiddleCenter;
        text->color = Color(1, 1, 1, 1);
    }
    Entity* list = place(canvas, {300, 450}, {400, 120});
    list->AddComponent<Image>()->color = Color(0, 0, 0, 0.5f);
    // Rows are 500 wide in a list of 400, so the mask cuts their right ends. The row at y 90 is
    // also cut at the top, and the one at 130 lies wholly above the 120 high list.
    list->AddComponent<RectMask>();
    for (int i = 0; i < 4; ++i) {
        Entity* row = place(list, {10, 10.0f + 40.0f * static_cast<float>(i)}, {500, 36});
        row->AddComponent<Image>()->sprite = AssetRef<Sprite>("RoundedRect");
        Entity* label = place(row, {8, 0}, {400, 36});
        auto* text = label->AddComponent<Text>();
        text->text = "row " + std::to_string(i) + " runs past the edge of the list";
        text->fontSize = 16;
    }
    RenderSystem& render = *world->System<RenderSystem>();
    Frames(2);
    // Draws the settled scene again without a step, to match how the second picture is made.
    render.Render();
    std::vector<Color32> merged = sharedWindow->ReadPixels(width, height);
    int mergedDraws = render.Stats()->drawCalls;

    // The switch is static and so shared by the whole program; it goes back on right after the
    // draw to leave other tests unaffected.
    UiMesh::mergeBatches = false;
    render.Render();
    UiMesh::mergeBatches = true;
    pixels = sharedWindow->ReadPixels(width, height);
    ASSERT_EQ(pixels.size(), merged.size());
    int differing = 0;
    // Compared exactly, since both ways should blend the same triangles in an order that gives the
    // same result.
    for (size_t i = 0; i < pixels.size(); ++i)
        differing += pixels[i] == merged[i] ? 0 : 1;
    EXPECT_EQ(differing, 0) << "pixels that change when every change of texture draws apart";
    // Ten merged draws, for instance, need at least 30 unmerged ones to pass.
    EXPECT_LE(mergedDraws * 3, render.Stats()->drawCalls) << "the buttons share their draws";
}
