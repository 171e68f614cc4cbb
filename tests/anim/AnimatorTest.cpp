// The state machine: parameters and transitions, triggers, cross-fades, normalised time, the
// restart rule, "Layer.State" names, bad names, copies and the frame phase it runs in.
#include <gtest/gtest.h>

#include "AnimFixture.h"
#include "engine/core/Log.h"

using namespace engine;
using animtest::AnimWorld;

namespace {

// Idle and Run hang on ActionID around 0.5. At its starting value of 0, Run leaves for Idle over a
// 0.25 s fade, so a test that wants to stay in Run sets ActionID to 1 first. Idle to Run has no
// duration and switches at once. Jump starts from the any-state list, Wave from Idle alone, and
// both return to Idle when their clip ends.
constexpr const char* kLocomotion = R"({
  "parameters": [{"name": "ActionID", "type": "float"},
                 {"name": "RunDir", "type": "float", "default": 1},
                 {"name": "IsAttack", "type": "bool"},
                 {"name": "Pose", "type": "int", "default": 2},
                 {"name": "Jump", "type": "trigger"},
                 {"name": "Wave", "type": "trigger"},
                 {"name": "RunSpeed", "type": "float", "default": 1}],
  "clips": {"Idle": {"length": 1, "loop": true}, "Run": {"length": 0.5, "loop": true},
            "Jump": {"length": 0.5}, "Wave": {"length": 0.25}},
  "layers": [{"name": "Base", "defaultState": "Idle", "states": [
      {"name": "Idle", "clip": "Idle", "transitions": [
          {"to": "Run", "conditions": [{"parameter": "ActionID", "mode": "greater", "threshold": 0.5}]},
          {"to": "Wave", "conditions": [{"parameter": "Wave", "mode": "if"}]}]},
      {"name": "Run", "clip": "Run", "speedParameter": "RunSpeed", "transitions": [
          {"to": "Idle", "duration": 0.25,
           "conditions": [{"parameter": "ActionID", "mode": "less", "threshold": 0.5}]}]},
      {"name": "Jump", "clip": "Jump", "transitions": [{"to": "Idle", "exitTime": 1}]},
      {"name": "Wave", "clip": "Wave", "transitions": [{"to": "Idle", "exitTime": 1}]}],
    "anyState": [{"to": "Jump", "conditions": [{"parameter": "Jump", "mode": "if"}]}]}]
})";

// No parameters and no transitions, so a state changes only when a test plays one. Idle is on all
// three layers, while Run, Attack and GrenadeThrow are on one each, which shows the layer a bare
// name picks. No layer names a default state; each starts in its first, Idle.
constexpr const char* kBody = R"({
  "clips": {"Still": {"length": 1, "loop": true}},
  "layers": [
    {"name": "Base", "states": [{"name": "Idle", "clip": "Still"}, {"name": "Run", "clip": "Still"}]},
    {"name": "TopLayer", "states": [{"name": "Idle"}, {"name": "Attack", "clip": "Still"},
                                    {"name": "Reload"}]},
    {"name": "Extra", "states": [{"name": "Idle"}, {"name": "GrenadeThrow"}]}]
})";

// Gives each test a fresh world that already holds both controllers; a test adds only those that
// are special to it.
class Animators : public AnimWorld {
protected:
    void SetUp() override {
        // The base goes first: it makes the world current before anything is added to its library.
        AnimWorld::SetUp();
        AddController("Locomotion", kLocomotion);
        AddController("Body", kBody);
    }
};

}  // namespace

