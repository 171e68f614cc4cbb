// Scenario scripts: every control read with its value in time order, and every kind of bad
// script refused with a line that says which event and why.
#include <gtest/gtest.h>

#include <string>

#include "character/GameInputController.h"
#include "sim/HeldControls.h"
#include "sim/ScenarioScript.h"

namespace {

using game::ScenarioScript;
using game::ScriptEvent;
using ScriptKind = game::ScriptEvent::Kind;

// Feeds script texts to ParseScenarioScript together with the number of clients in the run, and
// checks either the events it fills in or the error it writes. Good scripts are checked field by
// field, and bad ones by a piece of the message and by the script being left as it was. The button
// test goes further and looks up each handler name in the input controller's type information,
// because a script reaches those handlers by name.
TEST(ScenarioScript, ReadsEveryControlInTimeOrderKeepingTheFileOrderOfEqualTimes) {
    const char* text = R"([
        {"t": 2.0, "client": 1, "probe": true},
        {"t": 1.5, "client": 0, "joystick": [0.5, -1]},
        {"t": 0.5, "client": 2, "look": [-30, 12.5]},
        {"t": 1.5, "client": 0, "press": "Jump"},
        {"t": 1.5, "client": 1, "release": "Shoot"},
        {"t": 3, "client": 0, "key": "Space"},
        {"t": 3, "client": 0, "keyUp": "Escape"},
        {"t": 0, "client": 0, "press": "ToggleCameras"}
    ])";
    ScenarioScript script;
    std::string error;
    ASSERT_TRUE(game::ParseScenarioScript(text, 3, script, error)) << error;
    // The lines below index the list directly, so a wrong count has to end the test here.
    ASSERT_EQ(script.events.size(), 8u);
    const auto& e = script.events;
    // This event stands last in the text but has time 0, so finding it first shows that events are
    // sorted by time and not kept as written.
    EXPECT_EQ(e[0].kind, ScriptKind::Press);
    EXPECT_STREQ(e[0].button->pressHandler, "OnToggleCamerasBtnTap");
    EXPECT_EQ(e[1].kind, ScriptKind::Look);
    EXPECT_EQ(e[1].client, 2);
    EXPECT_EQ(e[1].value, (engine::Vec2{-30, 12.5f}));
    // Three events share time 1.5 and must stay in the order of the text: joystick, press,
    // release. A sort that is not stable could swap them, and a control would then change in
    // another order than the script says.
    EXPECT_EQ(e[2].kind, ScriptKind::Joystick);
    EXPECT_EQ(e[2].value, (engine::Vec2{0.5f, -1}));
    EXPECT_EQ(e[3].kind, ScriptKind::Press);
    EXPECT_STREQ(e[3].button->pressHandler, "OnJumpBtn");
    EXPECT_EQ(e[4].kind, ScriptKind::Release);
    // Handler names are C strings, so they are compared by content; comparing the pointers would
    // prove nothing about the text.
    EXPECT_STREQ(e[4].button->releaseHandler, "ShootBtnUp");
    EXPECT_EQ(e[4].client, 1);
    EXPECT_EQ(e[5].kind, ScriptKind::Probe);
    // First in the text, sixth here: five events have earlier times and only the two at time 3
    // follow.
    EXPECT_DOUBLE_EQ(e[5].t, 2.0);
    EXPECT_EQ(e[6].kind, ScriptKind::Key);
    EXPECT_EQ(e[6].key, engine::KeyCode::Space);
    EXPECT_EQ(e[7].kind, ScriptKind::KeyUp);
    EXPECT_EQ(e[7].key, engine::KeyCode::Escape);
}

