// Animation assets: loaded by name from the content folder once and shared, refused with a
// reason when malformed, unsafe names never reach the file system.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "AnimFixture.h"

using namespace engine;

namespace {

// Parses a controller without a World or any files. As in the clip tests, null means failure and
// error holds the reason.
std::shared_ptr<AnimatorController> ParseController(const std::string& json, std::string& error) {
    JsonDocument doc;
    if (!Json::Parse(json, doc, &error)) return nullptr;
    // Stands in for the library's clip lookup and knows the single name "Shared". For other names
    // it returns null, which the controller has to report as a missing clip.
    auto clips = [](const std::string& name) -> std::shared_ptr<const AnimationClip> {
        if (name != "Shared") return nullptr;
        auto clip = std::make_shared<AnimationClip>();
        clip->name = name;
        return clip;
    };
    return AnimatorController::FromJson(doc, "Test", clips, error);
}

// Gives each test a content folder of its own under the system's temp directory, laid out as the
// library expects: anim/controllers and anim/clips. Tests write their files there and then create
// a World that points at it.
class Library : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("tr-anim-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // An ofstream does not create folders, so both have to exist before Write is used.
        std::filesystem::create_directories(dir / "anim" / "controllers");
        std::filesystem::create_directories(dir / "anim" / "clips");
        // The echo setting is static and would outlast the test, so TearDown turns it back on. The
        // tests read messages through world.Logs() instead.
        Log::SetEcho(false);
    }
    void TearDown() override {
        Log::SetEcho(true);
        std::filesystem::remove_all(dir);
    }
    // The stream is a temporary, closed at the end of the statement, so the text is complete on
    // disk before a World reads it. The path is relative to the content folder.
    void Write(const std::string& relative, const std::string& text) {
        std::ofstream(dir / relative) << text;
    }
    std::filesystem::path dir;
};

}  // namespace

TEST_F(Library, LoadsControllersAndClipsByNameOnceAndSharesThem) {
    Write("anim/clips/Open.json",
          R"({"length": 0.5, "events": [{"time": 0.5, "function": "Shot"}]})");
    Write("anim/controllers/Door.json", R"({"layers": [{"name": "Base", "states": [
        {"name": "Shut"}, {"name": "Open", "clip": "Open"}]}]})");
    World world(WorldOptions{.contentDir = dir.string()});
    world.MakeCurrent();
    ASSERT_TRUE(world.Templates().AddFromJson("Door", R"({"name": "Door", "components": [
        {"type": "Animator", "controller": "Door"}, {"type": "EventRecorder"}]})"));
    Entity* door = world.InstantiateTemplate("Door");
    Entity* other = world.InstantiateTemplate("Door");
    auto* animator = door->GetComponent<Animator>();
    ASSERT_NE(animator->Controller(), nullptr);
    // Compares addresses: both doors have to point at one controller object, not at equal copies.
    EXPECT_EQ(animator->Controller(), other->GetComponent<Animator>()->Controller());
    AnimationLibrary& library = world.System<AnimationSystem>()->Library();
    EXPECT_EQ(library.Controller("Door").get(), animator->Controller());
    // The clip is shared too. The state named Open, second in the list, holds the same object that
    // the library hands out for that name.
    EXPECT_EQ(library.Clip("Open"), animator->Controller()->layers[0].states[1].clip);
    animator->Play("Open");
    // 40 frames are 0.625 s, past the event at the clip's end at 0.5 s. The clip does not loop, so
    // a single call is recorded.
    world.RunFrames(40);
    EXPECT_EQ(door->GetComponent<animtest::EventRecorder>()->calls,
              (std::vector<std::string>{"Shot"}));
}

TEST_F(Library, AMissingOrMalformedAssetIsReportedOnceWithItsFile) {
    Write("anim/controllers/Broken.json", R"({"layers": [{"name": "Base", "states": []}]})");
    Write("anim/controllers/Garbled.json", R"({"layers": [)");
    // This controller is well formed. It fails because its state names a clip that has no file.
    Write("anim/controllers/NoClip.json",
          R"({"layers": [{"name": "Base", "states": [{"name": "A", "clip": "Gone"}]}]})");
    World world(WorldOptions{.contentDir = dir.string()});
    world.MakeCurrent();
    AnimationLibrary& library = world.System<AnimationSystem>()->Library();
    // The second round asks for the same names again. Each still gives null, but the counts below
    // stay at 1, so a failed load has to be remembered and not tried and logged anew.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(library.Controller("Nope"), nullptr);
        EXPECT_EQ(library.Controller("Broken"), nullptr);
        EXPECT_EQ(library.Controller("Garbled"), nullptr);
        EXPECT_EQ(library.Controller("NoClip"), nullptr);
    }
    EXPECT_EQ(world.Logs().Count("Nope.json: cannot be read"), 1);
    EXPECT_EQ(world.Logs().Count("Broken.json: controller \"Broken\" layer 0 (\"Base\"): needs "
                                 "at least one state"),
              1);
    EXPECT_EQ(world.Logs().Count("Garbled.json:"), 1);
    // NoClip leaves two messages: one for the clip file that could not be read and one from the
    // controller whose state needs it.
    EXPECT_EQ(world.Logs().Count("Gone.json: cannot be read"), 1);
    EXPECT_EQ(world.Logs().Count("no clip \"Gone\""), 1);
}