// Compares a transition without a duration, which is over in the frame that takes it, with one
// that fades.
TEST_F(Animators, ParametersDriveTransitions) {
    Animator* a = MakeAnimated("Locomotion");
    Frames(1);
    EXPECT_EQ(a->CurrentStateName(), "Idle");
    a->SetFloat("ActionID", 1);
    Frames(1);
    EXPECT_EQ(a->CurrentStateName(), "Run");
    EXPECT_FALSE(a->IsInTransition());
    a->SetFloat("ActionID", 0);
    // One frame takes the transition and starts the fade. From then on the current state is the
    // one being entered, and Run is reported as the fading one.
    Frames(1);
    // Run -> Idle fades over 0.25 s.
    EXPECT_EQ(a->CurrentStateName(), "Idle");
    // ASSERT, as the next line reads through the fading state's info and needs a fade under way.
    ASSERT_TRUE(a->IsInTransition());
    EXPECT_EQ(a->GetFadingStateInfo()->name, "Run");
    // 16 frames of 1/64 s make up the 0.25 s of the fade exactly.
    Frames(16);
    EXPECT_FALSE(a->IsInTransition());
    EXPECT_EQ(a->CurrentStateName(), "Idle");
    EXPECT_FLOAT_EQ(a->GetFloat("RunDir"), 1.0f);  // defaults come from the asset
    EXPECT_EQ(a->GetInteger("Pose"), 2);
}