TEST(ScenarioScript, ReadsAWeaponAndATeleportWithAndWithoutAHeading) {
    const char* text = R"([
        {"t": 1, "client": 0, "weapon": "shotgun"},
        {"t": 2, "client": 1, "teleport": [1.5, 2, -3], "yaw": 270},
        {"t": 3, "client": 0, "teleport": [4, 5, 6]}
    ])";
    ScenarioScript script;
    std::string error;
    ASSERT_TRUE(game::ParseScenarioScript(text, 2, script, error)) << error;
    ASSERT_EQ(script.events.size(), 3u);
    const auto& e = script.events;
    EXPECT_EQ(e[0].kind, ScriptKind::Weapon);
    EXPECT_EQ(e[0].weapon, "shotgun");
    EXPECT_EQ(e[1].kind, ScriptKind::Teleport);
    EXPECT_EQ(e[1].client, 1);
    EXPECT_EQ(e[1].position, (engine::Vec3{1.5f, 2, -3}));
    // Reading an empty optional is undefined, so its presence is asserted before the heading is
    // taken out.
    ASSERT_TRUE(e[1].yaw.has_value());
    EXPECT_FLOAT_EQ(*e[1].yaw, 270);
    EXPECT_EQ(e[2].position, (engine::Vec3{4, 5, 6}));
    EXPECT_FALSE(e[2].yaw.has_value()) << "without a heading it keeps its own";
}

TEST(ScenarioScript, ReadsTheInterfaceEvents) {
    const char* text = R"([
        {"t": 1, "client": 0, "click": "Continue"},
        {"t": 2, "client": 1, "tap": [640, 100.5]},
        {"t": 3, "client": 0, "touch": "down", "finger": 2, "at": [180, 550]},
        {"t": 3.5, "client": 0, "touch": "move", "finger": 2, "at": [180, 350]},
        {"t": 4, "client": 0, "touch": "up", "finger": 2, "at": [180, 350]},
        {"t": 5, "client": 0, "type": "gg"},
        {"t": 6, "client": 0, "screenshot": "/tmp/shot.png"}
    ])";
    ScenarioScript script;
    std::string error;
    ASSERT_TRUE(game::ParseScenarioScript(text, 2, script, error)) << error;
    ASSERT_EQ(script.events.size(), 7u);
    const auto& e = script.events;
    EXPECT_EQ(e[0].kind, ScriptKind::Click);
    EXPECT_EQ(e[0].text, "Continue");
    EXPECT_EQ(e[1].kind, ScriptKind::Tap);
    EXPECT_EQ(e[1].client, 1);
    // Tap and touch positions use the same value field as the joystick and the look drag, so its
    // meaning depends on the event's kind.
    EXPECT_EQ(e[1].value, (engine::Vec2{640, 100.5f}));
    EXPECT_EQ(e[2].kind, ScriptKind::Touch);
    EXPECT_EQ(e[2].finger, 2);
    EXPECT_EQ(e[2].phase, engine::TouchPhase::Began);
    EXPECT_EQ(e[2].value, (engine::Vec2{180, 550}));
    // The script's words "down", "move" and "up" become the engine's Began, Moved and Ended.
    EXPECT_EQ(e[3].phase, engine::TouchPhase::Moved);
    EXPECT_EQ(e[4].phase, engine::TouchPhase::Ended);
    EXPECT_EQ(e[5].kind, ScriptKind::Type);
    // Click, type and screenshot share one text field, which holds a control's name, the typed
    // text or a file name according to the kind.
    EXPECT_EQ(e[5].text, "gg");
    EXPECT_EQ(e[6].kind, ScriptKind::Screenshot);
    EXPECT_EQ(e[6].text, "/tmp/shot.png");
}

TEST(ScenarioScript, TakesTheListUnderEventsToo) {
    ScenarioScript script;
    std::string error;
    // The same list may also be wrapped in an object under "events". An object without that list
    // is refused, as the second bad case further down shows.
    ASSERT_TRUE(game::ParseScenarioScript(
        R"({"events": [{"t": 1, "client": 0, "probe": true}]})", 1, script, error))
        << error;
    EXPECT_EQ(script.events.size(), 1u);
}