TEST_F(Library, NamesThatCouldLeaveTheContentFolderAreRefused) {
    // A valid clip, placed where "../../secret" would lead from anim/clips. If the name were
    // followed, a clip would load, so null here shows that the name itself was refused.
    Write("secret.json", R"({"length": 1})");
    World world(WorldOptions{.contentDir = dir.string()});
    world.MakeCurrent();
    AnimationLibrary& library = world.System<AnimationSystem>()->Library();
    // Covers a climb out of the folder, an absolute path, a plain subfolder, an empty name and a
    // backslash path.
    for (const char* name : {"../../secret", "/etc/passwd", "a/b", "", "..\\x"})
        EXPECT_EQ(library.Clip(name), nullptr) << name;
    EXPECT_EQ(world.Logs().Count("is not a valid name"), 5);
    // A failed read would log this text. Its absence shows that the names were turned down before
    // a file was tried.
    EXPECT_FALSE(world.Logs().Contains("cannot be read"));
}

TEST_F(Library, AssetsAddedFromTextReplaceOnesOfTheSameName) {
    World world(WorldOptions{.contentDir = dir.string()});
    world.MakeCurrent();
    AnimationLibrary& library = world.System<AnimationSystem>()->Library();
    ASSERT_TRUE(library.AddClipFromJson("Blink", R"({"length": 1})"));
    ASSERT_TRUE(library.AddClipFromJson("Blink", R"({"length": 2})"));
    EXPECT_FLOAT_EQ(library.Clip("Blink")->length, 2.0f);
    std::string error;
    // The two literals join into one text with a trailing comma and a stray x, which is not valid
    // JSON. The error text is returned through the optional last argument.
    EXPECT_FALSE(library.AddClipFromJson("Blink",
                                         R"({"length": 2,})"
                                         "x",
                                         &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FLOAT_EQ(library.Clip("Blink")->length, 2.0f);  // a refused one changes nothing
}

// Goes through the rules a controller has to meet: its layers and states, its parameters, its
// transitions and their conditions, and the clips written inside it.
TEST(ControllerAsset, RefusesMalformedMachinesWithAReason) {
    struct Case {
        const char* json;
        const char* reason;
    };
    // The expected text is a part of the message, enough to tell which rule was hit. The entry
    // with "layer" also lacks "layers", and the message expected there is the one about the
    // unknown key. References are checked while parsing, so a state, parameter or clip that does
    // not exist fails here and not during play. A condition's mode has to suit its parameter's
    // type: "if" is refused for a float and "greater" for a trigger.
    const Case cases[] = {
        {R"({"layers": []})", "needs at least one layer"},
        {R"({"layer": []})", "unknown key \"layer\""},
        {R"({"layers": [{"states": [{"name": "A"}]}]})", "\"name\" is missing"},
        {R"({"layers": [{"name": "L", "states": [{"name": "A"}]}, {"name": "L", "states": [{"name": "A"}]}]})",
         "layer \"L\" is declared twice"},
        {R"({"layers": [{"name": "L", "states": [{"name": "A"}, {"name": "A"}]}]})",
         "state \"A\" is declared twice"},
        {R"({"layers": [{"name": "L", "defaultState": "C", "states": [{"name": "A"}]}]})",
         "no state \"C\" for the default state"},
        {R"({"layers": [{"name": "L", "states": [{"name": "A", "clip": "Nope"}]}]})",
         "no clip \"Nope\""},
        {R"({"parameters": [{"name": "P", "type": "float"}, {"name": "P", "type": "bool"}],
             "layers": [{"name": "L", "states": [{"name": "A"}]}]})",
         "\"P\" is declared twice"},
        {R"({"parameters": [{"name": "P", "type": "double"}], "layers": [{"name": "L", "states": [{"name": "A"}]}]})",
         "type \"double\" is not float, int, bool or trigger"},
        {R"({"parameters": [{"name": "P", "type": "trigger", "default": true}],
             "layers": [{"name": "L", "states": [{"name": "A"}]}]})",
         "a trigger has no default"},
        {R"({"parameters": [{"name": "P", "type": "int", "default": 0.5}],
             "layers": [{"name": "L", "states": [{"name": "A"}]}]})",
         "\"default\" should be an integer"},
        {R"({"parameters": [{"name": "P", "type": "bool"}], "layers": [{"name": "L", "states": [
             {"name": "A", "speedParameter": "P"}]}]})",
         "no float parameter \"P\""},
        {R"({"layers": [{"name": "L", "states": [{"name": "A", "transitions": [{"to": "C", "exitTime": 1}]}]}]})",
         "no state \"C\""},
        {R"({"layers": [{"name": "L", "states": [{"name": "A", "transitions": [{"to": "A"}]}]}]})",
         "needs an exit time or a condition"},
        {R"({"layers": [{"name": "L", "states": [{"name": "A", "transitions": [
             {"to": "A", "exitTime": 1, "canTransitionToSelf": true}]}]}]})",
         "is for any-state transitions"},
        {R"({"layers": [{"name": "L", "states": [{"name": "A", "transitions": [
             {"to": "A", "exitTime": 1, "duration": -1}]}]}]})",
         "the duration is negative"},
        {R"({"layers": [{"name": "L", "states": [{"name": "A", "transitions": [
             {"to": "A", "exitTime": 1, "offset": 2}]}]}]})",
         "the offset is outside 0 to 1"},
        {R"({"layers": [{"name": "L", "states": [{"name": "A"}], "anyState": [
             {"to": "A", "conditions": [{"parameter": "Q", "mode": "if"}]}]}]})",
         "no parameter \"Q\""},
        {R"({"parameters": [{"name": "P", "type": "float"}], "layers": [{"name": "L", "states": [{"name": "A"}],
             "anyState": [{"to": "A", "conditions": [{"parameter": "P", "mode": "if"}]}]}]})",
         "mode \"if\" does not apply to float parameter \"P\""},
        {R"({"parameters": [{"name": "P", "type": "trigger"}], "layers": [{"name": "L", "states": [{"name": "A"}],
             "anyState": [{"to": "A", "conditions": [{"parameter": "P", "mode": "greater", "threshold": 1}]}]}]})",
         "mode \"greater\" does not apply to trigger parameter \"P\""},
        {R"({"parameters": [{"name": "P", "type": "int"}], "layers": [{"name": "L", "states": [{"name": "A"}],
             "anyState": [{"to": "A", "conditions": [{"parameter": "P", "mode": "equals"}]}]}]})",
         "\"threshold\" is missing"},
        {R"({"parameters": [{"name": "P", "type": "int"}], "layers": [{"name": "L", "states": [{"name": "A"}],
             "anyState": [{"to": "A", "conditions": [{"parameter": "P", "mode": "above", "threshold": 1}]}]}]})",
         "unknown mode \"above\""},
        {R"({"clips": {"Bad": {"length": 0}}, "layers": [{"name": "L", "states": [{"name": "A"}]}]})",
         "clip \"Bad\": length should be above 0"},
    };
    for (const Case& c : cases) {
        std::string error;
        // No controller is returned on failure, not even a partly built one.
        EXPECT_FALSE(ParseController(c.json, error)) << c.json;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.json << "\n -> " << error;
    }
}