// Builds a two-state controller for each row, sets the parameter and sees whether one frame moves
// it from Wait to Moved. The rows that set the threshold itself pin down the comparisons as
// strict: 0.5 is neither greater nor less than 0.5.
TEST_F(Animators, EachConditionModeComparesAsDocumented) {
    struct Case {
        const char* type;
        const char* mode;
        float threshold;
        std::function<void(Animator&)> set;
        bool moves;
    };
    const Case cases[] = {
        {"float", "greater", 0.5f, [](Animator& a) { a.SetFloat("P", 0.6f); }, true},
        {"float", "greater", 0.5f, [](Animator& a) { a.SetFloat("P", 0.5f); }, false},
        {"float", "less", 0.5f, [](Animator& a) { a.SetFloat("P", 0.4f); }, true},
        {"float", "less", 0.5f, [](Animator& a) { a.SetFloat("P", 0.5f); }, false},
        {"float", "equals", 2.0f, [](Animator& a) { a.SetFloat("P", 2.0f); }, true},
        {"float", "notEquals", 0.0f, [](Animator& a) { a.SetFloat("P", 0.0f); }, false},
        {"int", "greater", 2, [](Animator& a) { a.SetInteger("P", 3); }, true},
        {"int", "less", 2, [](Animator& a) { a.SetInteger("P", 2); }, false},
        {"int", "equals", 3, [](Animator& a) { a.SetInteger("P", 3); }, true},
        {"int", "equals", 3, [](Animator& a) { a.SetInteger("P", 4); }, false},
        {"int", "notEquals", 3, [](Animator& a) { a.SetInteger("P", 4); }, true},
        {"int", "notEquals", 0, [](Animator& a) { a.SetInteger("P", 0); }, false},
        {"bool", "if", 0, [](Animator& a) { a.SetBool("P", true); }, true},
        {"bool", "if", 0, [](Animator& a) { a.SetBool("P", false); }, false},
        {"bool", "ifNot", 0, [](Animator& a) { a.SetBool("P", false); }, true},
        {"bool", "ifNot", 0, [](Animator& a) { a.SetBool("P", true); }, false},
        {"trigger", "if", 0, [](Animator& a) { a.SetTrigger("P"); }, true},
        {"trigger", "if", 0, [](Animator&) {}, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each row adds its controller under a name of its own, so the rows do not share one in
        // the library.
        std::string name = "Modes" + std::to_string(n++);
        // The threshold goes into the JSON for bools and triggers too, as 0, so one text serves
        // all types.
        std::string threshold = Json::FormatDecimal(c.threshold);
        AddController(name, std::string(R"({"parameters": [{"name": "P", "type": ")") + c.type +
                                R"("}], "layers": [{"name": "L", "states": [
            {"name": "Wait", "transitions": [{"to": "Moved", "conditions": [
                {"parameter": "P", "mode": ")" +
                                c.mode + R"(", "threshold": )" + threshold +
                                R"(}]}]},
            {"name": "Moved"}]}]})");
        Animator* a = MakeAnimated(name);
        // For example, "less" than 0.5 with the value 0.5 must stay in Wait; had a frame run
        // first, the starting value 0 would already have moved it.
        c.set(*a);  // before the first frame, so defaults never decide
        Frames(1);
        EXPECT_EQ(a->CurrentStateName(), c.moves ? "Moved" : "Wait")
            << c.type << " " << c.mode << " " << c.threshold;
    }
}

// The trigger is taken by the any-state transition, which has no duration, so Jump is entered
// within one frame.
TEST_F(Animators, ATriggerStartsOneTransitionAndIsConsumed) {
    Animator* a = MakeAnimated("Locomotion");
    Frames(1);
    a->SetTrigger("Jump");
    a->SetTrigger("Jump");  // setting twice is still one jump
    // GetBool reads a trigger as well: true while it waits, false once a transition has used it.
    EXPECT_TRUE(a->GetBool("Jump"));
    Frames(1);
    EXPECT_EQ(a->CurrentStateName(), "Jump");
    EXPECT_FALSE(a->GetBool("Jump"));
    Frames(32);  // the jump clip (0.5 s) ends and leaves at exit time 1
    EXPECT_EQ(a->CurrentStateName(), "Idle");
    Frames(64);
    EXPECT_EQ(a->CurrentStateName(), "Idle");
}

// A trigger is not tied to the state it was set in: it waits through states that have no use for
// it.
TEST_F(Animators, ATriggerNoTransitionUsesStaysSetUntilOneDoesOrItIsReset) {
    Animator* a = MakeAnimated("Locomotion");
    Frames(1);
    a->SetTrigger("Jump");
    Frames(1);
    a->SetTrigger("Wave");  // only Idle leaves on Wave
    Frames(8);
    EXPECT_EQ(a->CurrentStateName(), "Jump");
    EXPECT_TRUE(a->GetBool("Wave"));
    // Jump has run 8/64 = 0.125 s and ends 24 frames into these 32. Idle then takes the waiting
    // Wave, whose 0.25 s clip lasts 16 frames, so Wave is still playing at the last one.
    Frames(32);
    EXPECT_EQ(a->CurrentStateName(), "Wave");
    EXPECT_FALSE(a->GetBool("Wave"));

    // More than the rest of Wave needs, so the second half starts from Idle with no trigger left.
    Frames(32);
    ASSERT_EQ(a->CurrentStateName(), "Idle");
    a->SetTrigger("Jump");
    Frames(1);
    a->SetTrigger("Wave");
    a->ResetTrigger("Wave");
    Frames(64);
    EXPECT_EQ(a->CurrentStateName(), "Idle");
}

// In a loop the exit time is a mark passed once per cycle, here at 0.5, 1.5 and so on, and the
// condition must hold when it is passed. Without a loop it is a lower bound. Both clips last 1 s,
// so normalised time equals seconds.
TEST_F(Animators, ALoopingStateLeavesAtItsExitTimeWithinALoop) {
    AddController("Blink", R"({"parameters": [{"name": "Go", "type": "bool"}],
      "clips": {"Loop": {"length": 1, "loop": true}, "Once": {"length": 1}},
      "layers": [{"name": "L", "states": [
        {"name": "Loop", "clip": "Loop",
         "transitions": [{"to": "Out", "exitTime": 0.5,
                          "conditions": [{"parameter": "Go", "mode": "if"}]}]},
        {"name": "Once", "clip": "Once",
         "transitions": [{"to": "Out", "exitTime": 0.5,
                          "conditions": [{"parameter": "Go", "mode": "if"}]}]},
        {"name": "Out"}]}]})");
    Animator* a = MakeAnimated("Blink");
    Frames(48);
    EXPECT_FLOAT_EQ(a->NormalizedTime(), 0.75f);
    a->SetBool("Go", true);  // too late for this loop's mark at 0.5
    // 48 + 47 = 95 frames reach 95/64, about 1.48, just short of the next mark.
    Frames(47);
    EXPECT_EQ(a->CurrentStateName(), "Loop");
    Frames(1);  // 1.5
    EXPECT_EQ(a->CurrentStateName(), "Out");

    // A state that does not loop may leave at any time past its exit time.
    a->SetBool("Go", false);
    // Go is cleared before this, or Once would leave at 0.5, on its 32nd frame, and not be there
    // for the check at 0.75.
    a->Play("Once");
    Frames(48);
    // Once stands at 48/64 = 0.75, past its exit time, and leaves on the next frame; Loop at the
    // same point had to wait until 1.5.
    a->SetBool("Go", true);
    Frames(1);
    EXPECT_EQ(a->CurrentStateName(), "Out");
}

// ActionID stays 0 throughout, so Run's own condition for going back to Idle holds from the start
// and only the running fade keeps it from being taken.
TEST_F(Animators, CrossFadeRunsOverItsDurationAndHoldsTransitionsBack) {
    Animator* a = MakeAnimated("Locomotion");
    Frames(1);
    a->CrossFade("Run", 0.25f);
    // CrossFade acts in the call itself: the new state is current before a frame has run, with the
    // fade at 0.
    EXPECT_EQ(a->CurrentStateName(), "Run");
    EXPECT_TRUE(a->IsInTransition());
    EXPECT_FLOAT_EQ(a->TransitionProgress(), 0.0f);
    // 8/64 = 0.125 s, half of the 0.25 s fade.
    Frames(8);
    EXPECT_FLOAT_EQ(a->TransitionProgress(), 0.5f);
    EXPECT_EQ(a->GetFadingStateInfo()->name, "Idle");
    // Run would leave at once for ActionID 0, but not while it fades in.
    Frames(7);
    EXPECT_TRUE(a->IsInTransition());
    EXPECT_EQ(a->CurrentStateName(), "Run");
    // The 16th frame completes the 0.25 s.
    Frames(1);
    // The fade ended this frame, so Run's own transition started in it.
    EXPECT_EQ(a->CurrentStateName(), "Idle");
    ASSERT_TRUE(a->IsInTransition());
    EXPECT_EQ(a->GetFadingStateInfo()->name, "Run");
    // The new fade starts at 0: none of this frame's time is counted towards it.
    EXPECT_FLOAT_EQ(a->TransitionProgress(), 0.0f);
}

// Normalised time is the time in the state divided by the clip's length, and it is not wrapped or
// capped at 1.
TEST_F(Animators, NormalizedTimeCountsLoopsAndGrowsPastTheEndOfAClipThatDoesNotLoop) {
    Animator* a = MakeAnimated("Locomotion");
    a->SetFloat("ActionID", 1);
    // The frame that takes the transition leaves Run at 0, so the 40 frames below give 0.625 / 0.5
    // = 1.25.
    Frames(1);
    ASSERT_EQ(a->CurrentStateName(), "Run");
    Frames(40);  // 0.625 s of a 0.5 s loop
    AnimatorStateInfo info = a->GetCurrentStateInfo();
    EXPECT_FLOAT_EQ(info.normalizedTime, 1.25f);
    EXPECT_FLOAT_EQ(info.length, 0.5f);
    EXPECT_TRUE(info.loop);

    // The last argument is in normalised time and takes effect at once, even though Run is already
    // playing.
    a->Play("Run", -1, 0.5f);
    EXPECT_FLOAT_EQ(a->NormalizedTime(), 0.5f);

    AddController("Hold", R"({"layers": [{"name": "L", "states": [{"name": "Pose",
        "clip": "Pose"}]}], "clips": {"Pose": {"length": 0.5}}})");
    Animator* b = MakeAnimated("Hold");
    // 48/64 = 0.75 s over a 0.5 s clip is 1.5.
    Frames(48);
    EXPECT_FLOAT_EQ(b->NormalizedTime(), 1.5f);
    EXPECT_FALSE(b->GetCurrentStateInfo().loop);
}

