/*
 * Checks the order in which the engine calls components back, using probes that append entries
 * such as "update:p" to a shared journal. Tests build entities in code or from a scene, advance
 * the world by frames of 1/60 s, and compare positions or counts in the journal. Further tests
 * cover fixed steps, time scale, delayed calls and calling methods by name. Fixed steps last 0.02
 * s, longer than a frame, so some frames contain none.
 */
#include <gtest/gtest.h>

#include "Probes.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneManager.h"

using namespace engine;
using probes::CountOf;
using probes::IndexOf;
using probes::Journal;
using probes::Probe;

namespace {
class Lifecycle : public ::testing::Test {
protected:
    // The journal is shared by all tests in the program, so entries left by an earlier test would
    // spoil the counts and positions.
    void SetUp() override {
        Journal().clear();
        world.MakeCurrent();
    }
    // The label arrives after AddComponent returns. On an active entity the create and enable
    // entries therefore carry the default label "probe", and only later entries carry the given
    // one.
    Probe* AddProbe(Entity* e, const std::string& label) {
        auto* p = e->AddComponent<Probe>();
        p->label = label;
        return p;
    }
    World world;
};
}  // namespace

TEST_F(Lifecycle, SceneObjectsAreAllCreatedBeforeAnyStarts) {
    world.Scenes().AddScene("Two", R"({"objects": [
        {"name": "A", "components": [{"type": "Probe", "label": "A"}]},
        {"name": "B", "children": [{"name": "C", "components": [{"type": "Probe", "label": "C"}]}],
         "components": [{"type": "Probe", "label": "B"}]}]})");
    ASSERT_TRUE(world.Scenes().LoadSceneNow("Two"));
    // Loading alone creates and enables, parents before children, with each component enabled
    // right after its creation. No start entry appears until the first step.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"create:A", "enable:A", "create:B", "enable:B",
                                                   "create:C", "enable:C"}));
    world.Step(1.0 / 60);
    int lastCreate = IndexOf("enable:C");
    EXPECT_GT(IndexOf("start:A"), lastCreate);
    EXPECT_LT(IndexOf("start:C"), IndexOf("update:A"));  // every start before the first update
}

TEST_F(Lifecycle, SingleInstancesComeUpFirst) {
    // The early probe is listed second in the scene, so file order alone would make these checks
    // fail; its type has to move it forward in every phase.
    world.Scenes().AddScene("Order", R"({"objects": [
        {"name": "Plain", "components": [{"type": "Probe", "label": "plain"}]},
        {"name": "Early", "components": [{"type": "EarlyProbe", "label": "early"}]}]})");
    ASSERT_TRUE(world.Scenes().LoadSceneNow("Order"));
    world.Step(1.0 / 60);
    EXPECT_LT(IndexOf("create:early"), IndexOf("create:plain"));
    EXPECT_LT(IndexOf("start:early"), IndexOf("start:plain"));
    EXPECT_LT(IndexOf("update:early"), IndexOf("update:plain"));
}

TEST_F(Lifecycle, DisabledComponentStartsWhenFirstEnabled) {
    Entity* e = world.CreateEntity("E");
    Probe* p = AddProbe(e, "p");
    // Disabled before its first frame, so it has been created but not started. Starting is
    // postponed, not lost, and happens in the first frame after it is enabled.
    p->SetEnabled(false);
    world.RunFrames(3);
    EXPECT_EQ(CountOf("start:p"), 0);
    EXPECT_EQ(CountOf("update:p"), 0);
    p->SetEnabled(true);
    world.Step(1.0 / 60);
    EXPECT_EQ(CountOf("start:p"), 1);
    EXPECT_EQ(CountOf("update:p"), 1);
}