TEST(ControllerAsset, FindsOwnClipsBeforeTheLibraryAndListsWhatTheCurvesAnimate) {
    std::string error;
    // Own and Other are written inside the controller, while Shared comes from the lookup in
    // ParseController. That lookup returns null for the first two, so they can only have been
    // found in the controller itself.
    auto c = ParseController(R"({"clips": {"Own": {"length": 0.5, "curves": [
        {"path": "Arm", "property": "rotation", "keys": [[0, 0, 0, 0]]},
        {"path": "Leg", "property": "rotation", "keys": [[0, 0, 0, 0]]}]},
        "Other": {"length": 1, "curves": [{"path": "Arm", "property": "rotation", "keys": [[0, 1, 0, 0]]},
                                          {"path": "Arm", "property": "position", "keys": [[0, 1, 0, 0]]}]}},
        "layers": [{"name": "L", "defaultState": "B", "states": [
            {"name": "A", "clip": "Own"}, {"name": "B", "clip": "Shared"}, {"name": "C", "clip": "Other"}]}]})",
                             error);
    ASSERT_TRUE(c) << error;
    const AnimatorLayer& layer = c->layers[0];
    // The default state is kept as an index into the layer's states: B is the second, so 1.
    EXPECT_EQ(layer.defaultState, 1);
    EXPECT_FLOAT_EQ(layer.states[0].clip->length, 0.5f);
    EXPECT_EQ(layer.states[1].clip->name, "Shared");
    // The full path is the layer's name, a dot and the state's name.
    EXPECT_EQ(layer.states[2].fullPath, "L.C");
    // The targets are the distinct pairs of path and property over the controller's clips: Arm
    // rotation is 0, Leg rotation 1 and Arm position 2.
    ASSERT_EQ(c->poseTargets.size(), 3u);  // Arm rotation is listed once
    // Each state lists, curve by curve, the index of the target it drives. Own's curves give 0 and
    // 1. Other's give 0, shared with Own, and 2.
    EXPECT_EQ(layer.states[0].curveTargets, (std::vector<int>{0, 1}));
    EXPECT_EQ(layer.states[2].curveTargets, (std::vector<int>{0, 2}));
}