TEST(ScenarioScript, EveryButtonNameReachesAHandlerOfTheInputController) {
    // The names are the handlers' own without "On" and the "Btn..." ending.
    const engine::TypeInfo& controller = game::GameInputController::StaticType();
    // Walks the game's own button table, so a button added there is checked without a change here.
    for (const game::ControlButton& button : game::ControlButtons()) {
        std::string press = button.pressHandler;
        EXPECT_NE(press.find(button.name), std::string::npos) << press;
        // The handler is found by its name at run time, so renaming the method alone would still
        // compile and only this lookup would notice.
        EXPECT_NE(controller.FindMethod(button.pressHandler), nullptr) << press;
        // A button may have no release handler, and the null has to be caught before it is used as
        // a name or printed.
        if (button.releaseHandler) {
            EXPECT_NE(controller.FindMethod(button.releaseHandler), nullptr)
                << button.releaseHandler;
        }
        ScenarioScript script;
        std::string error;
        // Splices the name into a one-event script. For Jump this gives [{"t": 0, "client": 0,
        // "press": "Jump"}].
        std::string text = std::string(R"([{"t": 0, "client": 0, "press": ")") + button.name +
                           R"("}])";
        EXPECT_TRUE(game::ParseScenarioScript(text, 1, script, error)) << error;
    }
}

