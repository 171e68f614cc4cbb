// The per-world lists of live cameras, canvases, lights, renderers and listeners that the
// render, interface and audio systems read every frame instead of searching the scene: they
// follow enabling, disabling, deactivating and destroying, in creation order.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ActiveComponents.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"

using namespace engine;

namespace {

class Registries : public ::testing::Test {
protected:
    // Camera::Main, Light::Sun and AudioListener::Active take no world argument and answer for the
    // current one, so the fixture's world has to be made current first.
    void SetUp() override { world.MakeCurrent(); }
    template <class T>
    T* Make(const std::string& name) {
        // The world owns the entity. Creation order matters to the callers, because the lists
        // under test are expected in that order.
        return world.CreateEntity(name)->AddComponent<T>();
    }
    World world;
};

// What the systems see of the listeners, by object name ("" for none).
std::string ActiveListener() {
    AudioListener* l = AudioListener::Active();
    return l ? l->GetEntity().name : "";
}

// `name` becomes part of the test name, so it must be unique and hold only letters, digits or
// underscores; `what` is free text for failure messages.
struct ListenerCase {
    const char* name;
    const char* what;
    std::function<void(World&, AudioListener& first, AudioListener& second)> change;
    const char* heard;  // the listener in use afterwards
};
// GoogleTest finds this overload by the argument's type. Without it a failing case would be
// printed as the raw bytes of the struct.
void PrintTo(const ListenerCase& c, std::ostream* os) {
    *os << c.what;
}

class ListenerChanges : public Registries, public ::testing::WithParamInterface<ListenerCase> {};

// Checking that "First" is heard before the change matters: otherwise the cases expecting "Second"
// could pass without the change having done anything.
TEST_P(ListenerChanges, PickTheFirstLiveListener) {
    auto* first = Make<AudioListener>("First");
    auto* second = Make<AudioListener>("Second");
    ASSERT_EQ(ActiveListener(), "First");
    GetParam().change(world, *first, *second);
    EXPECT_EQ(ActiveListener(), GetParam().heard) << GetParam().what;
}

// No frame runs between the change and the check, except inside "Reactivated", so each change must
// show at once. That includes the delayed Destroy, whose object still exists at that moment.
// "DestroyedAtOnce" removes just the component and leaves its entity standing.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListenerChanges,
    ::testing::Values(
        ListenerCase{"Disabled", "disabled",
                     [](World&, AudioListener& a, AudioListener&) { a.SetEnabled(false); },
                     "Second"},
        ListenerCase{
            "Deactivated", "its object deactivated",
            [](World&, AudioListener& a, AudioListener&) { a.GetEntity().SetActive(false); },
            "Second"},
        ListenerCase{"DestroyedLater", "destroyed, before the end of the frame",
                     [](World& w, AudioListener& a, AudioListener&) { w.Destroy(&a.GetEntity()); },
                     "Second"},
        ListenerCase{"DestroyedAtOnce", "destroyed at once",
                     [](World& w, AudioListener& a, AudioListener&) { w.DestroyImmediate(&a); },
                     "Second"},
        ListenerCase{"BothGone", "both gone",
                     [](World& w, AudioListener& a, AudioListener& b) {
                         w.DestroyImmediate(&a.GetEntity());
                         b.SetEnabled(false);
                     },
                     ""},
        ListenerCase{"SwitchedOffAndOn",
                     "switched off and on again keeps its place before a later one",
                     [](World&, AudioListener& a, AudioListener&) {
                         // A list that simply appended on enabling would now put "First" behind
                         // "Second"; the expected answer requires the place to come from creation
                         // order.
                         a.SetEnabled(false);
                         a.SetEnabled(true);
                     },
                     "First"},
        ListenerCase{"Reactivated", "reactivated keeps its place",
                     [](World& w, AudioListener& a, AudioListener&) {
                         a.GetEntity().SetActive(false);
                         // Running a frame while the object is inactive shows that its place
                         // outlasts a whole update, not just an immediate off and on.
                         w.RunFrames(1);
                         a.GetEntity().SetActive(true);
                     },
                     "First"}),
    [](const auto& info) { return std::string(info.param.name); });

// Two orders are checked side by side. AllCameras sorts by depth, so spare at -1 comes before
// main, and overlay at 3 comes last. Main ignores depth and takes the first created camera with
// the tag, which is why main wins although spare has the lower depth.
TEST_F(Registries, MainCameraIsTheFirstLiveTaggedCameraAndAllCamerasGoByDepth) {
    auto* overlay = Make<Camera>("Overlay");
    overlay->depth = 3;
    auto* main = Make<Camera>("Main");
    main->GetEntity().tag = "MainCamera";
    auto* spare = Make<Camera>("Spare");
    spare->GetEntity().tag = "MainCamera";
    spare->depth = -1;
    EXPECT_EQ(Camera::Main(), main);
    EXPECT_EQ(Camera::AllCameras(), (std::vector<Camera*>{spare, main, overlay}));

    main->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), spare);
    EXPECT_EQ(Camera::AllCameras(), (std::vector<Camera*>{spare, overlay}));
    main->SetEnabled(true);
    EXPECT_EQ(Camera::Main(), main) << "back in its place, ahead of the later camera";

    // The component is not switched off and on here, so a tag remembered from the time of enabling
    // would still return main.
    main->GetEntity().tag = "Untagged";
    EXPECT_EQ(Camera::Main(), spare) << "the tag is read when asked, not when enabled";
    // The remaining two cameras are live but neither has the tag, so Main gives null while
    // AllCameras still lists both.
    world.DestroyImmediate(&spare->GetEntity());
    EXPECT_EQ(Camera::Main(), nullptr);
    EXPECT_EQ(Camera::AllCameras(), (std::vector<Camera*>{main, overlay}));
}