// The rate is the animator's own speed times the parameter that the state names as its
// speedParameter.
TEST_F(Animators, SpeedsMultiplyAndNeverRunBackwards) {
    Animator* a = MakeAnimated("Locomotion");
    a->SetFloat("ActionID", 1);  // Run stays
    a->speed = 2;
    a->SetFloat("RunSpeed", 0.5f);
    a->Play("Run");
    Frames(16);
    EXPECT_FLOAT_EQ(a->NormalizedTime(), 0.5f);  // 0.25 s x 2 x 0.5 over 0.5 s
    // 2 x -3 over 0.25 s would take the clip back by 1.5 s; it has to stand still instead, so the
    // same 0.5 is expected.
    a->SetFloat("RunSpeed", -3);
    Frames(16);
    EXPECT_FLOAT_EQ(a->NormalizedTime(), 0.5f);
}

// This is the rule that lets a game call Play every frame: without a time, asking for the current
// state changes nothing.
TEST_F(Animators, PlayOfTheStatePlayingLetsItRunOnUnlessGivenATime) {
    Animator* a = MakeAnimated("Locomotion");
    a->SetFloat("ActionID", 1);  // Run stays
    a->Play("Run");
    Frames(16);
    ASSERT_FLOAT_EQ(a->NormalizedTime(), 0.5f);
    a->Play("Run");
    EXPECT_FLOAT_EQ(a->NormalizedTime(), 0.5f);
    // A cross-fade into the state already playing is ignored as well, so no fade begins.
    a->CrossFade("Run", 0.25f);
    EXPECT_FALSE(a->IsInTransition());
    // 17 frames in all: 17/64 s over 0.5 s is 0.53125, which shows that neither call restarted the
    // clip.
    Frames(1);
    EXPECT_FLOAT_EQ(a->NormalizedTime(), 0.53125f);
    a->Play("Run", -1, 0);
    EXPECT_FLOAT_EQ(a->NormalizedTime(), 0.0f);

    // A fade into the state keeps going too; a time given starts it over at once.
    a->Play("Idle");
    // No frame may run between the Play of Idle and this call: with ActionID at 1 Idle would go to
    // Run by its own transition, which has no fade.
    a->CrossFade("Run", 0.25f);
    Frames(4);
    // 4 frames are a quarter of the fade, so it is still under way when Run is asked for again.
    a->Play("Run");
    EXPECT_TRUE(a->IsInTransition());
    a->Play("Run", -1, 0);
    EXPECT_FALSE(a->IsInTransition());
}