TEST_F(Lifecycle, InactiveObjectStartsWhenActivatedAndReactivationOnlyEnables) {
    Entity* e = world.CreateEntity("E");
    // Deactivated before the component is added, so even creation is held back. Activation then
    // runs create and enable at once, without waiting for a step, while start comes with the next
    // frame.
    e->SetActive(false);
    AddProbe(e, "p");
    world.RunFrames(2);
    EXPECT_EQ(CountOf("create:p"), 0);
    e->SetActive(true);
    EXPECT_EQ(CountOf("create:p"), 1);
    EXPECT_EQ(CountOf("enable:p"), 1);
    world.Step(1.0 / 60);
    EXPECT_EQ(CountOf("start:p"), 1);
    e->SetActive(false);
    EXPECT_EQ(CountOf("disable:p"), 1);
    // A second activation repeats enable alone; create and start happen once in a component's
    // life.
    e->SetActive(true);
    world.Step(1.0 / 60);
    EXPECT_EQ(CountOf("enable:p"), 2);
    EXPECT_EQ(CountOf("start:p"), 1);
    EXPECT_EQ(CountOf("create:p"), 1);
}

TEST_F(Lifecycle, DeactivatingAParentDisablesChildren) {
    Entity* parent = world.CreateEntity("Parent");
    Entity* child = world.CreateEntity("Child", &parent->GetTransform());
    AddProbe(child, "c");
    parent->SetActive(false);
    // The child's own flag stays true and only its effective state changes. The disable callback
    // fires inside SetActive, before any frame runs.
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_EQ(CountOf("disable:c"), 1);
    world.Step(1.0 / 60);
    EXPECT_EQ(CountOf("update:c"), 0);
}

TEST_F(Lifecycle, ComponentAddedAtRunTimeIsCreatedInsideTheAddAndStartsBeforeItsNextFrame) {
    Entity* e = world.CreateEntity("E");
    world.Step(1.0 / 60);
    AddProbe(e, "late");  // the label is set after the add: the callbacks ran inside it
    EXPECT_EQ(Journal(), (std::vector<std::string>{"create:probe", "enable:probe"}));
    world.Step(1.0 / 60);
    EXPECT_LT(IndexOf("start:late"), IndexOf("update:late"));
}

TEST_F(Lifecycle, FrameOrderWithinOneFrame) {
    Entity* e = world.CreateEntity("E");
    AddProbe(e, "p");
    world.RunFrames(3);  // the third frame of 1/60 s holds a fixed step
    // Drops the start-up entries. The next three frames span 0.05 s, so at least one of them holds
    // a 0.02 s step.
    Journal().clear();
    world.RunFrames(3);
    int fixed = IndexOf("fixed:p");
    ASSERT_GE(fixed, 0);
    // Within the frame holding the step: fixed, then update, then late.
    EXPECT_EQ(Journal()[fixed + 1], "update:p");
    EXPECT_EQ(Journal()[fixed + 2], "late:p");
}

// Marks in the journal where the engine's animation pass runs.
class AnimationMarker : public WorldSystem {
public:
    // Off by default, because an extra "animation" entry between update and late would break tests
    // that expect those two side by side.
    static inline bool recording = false;
    void OnAnimationUpdate(double) override {
        if (recording) Journal().push_back("animation");
    }
};
// Registered at namespace scope and so before any test runs, not just for the test below; the
// recording switch limits its effect.
RegisterWorldSystem<AnimationMarker> animationMarker(100);

TEST_F(Lifecycle, AnimationRunsBetweenPerFrameAndLateCallbacks) {
    AddProbe(world.CreateEntity("E"), "p");
    AnimationMarker::recording = true;
    world.Step(1.0 / 60);
    AnimationMarker::recording = false;
    EXPECT_LT(IndexOf("update:p"), IndexOf("animation"));
    EXPECT_LT(IndexOf("animation"), IndexOf("late:p"));
}

TEST_F(Lifecycle, OrderWithinAPhaseIsCreationOrderAndRepeats) {
    for (const char* label : {"one", "two", "three"}) AddProbe(world.CreateEntity(label), label);
    world.Step(1.0 / 60);
    Journal().clear();
    world.RunFrames(2);
    std::vector<std::string> updates;
    // rfind with position 0 can match only at the start, so this keeps the entries that begin with
    // "update:". Two frames must list the three probes in the same creation order.
    for (auto& entry : Journal())
        if (entry.rfind("update:", 0) == 0) updates.push_back(entry);
    EXPECT_EQ(updates, (std::vector<std::string>{"update:one", "update:two", "update:three",
                                                 "update:one", "update:two", "update:three"}));
}