// The lamp is created first and stays live throughout, so taking the first light without looking
// at its type would fail at the first check. The other two keep their default type, which counts
// as directional.
TEST_F(Registries, TheSunIsTheFirstLiveDirectionalLight) {
    auto* lamp = Make<Light>("Lamp");
    lamp->type = LightType::Point;
    auto* sun = Make<Light>("Sun");
    auto* moon = Make<Light>("Moon");
    EXPECT_EQ(Light::Sun(), sun);
    sun->GetEntity().SetActive(false);
    EXPECT_EQ(Light::Sun(), moon);
    world.DestroyImmediate(moon);
    EXPECT_EQ(Light::Sun(), nullptr) << "a point light is no sun";
    sun->GetEntity().SetActive(true);
    EXPECT_EQ(Light::Sun(), sun);
}

// The template's renderer is never listed, although its prototype was made before the copy. Only
// the instance appears, at the end, because it was created last.
TEST_F(Registries, RenderersOfInactiveParentsAndPrototypesAreLeftOut) {
    Entity* parent = world.CreateEntity("Parent");
    Entity* child = world.CreateEntity("Child", &parent->GetTransform());
    auto* inChild = child->AddComponent<MeshRenderer>();
    auto* loose = Make<MeshRenderer>("Loose");
    Entity* prototype = world.Templates().Define("RendererTemplate");
    prototype->AddComponent<MeshRenderer>();
    EXPECT_EQ(ActiveComponents<MeshRenderer>::All(world),
              (std::vector<MeshRenderer*>{inChild, loose}));

    // The child's own active flag is not touched; its renderer must drop out because of its
    // parent, and later return to its place ahead of the loose one.
    parent->SetActive(false);
    EXPECT_EQ(ActiveComponents<MeshRenderer>::All(world), (std::vector<MeshRenderer*>{loose}));
    parent->SetActive(true);
    Entity* copy = world.InstantiateTemplate("RendererTemplate");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(ActiveComponents<MeshRenderer>::All(world),
              (std::vector<MeshRenderer*>{inChild, loose, copy->GetComponent<MeshRenderer>()}));
}

TEST_F(Registries, ComponentsSwitchedOffWhileAPassRunsAreNotVisitedAfterwards) {
    auto* a = Make<MeshRenderer>("A");
    auto* b = Make<MeshRenderer>("B");
    auto* c = Make<MeshRenderer>("C");
    std::vector<MeshRenderer*> seen;
    // The first visit disables b and destroys c, both still ahead in the pass. The loop therefore
    // has to check each entry just before calling back, and must not touch c through an old
    // pointer, since that component is already gone.
    ActiveComponents<MeshRenderer>::ForEach(world, [&](MeshRenderer& r) {
        seen.push_back(&r);
        if (&r == a) {
            b->SetEnabled(false);
            world.DestroyImmediate(&c->GetEntity());
        }
    });
    EXPECT_EQ(seen, (std::vector<MeshRenderer*>{a}));
    EXPECT_EQ(ActiveComponents<MeshRenderer>::All(world), (std::vector<MeshRenderer*>{a}));
}

// A listener created in `other` must not be picked up while the fixture's world is current. The
// scope makes `other` current only until the closing brace, and destroying its listener after that
// must not disturb this world's answer.
TEST_F(Registries, EachWorldKeepsItsOwn) {
    World other;
    auto* here = Make<AudioListener>("Here");
    auto* there = other.CreateEntity("There")->AddComponent<AudioListener>();
    EXPECT_EQ(AudioListener::Active(), here);
    {
        World::Scope scope(other);
        EXPECT_EQ(AudioListener::Active(), there);
    }
    other.DestroyImmediate(there);
    EXPECT_EQ(AudioListener::Active(), here);
}

class CanvasRegistry : public uitest::UiTest {};

TEST_F(CanvasRegistry, ADisabledOrDestroyedCanvasIsNeitherHitNorDrawn) {
    MakeButton("Button", {10, 10}, {100, 40});
    // Only the first hit counts, so a graphic in front of the button would make this false as
    // well.
    auto hit = [&] {
        std::vector<Graphic*> hits = Ui().RaycastAll({30, 30});
        return !hits.empty() && hits.front()->GetEntity().name == "Button";
    };
    // The mesh is new on every call, so its indices come from this one build and nothing is left
    // over from an earlier one.
    auto drawn = [&] {
        UiMesh mesh;
        Ui().BuildScreenMesh(mesh);
        return !mesh.Indices().empty();
    };
    // One step first, then both checks must hold; the false results further down would mean
    // nothing if the button had never been hit or drawn.
    Step();
    ASSERT_TRUE(hit());
    ASSERT_TRUE(drawn());

    auto* c = canvas->GetComponent<Canvas>();
    // No step follows the switch in either direction, so hit testing and drawing have to look at
    // the live canvases when called.
    c->SetEnabled(false);
    EXPECT_FALSE(hit());
    EXPECT_FALSE(drawn());
    c->SetEnabled(true);
    EXPECT_TRUE(hit());

    world.Destroy(canvas);
    EXPECT_FALSE(hit()) << "not even before the end of the frame";
    EXPECT_FALSE(drawn());
    Step();
    EXPECT_FALSE(hit());
}

}  // namespace
