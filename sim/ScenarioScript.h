#pragma once
// A scenario for a headless run: timed input events for the clients of the run and probes that
// take a snapshot of what a client shows. The file is a JSON list of events (or an object whose
// "events" holds the list), each with "t" (seconds of the run), "client" (0 for the first) and
// exactly one of:
//   "joystick": [x, y]   the stick held at this push (each -1 to 1) until the next one
//   "look": [dx, dy]     the look finger dragged by these pixels in this frame
//   "press": "Jump"      a walking-panel button pressed (see ControlButtonNames)
//   "release": "Shoot"   and released
//   "key": "Space"       a key pressed, and "keyUp": "Escape" released
//   "probe": true        a snapshot of the client's character and of its copies of the others
//                        and of what its screen interface shows
//   "weapon": "shotgun"  the character takes this weapon (given it for the run if it lacks it)
//                        into its hands, as the weapon picker does
//   "bodyguard": "guard_ninja"  the character calls this bodyguard, bought or not, as the
//                        bodyguard panel does (not while one is out); "" dismisses the one out
//   "teleport": [x, y, z] the character is put there at once; with "yaw": degrees beside it,
//                        it and the camera turn to that heading, looking level
//   "click": "NAME"      the shown, enabled control of that object name or shown text pressed
//                        and released by a finger; refused when no such control shows
//   "tap": [x, y]        a finger pressed and released at that screen pixel (top left origin)
//   "touch": "down"      one finger's phase ("down", "move", "up"), with "finger": N and
//                        "at": [x, y], so that a script can hold the stick or drag the view
//   "type": "TEXT"       typed into the input field being edited
//   "screenshot": "F"    in a window run, the screen after this frame written to F (PNG)
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Vec.h"

namespace game {

struct ControlButton;

struct ScriptEvent {
    enum class Kind {
        Joystick,
        Look,
        Press,
        Release,
        Key,
        KeyUp,
        Probe,
        Weapon,
        Bodyguard,
        Teleport,
        Click,
        Tap,
        Touch,
        Type,
        Screenshot
    };
    double t = 0;
    int client = 0;
    Kind kind = Kind::Probe;
    engine::Vec2 value;  // joystick, look, or a tap's or touch's point
    std::string text;    // click, type or screenshot
    int finger = 0;      // touch
    engine::TouchPhase phase = engine::TouchPhase::Began;
    const ControlButton* button = nullptr;  // press or release
    engine::KeyCode key = engine::KeyCode::None;
    std::string weapon;        // shop id
    std::string bodyguard;     // shop id; "" to dismiss
    engine::Vec3 position;     // teleport
    std::optional<float> yaw;  // teleport: degrees, +z towards +x
};

struct ScenarioScript {
    // In order of time; events of the same time keep the order of the file.
    std::vector<ScriptEvent> events;
};

// Reads a script for a run of `clientCount` clients. A script that does not parse, or names a
// client the run does not have or an unknown control or key, is refused: false, and `error`
// says which event and why.
bool ParseScenarioScript(std::string_view text, int clientCount, ScenarioScript& script,
                         std::string& error);
bool LoadScenarioScript(const std::string& path, int clientCount, ScenarioScript& script,
                        std::string& error);

}  // namespace game