TEST(ScenarioScript, RefusesABadScriptAndSaysWhichEventAndWhy) {
    struct Case {
        // The script to refuse, beside a piece of the message it must produce. Only a piece is
        // compared, so the wording around it may change.
        std::string text;
        std::string says;
    };
    // All are parsed for two clients, so client 2 is the first number out of range. Messages count
    // events from 1, so a bad second entry is "event 2". The oversized numbers are valid JSON and
    // fit a double, but a float ends near 3.4e38, so even 4e38 has to be refused.
    const Case cases[] = {
        {R"([{"t": 1, "client": 0, "probe": true})", "not JSON"},
        {R"({"t": 1})", "a list of events"},
        {R"([{"t": 1, "client": 0, "probe": true}, 7])", "event 2 is not an object"},
        {R"([{"client": 0, "probe": true}])", "event 1 has no \"t\""},
        {R"([{"t": -1, "client": 0, "probe": true}])", "\"t\" must be a number"},
        {R"([{"t": "soon", "client": 0, "probe": true}])", "\"t\" must be a number"},
        {R"([{"t": 1, "probe": true}])", "has no \"client\""},
        {R"([{"t": 1, "client": 2, "probe": true}])",
         "names client 2, but the run has clients 0 to 1"},
        {R"([{"t": 1, "client": -1, "probe": true}])", "names client -1"},
        {R"([{"t": 1, "client": 0}])", "does nothing"},
        {R"([{"t": 1, "client": 0, "jump": true}])", "unknown control \"jump\""},
        {R"([{"t": 1, "client": 0, "press": "Jmp"}])",
         "names no button: \"Jmp\"; the buttons are Pointer, Shoot, Jump"},
        {R"([{"t": 1, "client": 0, "release": "OnJumpBtnUp"}])", "\"release\" names no button"},
        {R"([{"t": 1, "client": 0, "press": 3}])", "names no button: 3"},
        {R"([{"t": 1, "client": 0, "key": "Spacebar"}])", "\"key\" names no key: \"Spacebar\""},
        {R"([{"t": 1, "client": 0, "keyUp": "None"}])", "\"keyUp\" names no key"},
        {R"([{"t": 1, "client": 0, "joystick": [1.5, 0]}])", "each from -1 to 1"},
        {R"([{"t": 1, "client": 0, "joystick": [1]}])", "\"joystick\" takes [x, y]"},
        {R"([{"t": 1, "client": 0, "look": "left"}])", "\"look\" takes [dx, dy]"},
        {R"([{"t": 1, "client": 0, "probe": false}])", "\"probe\" takes true"},
        {R"([{"t": 1, "client": 0, "press": "Jump", "key": "Space"}])", "an event does one thing"},
        {R"([{"t": 1, "client": 0, "weapon": ""}])", "\"weapon\" takes the shop id"},
        {R"([{"t": 1, "client": 0, "weapon": 3}])", "\"weapon\" takes the shop id"},
        {R"([{"t": 1, "client": 0, "teleport": [1, 2]}])", "\"teleport\" takes [x, y, z]"},
        {R"([{"t": 1, "client": 0, "teleport": [1, "up", 2]}])", "\"teleport\" takes [x, y, z]"},
        {R"([{"t": 1, "client": 0, "teleport": [1, 2, 3], "yaw": "north"}])",
         "\"yaw\" takes a heading"},
        {R"([{"t": 1, "client": 0, "joystick": [0, 1], "yaw": 90}])",
         "goes with \"teleport\" only"},
        {R"([{"t": 1, "client": 0, "click": ""}])", "\"click\" takes a control's name"},
        {R"([{"t": 1, "client": 0, "click": 4}])", "\"click\" takes a control's name"},
        {R"([{"t": 1, "client": 0, "tap": [3]}])", "\"tap\" takes [x, y]"},
        // Numbers beyond the game's floats would reach it as infinity.
        {R"([{"t": 1, "client": 0, "tap": [1140, 5e60]}])", "\"tap\" takes [x, y]"},
        {R"([{"t": 1, "client": 0, "look": [-1e39, 0]}])", "\"look\" takes [dx, dy]"},
        {R"([{"t": 1, "client": 0, "teleport": [1, 1e40, 2]}])", "\"teleport\" takes [x, y, z]"},
        {R"([{"t": 1, "client": 0, "teleport": [1, 2, 3], "yaw": 4e38}])",
         "\"yaw\" takes a heading"},
        {R"([{"t": 1, "client": 0, "touch": "down", "finger": 1, "at": [1e300, 2]}])",
         "needs \"at\""},
        {R"([{"t": 1, "client": 0, "touch": "press", "finger": 0, "at": [1, 2]}])",
         "\"down\", \"move\" or \"up\""},
        {R"([{"t": 1, "client": 0, "touch": "down", "at": [1, 2]}])", "needs \"finger\""},
        {R"([{"t": 1, "client": 0, "touch": "down", "finger": 12, "at": [1, 2]}])",
         "needs \"finger\""},
        {R"([{"t": 1, "client": 0, "touch": "up", "finger": 1}])", "needs \"at\""},
        {R"([{"t": 1, "client": 0, "tap": [1, 2], "finger": 1}])", "only a \"touch\" takes"},
        {R"([{"t": 1, "client": 0, "type": 5}])", "\"type\" takes a text"},
        {R"([{"t": 1, "client": 0, "screenshot": ""}])", "\"screenshot\" takes a file name"},
    };
    for (const Case& c : cases) {
        ScenarioScript script;
        // With one event already there, a parser that cleared the list or added part of a refused
        // script would change the size checked below.
        script.events.resize(1);  // a refused script leaves what was there
        std::string error;
        EXPECT_FALSE(game::ParseScenarioScript(c.text, 2, script, error)) << c.text;
        // The failure text shows both the script and what was really said, since the loop gives
        // the cases no names of their own.
        EXPECT_NE(error.find(c.says), std::string::npos) << c.text << "\n  said: " << error;
        EXPECT_EQ(script.events.size(), 1u) << c.text;
    }
}

TEST(ScenarioScript, ASingleClientRunHasOnlyClientZero) {
    ScenarioScript script;
    std::string error;
    // With one client the message has its own wording, "only client 0", in place of the range
    // "clients 0 to 1" that a two-client run gets.
    EXPECT_FALSE(
        game::ParseScenarioScript(R"([{"t": 0, "client": 1, "probe": true}])", 1, script, error));
    EXPECT_NE(error.find("only client 0"), std::string::npos) << error;
}

TEST(ScenarioScript, AMissingFileIsRefusedByName) {
    ScenarioScript script;
    std::string error;
    // The error must carry the path, so that whoever started the run can see which file could not
    // be read.
    EXPECT_FALSE(game::LoadScenarioScript("/no/such/script.json", 1, script, error));
    EXPECT_NE(error.find("/no/such/script.json"), std::string::npos) << error;
}

}  // namespace