// A name with a layer picks that layer, a bare name the first layer that has it, and an index
// limits the search to one layer. No frame runs between the calls, so each Play shows at once.
TEST_F(Animators, StatesAreNamedByLayerAndStateOrByNameOnALayer) {
    Animator* a = MakeAnimated("Body");
    Frames(1);
    a->Play("TopLayer.Attack");
    EXPECT_EQ(a->CurrentStateName(1), "Attack");
    EXPECT_EQ(a->CurrentStateName(0), "Idle");
    AnimatorStateInfo info = a->GetCurrentStateInfo(1);
    EXPECT_EQ(info.fullPath, "TopLayer.Attack");
    EXPECT_TRUE(info.IsName("Attack"));
    EXPECT_TRUE(info.IsName("TopLayer.Attack"));
    EXPECT_FALSE(info.IsName("Base.Attack"));

    a->Play("Idle");  // the first layer that has it: Base, already there
    // TopLayer has an Idle too, but the search ended at Base, so Attack plays on.
    EXPECT_EQ(a->CurrentStateName(1), "Attack");
    a->Play("Idle", 1);
    EXPECT_EQ(a->CurrentStateName(1), "Idle");
    a->Play("GrenadeThrow");
    EXPECT_EQ(a->CurrentStateName(2), "GrenadeThrow");
    // -1 stands for no layer given, so Run is found on Base.
    a->Play("Run", -1);
    EXPECT_EQ(a->CurrentStateName(0), "Run");

    EXPECT_EQ(a->LayerCount(), 3);
    EXPECT_EQ(a->GetLayerIndex("TopLayer"), 1);
    EXPECT_EQ(a->GetLayerName(2), "Extra");
}

