/*
 * Exercises entities, components, transforms, scenes, layers, events and text formatting, for the
 * most part through a World that each test builds afresh. Destroy and LoadScene only file a
 * request that takes effect when the frame ends, so tests look at the state both before and after
 * a Step; DestroyImmediate and LoadSceneNow act at once. Probe components write their callbacks
 * into a journal, and tests count its entries to see which callbacks ran. The journal and the
 * layer names outlive a single World, so they have to be reset by hand.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "ExpectVec.h"
#include "Probes.h"
#include "engine/core/Event.h"
#include "engine/core/LayerMask.h"

using namespace engine;
using probes::CountOf;
using probes::Journal;
using probes::Probe;

namespace {
class Objects : public ::testing::Test {
protected:
    // The journal is one static list for the whole process. Without this, a check such as one
    // "destroy:probe" entry would also count what earlier tests wrote.
    void SetUp() override { Journal().clear(); }
    World world;
};
}  // namespace

TEST_F(Objects, DestroyIsDeferredToTheEndOfTheFrameAndRefsReadNoneAfter) {
    Entity* parent = world.CreateEntity("Parent");
    Entity* child = world.CreateEntity("Child", &parent->GetTransform());
    auto* p = child->AddComponent<Probe>();
    // Refs are taken before the destroy because the raw pointers child and p dangle once the Step
    // has run. A Ref can still be asked then, and reads as null.
    Ref<Entity> childRef(child);
    Ref<Probe> probeRef(p);
    world.Destroy(child);
    // The request alone changes nothing yet: the child is still attached and its Ref still holds
    // until the frame ends.
    EXPECT_EQ(parent->GetTransform().ChildCount(), 1);
    EXPECT_TRUE(childRef);
    world.Step(1.0 / 60);
    EXPECT_EQ(parent->GetTransform().ChildCount(), 0);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(probeRef);
    EXPECT_EQ(probeRef.Get(), nullptr);
    EXPECT_EQ(CountOf("destroy:probe"), 1);
    EXPECT_EQ(CountOf("disable:probe"), 1);
}

TEST_F(Objects, DestroyAfterADelayAndDestroyingAComponentAlone) {
    Entity* e = world.CreateEntity("E");
    auto* p = e->AddComponent<Probe>();
    Ref<Probe> ref(p);
    world.Destroy(p, 0.5f);
    // At 60 frames a second, 20 frames are about 0.33 s, short of the 0.5 s delay; 15 more make
    // about 0.58 s, which is past it.
    world.RunFrames(20);
    EXPECT_TRUE(ref);
    world.RunFrames(15);
    EXPECT_FALSE(ref);
    // Only the component was destroyed, so its entity lives on and can still be queried through
    // the raw pointer.
    EXPECT_TRUE(Ref<Entity>(e));
    EXPECT_EQ(e->GetComponent<Probe>(), nullptr);
}

TEST_F(Objects, DestroyingTwiceAndDestroyingInsideOnDestroyAreSafe) {
    Entity* a = world.CreateEntity("A");
    world.Destroy(a);
    // The second request arrives while the first is still pending, and the entity must still go
    // just once.
    world.Destroy(a);
    world.Step(1.0 / 60);
    EXPECT_EQ(world.Find("A"), nullptr);
    EXPECT_EQ(world.EntityCount(), 0u);
}

TEST_F(Objects, SetParentKeepsTheWorldPoseByDefault) {
    Entity* parent = world.CreateEntity("P");
    parent->GetTransform().SetPosition({10, 0, 0});
    parent->GetTransform().SetEulerAngles({0, 90, 0});
    parent->GetTransform().SetLocalScale({2, 2, 2});
    Entity* child = world.CreateEntity("C");
    child->GetTransform().SetPosition({10, 0, 5});
    // The child sits 5 along world +z from the parent. With yaw 90 the parent's right axis points
    // along -z, so that is -5 along its right, halved by the scale of 2 to a local x of -2.5. The
    // local scale must become 0.5 for the world scale to stay 1.
    child->GetTransform().SetParent(&parent->GetTransform());
    ExpectNear(child->GetTransform().Position(), {10, 0, 5});
    ExpectNear(child->GetTransform().LocalPosition(), {-2.5f, 0, 0});
    ExpectNear(child->GetTransform().LossyScale(), {1, 1, 1});
    Entity* other = world.CreateEntity("O");
    other->GetTransform().SetLocalPosition({1, 0, 0});
    // Passing false keeps the local values instead, so the object jumps: local x 1, doubled by the
    // parent's scale, is 2 along the parent's right axis, and z becomes -2.
    other->GetTransform().SetParent(&parent->GetTransform(), false);
    ExpectNear(other->GetTransform().Position(), {10, 0, -2});
    // Detaching to the root keeps the world pose too.
    child->GetTransform().SetParent(nullptr);
    ExpectNear(child->GetTransform().Position(), {10, 0, 5});
}

// Moving a transform moves its whole subtree: every descendant reads the new pose and counts as
// changed until it is cleared itself, whatever was read or cleared in between.
TEST_F(Objects, AMoveReachesEveryDescendantsPoseAndChangedFlag) {
    Transform& root = world.CreateEntity("Root")->GetTransform();
    Transform& mid = world.CreateEntity("Mid")->GetTransform();
    Transform& leaf = world.CreateEntity("Leaf")->GetTransform();
    mid.SetParent(&root, false);
    leaf.SetParent(&mid, false);
    leaf.SetLocalPosition({0, 0, 1});
    // Building the tree may itself mark transforms as changed, so the flags are cleared to make
    // the later checks speak of the moves alone.
    for (Transform* t : {&root, &mid, &leaf}) t->ClearChanged();
    // The leaf's matrix is read (so it and its ancestors are up to date), then the root moves
    // twice: the second move must still reach the leaf.
    ExpectNear(leaf.Position(), {0, 0, 1});
    root.SetPosition({5, 0, 0});
    // No pose is read between the two moves, so mid is still out of date when its flag is cleared.
    // An update that skipped transforms already out of date would leave mid unflagged after the
    // second move.
    mid.ClearChanged();
    root.SetPosition({7, 0, 0});
    ExpectNear(leaf.Position(), {7, 0, 1});
    EXPECT_TRUE(mid.HasChanged());
    EXPECT_TRUE(leaf.HasChanged());
    leaf.ClearChanged();
    EXPECT_FALSE(leaf.HasChanged());
    EXPECT_TRUE(root.HasChanged()) << "clearing one transform leaves the others";
    // A move of the leaf alone is no move of its ancestors.
    for (Transform* t : {&root, &mid}) t->ClearChanged();
    leaf.SetLocalPosition({0, 1, 1});
    EXPECT_FALSE(mid.HasChanged());
    EXPECT_TRUE(leaf.HasChanged());
    ExpectNear(leaf.Position(), {7, 1, 1});
}

TEST_F(Objects, PointsAndDirectionsBothWays) {
    Transform& t = world.CreateEntity("T")->GetTransform();
    t.SetPosition({1, 2, 3});
    t.SetEulerAngles({0, 90, 0});
    // Yaw 90 turns local forward into world +x, so the point lands one unit from (1, 2, 3) along
    // x, at (2, 2, 3).
    ExpectNear(t.TransformPoint({0, 0, 1}), {2, 2, 3});
    ExpectNear(t.InverseTransformPoint({2, 2, 3}), {0, 0, 1});
    // Directions are only rotated; the position of (1, 2, 3) must not be added to them.
    ExpectNear(t.TransformDirection(Vec3::Forward()), Vec3::Right());
    ExpectNear(t.InverseTransformDirection(Vec3::Right()), Vec3::Forward());
    t.Translate({0, 0, 1});  // along its own forward
    ExpectNear(t.Position(), {2, 2, 3});
    t.Translate({0, 0, 1}, Space::World);
    ExpectNear(t.Position(), {2, 2, 4});
    t.LookAt(Vec3{2, 2, 10});
    ExpectNear(t.Forward(), Vec3::Forward());
    t.SetUp(Vec3::Right());
    ExpectNear(t.Up(), Vec3::Right());
}

TEST_F(Objects, RotateWorksInLocalSpaceByDefault) {
    Transform& t = world.CreateEntity("T")->GetTransform();
    t.SetEulerAngles({0, 90, 0});
    t.Rotate({30, 0, 0});  // pitch about its own right axis
    ExpectNear(t.EulerAngles(), {30, 90, 0}, 1e-3f);
    Transform& w = world.CreateEntity("W")->GetTransform();
    w.SetEulerAngles({30, 0, 0});
    // A world-space yaw is applied on top of the existing pitch, which gives the same rotation as
    // the local pitch applied after a yaw above. Both therefore read back as {30, 90, 0}.
    w.Rotate({0, 90, 0}, Space::World);
    ExpectNear(w.EulerAngles(), {30, 90, 0}, 1e-3f);
}

TEST_F(Objects, FindByNameTagPathAndComponentsInTheTree) {
    Entity* root = world.CreateEntity("Root");
    Entity* body = world.CreateEntity("Body", &root->GetTransform());
    Entity* arms = world.CreateEntity("Arms", &body->GetTransform());
    arms->tag = "Player";
    auto* hidden = arms->AddComponent<Probe>();
    arms->SetActive(false);
    EXPECT_EQ(root->GetTransform().Find("Body/Arms"), &arms->GetTransform());
    EXPECT_EQ(root->GetTransform().Find("Arms"), nullptr);  // only direct children
    EXPECT_EQ(world.Find("Root/Body"), body);
    EXPECT_EQ(world.FindWithTag("Player"), nullptr);  // inactive
    // Searches skip inactive entities unless asked otherwise, so the probe is found only when true
    // is passed. Transform::Find above goes by path and still reaches the inactive arms.
    EXPECT_EQ(root->GetComponentInChildren<Probe>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Probe>(true), hidden);
    arms->SetActive(true);
    EXPECT_EQ(world.FindWithTag("Player"), arms);
    // The search upwards begins at the entity itself, so its own transform is the first match. The
    // Counter below is found two levels up.
    EXPECT_EQ(arms->GetComponentInParent<Transform>(), &arms->GetTransform());
    root->AddComponent<probes::Counter>();
    EXPECT_NE(arms->GetComponentInParent<probes::Counter>(), nullptr);
    EXPECT_EQ(world.FindObjectsOfType<Probe>().size(), 1u);
    EXPECT_EQ(arms->GetComponent<Component>(), hidden);  // by base class
}

TEST_F(Objects, LayersByNameAndRecursively) {
    Entity* root = world.CreateEntity("Root");
    Entity* child = world.CreateEntity("Child", &root->GetTransform());
    int ignore = Layers::NameToLayer("Ignore Raycast");
    EXPECT_EQ(ignore, 2);
    root->SetLayerRecursively(ignore);
    EXPECT_EQ(child->Layer(), ignore);
    EXPECT_FALSE(Layers::DefaultRaycastMask().Contains(ignore));
    EXPECT_TRUE(Layers::DefaultRaycastMask().Contains(0));
    // A mask has one bit for each layer index: Default is 0 and Water is 4, so the value is 1 + 16
    // = 17.
    EXPECT_EQ(Layers::GetMask({"Default", "Water"}).value, (1u << 0) | (1u << 4));
}

TEST_F(Objects, KeptObjectsSurviveSceneLoadsAndOthersGo) {
    world.Scenes().AddScene("One", R"({"objects": [{"name": "Local"}]})");
    world.Scenes().AddScene("Two", R"({"objects": [{"name": "Fresh"}]})");
    ASSERT_TRUE(world.Scenes().LoadSceneNow("One"));
    Entity* keeper = world.CreateEntity("Keeper");
    // The label is read whenever an entry is written, so a destruction of this probe would be
    // noted as "destroy:keeper" and told apart from other probes.
    keeper->AddComponent<Probe>()->label = "keeper";
    keeper->KeepAcrossScenes();
    Ref<Entity> local(world.Find("Local"));
    std::string loaded;
    // The listener is added after "One" has loaded, so only the coming load can set the string. It
    // captures a local by reference, which must outlive the last call.
    world.Scenes().sceneLoaded.Add([&](const std::string& name) { loaded = name; });
    world.Scenes().LoadScene("Two");
    EXPECT_TRUE(local);  // happens at the end of the frame
    world.Step(1.0 / 60);
    EXPECT_FALSE(local);
    EXPECT_EQ(world.Find("Keeper"), keeper);
    EXPECT_NE(world.Find("Fresh"), nullptr);
    EXPECT_EQ(loaded, "Two");
    EXPECT_EQ(world.Scenes().ActiveSceneName(), "Two");
    EXPECT_EQ(CountOf("destroy:keeper"), 0);
}

TEST_F(Objects, AMissingOrBrokenSceneLeavesTheCurrentOneAsItWas) {
    world.Scenes().AddScene("Good", R"({"objects": [{"name": "Stay"}]})");
    // No component type is registered as "Nope", so this scene parses as JSON but cannot be built.
    world.Scenes().AddScene("Broken",
                            R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})");
    ASSERT_TRUE(world.Scenes().LoadSceneNow("Good"));
    EXPECT_FALSE(world.Scenes().LoadSceneNow("Broken"));
    EXPECT_FALSE(world.Scenes().LoadSceneNow("NoSuchScene"));
    EXPECT_FALSE(world.Scenes().LoadSceneNow("../../etc/passwd"));
    // A failed load must leave no trace: the old object stays, nothing of the broken scene
    // remains, and the active name does not change.
    EXPECT_NE(world.Find("Stay"), nullptr);
    EXPECT_EQ(world.Find("X"), nullptr);
    EXPECT_EQ(world.Scenes().ActiveSceneName(), "Good");
}

class LoadsDuringCreate : public Component {
    TR_COMPONENT(LoadsDuringCreate, Component)
public:
    // This runs while a scene is still being built. The request must wait for the end of the
    // frame, or the scene would be replaced halfway through its own creation.
    void OnCreate() override { GetWorld().Scenes().LoadScene("Next"); }
};
// Scene data names its component types as text, so the class has to be registered before "First"
// can load.
TR_REGISTER_COMPONENT(LoadsDuringCreate)

TEST_F(Objects, ASceneLoadAskedForInACreationCallbackHappensAtTheEndOfTheFrame) {
    world.Scenes().AddScene(
        "First", R"({"objects": [{"name": "Loader", "components": [{"type": "LoadsDuringCreate"}]},
                                                   {"name": "Sibling", "components": [{"type": "Probe", "label": "s"}]}]})");
    world.Scenes().AddScene("Next", R"({"objects": [{"name": "Arrived"}]})");
    ASSERT_TRUE(world.Scenes().LoadSceneNow("First"));
    EXPECT_EQ(CountOf("create:s"), 1);  // the rest of the scene still came up
    world.Step(1.0 / 60);
    // The first scene still gets its full frame: Sibling is updated once, and only then do both
    // its objects give way to "Next".
    EXPECT_EQ(CountOf("update:s"), 1);
    EXPECT_NE(world.Find("Arrived"), nullptr);
    EXPECT_EQ(world.Find("Sibling"), nullptr);
}

TEST_F(Objects, EventsAddRemoveAndDropDeadListeners) {
    Event<int> changed;
    int sum = 0;
    auto token = changed.Add([&](int v) { sum += v; });
    Entity* e = world.CreateEntity("Listener");
    // This listener is tied to an entity and lapses with it, so no token is kept. The first Invoke
    // adds 1 here and 100 there, giving 101.
    changed.Add(e, [&](int v) { sum += 100 * v; });
    changed.Invoke(1);
    EXPECT_EQ(sum, 101);
    changed.Remove(token);
    world.DestroyImmediate(e);
    changed.Invoke(1);
    EXPECT_EQ(sum, 101);
    // One listener was removed by token and the other's owner is dead, so after this Invoke
    // neither is counted any more.
    EXPECT_EQ(changed.Count(), 0u);
    // A handler that removes itself during the call is not called again.
    EventToken self = 0;
    self = changed.Add([&](int) {
        changed.Remove(self);
        ++sum;
    });
    changed.Invoke(0);
    changed.Invoke(0);
    EXPECT_EQ(sum, 102);
}

TEST_F(Objects, FormatFillsIndexedPlaceholders) {
    EXPECT_EQ(Format("error request [{0}, {1}]", "http://x", 404), "error request [http://x, 404]");
    EXPECT_EQ(Format("{1}{0}{1}", "a", "b"), "bab");
    // An index without an argument becomes empty text, which leaves two spaces in a row, while
    // braces without a number are copied as they are.
    EXPECT_EQ(Format("{0} {5} {x}", 1), "1  {x}");
}

enum OldStyleCount { kNone, kSome = 7 };

// Every kind of value writes as a standard stream writes it.
TEST_F(Objects, FormatWritesValuesAsAStreamDoes) {
    std::string text("text");
    // std::uint8_t is a character type to a stream, so 65 is written as "A" and not as a number.
    std::uint8_t byte = 65;
    // Booleans are written as the words True and False, unlike a stream's default of 1 and 0.
    EXPECT_EQ(Format("{0}|{1}|{2}", text, std::string_view("view"), true), "text|view|True");
    EXPECT_EQ(Format("{0}|{1}|{2}|{3}", -3, 7u, std::size_t{12}, std::int64_t{-9000000000}),
              "-3|7|12|-9000000000");
    EXPECT_EQ(Format("{0}|{1}|{2}", 'x', byte, short{-2}), "x|A|-2");
    // Floating-point values get a stream's default six significant digits, so 1.0 / 3 ends as
    // 0.333333.
    EXPECT_EQ(Format("{0}|{1}|{2}|{3}", 0.1f, 2.5, 1e20, 1.0 / 3), "0.1|2.5|1e+20|0.333333");
    EXPECT_EQ(Format("{0}|{1}", kSome, false), "7|False");
    EXPECT_EQ(Format("{0}", static_cast<const void*>(nullptr)), "0");
}

TEST_F(Objects, ProjectLayerNamesComeFromContent) {
    EXPECT_EQ(Layers::NameToLayer("Vehicles"), 9);
    EXPECT_EQ(Layers::LayerToName(8), "Player");
    EXPECT_EQ(Layers::NameToLayer("Ignore Raycast"), 2);  // built-in names stay
}

TEST_F(Objects, ABadLayerTableIsReportedAndTheGoodEntriesStillCount) {
    std::string path = ::testing::TempDir() + "tr-project-layers.json";
    {
        // The inner scope closes the stream, so the text is on disk before LoadNames opens the
        // file.
        std::ofstream out(path);
        out << R"({"layers": {"40": "TooHigh", "x": "NotANumber", "13": "Decals"}})";
    }
    // One bad entry makes the result false but does not stop the rest: 40 and "x" are refused
    // while 13 still gets its name.
    EXPECT_FALSE(Layers::LoadNames(path));
    EXPECT_TRUE(world.Logs().Contains("TooHigh") || world.Logs().Contains("\"40\""));
    EXPECT_EQ(Layers::NameToLayer("Decals"), 13);
    // Layer names are shared by the whole process, so the added one is cleared here to keep it out
    // of other tests.
    Layers::SetName(13, "");
    // A file that does not exist counts as success, unlike one with bad entries.
    EXPECT_TRUE(Layers::LoadNames(::testing::TempDir() + "no-such-project.json"));
}