// Counts frames and notes the frame time read inside each fixed step, which must be the step
// length, not the length of the surrounding frame.
class StepTimer : public Component {
    TR_COMPONENT(StepTimer, Component)
public:
    std::vector<float> fixedDeltas;
    int frames = 0;
    void FixedUpdate() override { fixedDeltas.push_back(Time::DeltaTime()); }
    void Update() override { ++frames; }
};
TR_REGISTER_COMPONENT(StepTimer)

TEST_F(Lifecycle, FixedStepsRunAtFiftyPerSecondAndReadTheStepAsFrameTime) {
    auto* timer = world.CreateEntity("T")->AddComponent<StepTimer>();
    world.RunFrames(1);  // starts it
    timer->fixedDeltas.clear();
    timer->frames = 0;
    world.RunFrames(60);
    EXPECT_EQ(timer->frames, 60);
    // Sixty frames make one second, so 50 steps of 0.02 s. One more or less is allowed, since time
    // left over from the first frame shifts where the steps fall.
    EXPECT_NEAR(static_cast<int>(timer->fixedDeltas.size()), 50, 1);
    for (float d : timer->fixedDeltas) EXPECT_FLOAT_EQ(d, 0.02f);
}

TEST_F(Lifecycle, ZeroTimeScaleStopsFixedStepsAndScaledTime) {
    auto* timer = world.CreateEntity("T")->AddComponent<StepTimer>();
    world.RunFrames(2);
    Time::SetTimeScale(0);
    size_t before = timer->fixedDeltas.size();
    // Taken after the scale becomes 0, so scaled time must stay exactly here through 30 frames
    // while real time moves on.
    float t = Time::TimeSinceStart();
    world.RunFrames(30);
    EXPECT_EQ(timer->fixedDeltas.size(), before);
    EXPECT_FLOAT_EQ(Time::TimeSinceStart(), t);
    EXPECT_GT(Time::RealTime(), t);
}

TEST_F(Lifecycle, TimedCallsByName) {
    Probe* p = AddProbe(world.CreateEntity("E"), "p");
    p->Invoke("Ping", 0.1f);
    world.RunFrames(5);  // 0.083 s
    EXPECT_EQ(p->pings, 0);
    // Seven frames make about 0.117 s, past the 0.1 s delay.
    world.RunFrames(2);
    EXPECT_EQ(p->pings, 1);
    p->InvokeRepeating("Ping", 0, 0.5f);
    world.RunFrames(61);
    EXPECT_EQ(p->pings, 4);  // at 0, 0.5 and 1.0 s
    EXPECT_TRUE(p->IsInvoking("Ping"));
    p->CancelInvoke("Ping");
    // Another second would have brought the calls at 1.5 and 2.0 s, so an unchanged count proves
    // the cancellation.
    world.RunFrames(60);
    EXPECT_EQ(p->pings, 4);
    // An unknown name is reported in the log and does not stop the caller.
    p->Invoke("NoSuchMethod", 0);
    EXPECT_TRUE(world.Logs().Contains("NoSuchMethod"));
}

TEST_F(Lifecycle, CallingAMethodByNameChecksItsArguments) {
    Probe* p = AddProbe(world.CreateEntity("E"), "p");
    std::string error;
    std::vector<Value> none;
    EXPECT_TRUE(p->CallMethod("Ping", none, &error));
    // Ping takes no arguments, so a call with one is refused with an error text. The final count
    // of 1 shows that neither refused call ran the method.
    std::vector<Value> one{Value(3)};
    EXPECT_FALSE(p->CallMethod("Ping", one, &error));
    EXPECT_NE(error.find("arguments"), std::string::npos);
    EXPECT_FALSE(p->CallMethod("Nope", none, &error));
    EXPECT_EQ(p->pings, 1);
}