// Each row makes a bad call twice and expects one more warning, with states and parameters left as
// they were.
TEST_F(Animators, AnUnknownNameLogsOneLineAndChangesNothing) {
    struct Case {
        const char* what;
        std::function<void(Animator&)> call;
        const char* line;
    };
    // Names must match exactly: Attack exists, but not on Base, and a parameter of another type is
    // refused, not converted.
    const Case cases[] = {
        {"unknown state", [](Animator& a) { a.Play("Fly"); }, "no state \"Fly\""},
        {"cross-fade", [](Animator& a) { a.CrossFade("Fly", 0.2f); }, "no state \"Fly\""},
        {"state of another layer", [](Animator& a) { a.Play("Base.Attack"); },
         "no state \"Base.Attack\""},
        {"layer and index disagree", [](Animator& a) { a.Play("TopLayer.Attack", 0); },
         "is not on layer 0"},
        {"unknown layer", [](Animator& a) { a.Play("Attack", 7); }, "no layer 7"},
        {"unknown parameter", [](Animator& a) { a.SetFloat("Speed", 1); },
         "no parameter \"Speed\""},
        {"read of unknown parameter", [](Animator& a) { EXPECT_EQ(a.GetFloat("Speed"), 0); },
         "no parameter \"Speed\""},
        {"bool set as float", [](Animator& a) { a.SetFloat("IsAttack", 1); },
         "\"IsAttack\" is of type bool, not float"},
        {"float set as bool", [](Animator& a) { a.SetBool("ActionID", true); },
         "\"ActionID\" is of type float, not bool"},
        {"bool set as trigger", [](Animator& a) { a.SetTrigger("IsAttack"); },
         "\"IsAttack\" is of type bool, not trigger"},
        {"int set as float", [](Animator& a) { a.SetFloat("Pose", 1); },
         "\"Pose\" is of type int, not float"},
    };
    // Has no transitions, so if a state changes, the call under test changed it.
    AddController("Both", R"({"parameters": [{"name": "ActionID", "type": "float"},
        {"name": "IsAttack", "type": "bool"}, {"name": "Pose", "type": "int"}],
        "layers": [{"name": "Base", "states": [{"name": "Idle"}]},
                   {"name": "TopLayer", "states": [{"name": "Idle"}, {"name": "Attack"}]}]})");
    // Each row gets a new animator, so a warning already given to an earlier one does not silence
    // this row.
    for (const Case& c : cases) {
        Animator* a = MakeAnimated("Both");
        Frames(1);
        auto before = a->ParameterValues();
        // The log keeps the lines of earlier rows, so the check is on the increase. Counting after
        // the first frame leaves out whatever setting up has logged.
        int warnings = Warnings();
        c.call(*a);
        c.call(*a);
        EXPECT_EQ(Warnings(), warnings + 1) << c.what;
        EXPECT_TRUE(world.Logs().Contains(c.line)) << c.what;
        EXPECT_EQ(a->CurrentStateName(0), "Idle") << c.what;
        EXPECT_EQ(a->CurrentStateName(1), "Idle") << c.what;
        auto after = a->ParameterValues();
        ASSERT_EQ(after.size(), before.size());
        // All three value fields are compared, not just the one of the parameter's type, so a
        // write to the wrong field shows too.
        for (size_t i = 0; i < after.size(); ++i) {
            EXPECT_EQ(after[i].floatValue, before[i].floatValue) << c.what;
            EXPECT_EQ(after[i].intValue, before[i].intValue) << c.what;
            EXPECT_EQ(after[i].boolValue, before[i].boolValue) << c.what;
        }
    }
}

// The frames and both Play calls must pass without harm; the second Play adds no line, and the
// getters still answer, with 0 layers.
TEST_F(Animators, WithoutAControllerItWarnsOnceAndDoesNothing) {
    Animator* a = MakeAnimated("");
    Frames(2);
    a->Play("Run");
    a->Play("Run");
    EXPECT_EQ(world.Logs().Count("has no controller (Play ignored)"), 1);
    EXPECT_EQ(a->CurrentStateName(), "");
    EXPECT_EQ(a->LayerCount(), 0);
}

// Covers two ways to copy: instances of one template, and a copy of an entity whose animator is
// already running.
TEST_F(Animators, CopiesShareTheControllerAndRunTheirOwnState) {
    ASSERT_TRUE(world.Templates().AddFromJson("Walker", R"({"name": "Walker", "components": [
        {"type": "Animator", "controller": "Locomotion"}, {"type": "EventRecorder"}]})"));
    Entity* first = world.InstantiateTemplate("Walker");
    Entity* second = world.InstantiateTemplate("Walker");
    auto* a = first->GetComponent<Animator>();
    auto* b = second->GetComponent<Animator>();
    Frames(1);
    a->SetFloat("ActionID", 1);
    Frames(1);
    EXPECT_EQ(a->CurrentStateName(), "Run");
    EXPECT_EQ(b->CurrentStateName(), "Idle");
    EXPECT_FLOAT_EQ(b->GetFloat("ActionID"), 0.0f);
    // Without this the comparison below would also hold for two null controllers.
    EXPECT_NE(a->Controller(), nullptr);
    EXPECT_EQ(a->Controller(), b->Controller());

    // A copy of a running animator starts afresh.
    Entity* third = world.Instantiate(*first);
    auto* c = third->GetComponent<Animator>();
    EXPECT_EQ(c->Controller(), a->Controller());
    // The original is in Run with ActionID 1; neither its state nor its parameter value comes
    // along with the copy.
    EXPECT_EQ(c->CurrentStateName(), "Idle");
    EXPECT_FLOAT_EQ(c->GetFloat("ActionID"), 0.0f);
    // Had the 1 been carried over, the first of these frames would have moved the copy to Run.
    Frames(4);
    EXPECT_EQ(a->CurrentStateName(), "Run");
    EXPECT_EQ(c->CurrentStateName(), "Idle");
}

// Runs the same steps with keepStateOnDisable off and on. The flag covers parameters as well as
// the state.
TEST_F(Animators, DisablingStartsAfreshUnlessTheStateIsKept) {
    for (bool keep : {false, true}) {
        Animator* a = MakeAnimated("Locomotion");
        a->keepStateOnDisable = keep;
        a->SetFloat("ActionID", 1);
        Frames(2);
        ASSERT_EQ(a->CurrentStateName(), "Run");
        a->GetEntity().SetActive(false);
        Frames(2);
        // No frame follows before the checks, so the outcome is already settled when the entity is
        // active again. A frame would blur it, as ActionID at 1 moves Idle to Run.
        a->GetEntity().SetActive(true);
        EXPECT_EQ(a->CurrentStateName(), keep ? "Run" : "Idle") << keep;
        EXPECT_FLOAT_EQ(a->GetFloat("ActionID"), keep ? 1.0f : 0.0f) << keep;
    }
}

namespace {
// Reads its animator's time in the per-frame and the late callbacks.
class PhaseProbe : public Component {
    TR_COMPONENT(PhaseProbe, Component)
public:
    // One entry per frame each, so the same index in both is the same frame before and after the
    // animator has advanced.
    std::vector<float> inUpdate, inLate;
    bool playRunInUpdate = false;
    void Update() override {
        auto* a = GetComponent<Animator>();
        // Plays before reading, so the entry for such a frame is the time at which Run begins.
        if (playRunInUpdate) a->Play("Run");
        inUpdate.push_back(a->NormalizedTime());
    }
    void LateUpdate() override { inLate.push_back(GetComponent<Animator>()->NormalizedTime()); }
};
TR_REGISTER_COMPONENT(PhaseProbe)
}  // namespace

// The animator advances after Update and before LateUpdate, so what a component plays in Update is
// already moving when late callbacks look at it.
TEST_F(Animators, AdvancesBetweenThePerFrameAndTheLateCallbacks) {
    Animator* a = MakeAnimated("Body");
    auto* probe = a->GetEntity().AddComponent<PhaseProbe>();
    Frames(3);
    // Exact equality of floats works here: 1/64 is a power of two and the clip lasts 1 s, so no
    // step is rounded.
    EXPECT_EQ(probe->inUpdate, (std::vector<float>{0, 1 / 64.0f, 2 / 64.0f}));
    EXPECT_EQ(probe->inLate, (std::vector<float>{1 / 64.0f, 2 / 64.0f, 3 / 64.0f}));
    // A state played in a per-frame callback has advanced by the late callbacks.
    probe->playRunInUpdate = true;
    Frames(1);
    EXPECT_EQ(a->CurrentStateName(), "Run");
    // Idle had reached 3/64; Run began at 0 in this frame's Update and was advanced by one step
    // before LateUpdate.
    EXPECT_FLOAT_EQ(probe->inLate.back(), 1 / 64.0f);
}
