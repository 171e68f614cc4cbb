/*
 * Turns the JSON text of a scenario into events sorted by time, or refuses it whole with a reason.
 * LoadScenarioScript reads a file and hands its text to ParseScenarioScript, which runs ReadEvent
 * on each element of the list. ReadEvent first gathers an event's members, then checks them by the
 * control it found. The reason travels outwards through `why` and `error`, gaining the event's
 * number and then the path. The caller's script is replaced only once every event has passed.
 */
#include "sim/ScenarioScript.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>

#include "engine/json/Json.h"
#include "sim/ControlButtons.h"

namespace game {

namespace {

struct Control {
    const char* name;
    ScriptEvent::Kind kind;
};

// ReadEvent accepts these names as what an event does, and its messages list them in this order. A
// new entry also needs a case in ReadEvent's switch, or its events are refused without a reason.
constexpr Control kControls[] = {
    {"joystick", ScriptEvent::Kind::Joystick}, {"look", ScriptEvent::Kind::Look},
    {"press", ScriptEvent::Kind::Press},       {"release", ScriptEvent::Kind::Release},
    {"key", ScriptEvent::Kind::Key},           {"keyUp", ScriptEvent::Kind::KeyUp},
    {"probe", ScriptEvent::Kind::Probe},       {"weapon", ScriptEvent::Kind::Weapon},
    {"teleport", ScriptEvent::Kind::Teleport}, {"click", ScriptEvent::Kind::Click},
    {"tap", ScriptEvent::Kind::Tap},           {"touch", ScriptEvent::Kind::Touch},
    {"type", ScriptEvent::Kind::Type},         {"screenshot", ScriptEvent::Kind::Screenshot},
    {"bodyguard", ScriptEvent::Kind::Bodyguard},
};
// Goes with "teleport" only.
constexpr std::string_view kYaw = "yaw";

// A number that fits the game's floats: 1e60 would become infinity and carry it into the game.
bool ReadFloat(const engine::JsonValue& value, float& out) {
    // The bound is tested on the double, before the cast: 3.5e38 is a fine double but above the
    // largest float, about 3.4e38. Negating the comparison refuses NaN too, as comparing with NaN
    // is false.
    if (!value.IsNumber() || !(std::fabs(value.GetDouble()) <= std::numeric_limits<float>::max()))
        return false;
    out = static_cast<float>(value.GetDouble());
    return true;
}

// The size is tested before the elements are read. When the second number fails, out.x is already
// written; callers then refuse the event, so the half-read pair goes no further.
bool ReadPair(const engine::JsonValue& value, engine::Vec2& out) {
    return value.IsArray() && value.Size() == 2 && ReadFloat(value[0], out.x) &&
           ReadFloat(value[1], out.y);
}

// A touch event's own members beside "touch".
bool ReadTouch(const engine::JsonValue* finger, const engine::JsonValue* at,
               const engine::JsonValue& phase, ScriptEvent& event, std::string& why) {
    // A phase that is no string matches none of the three names and ends in the refusal below.
    std::string_view name = phase.IsString() ? phase.GetString() : "";
    if (name == "down")
        event.phase = engine::TouchPhase::Began;
    else if (name == "move")
        event.phase = engine::TouchPhase::Moved;
    else if (name == "up")
        event.phase = engine::TouchPhase::Ended;
    else {
        why = "\"touch\" takes \"down\", \"move\" or \"up\"";
        return false;
    }
    // IsInt has to come before GetInt, and it is false for 1.0, which rapidjson holds as a double.
    if (!finger || !finger->IsInt() || finger->GetInt() < 0 || finger->GetInt() > 9) {
        why = "\"touch\" needs \"finger\": a whole number from 0 to 9";
        return false;
    }
    event.finger = finger->GetInt();
    // Only the shape and the float range are checked: a point off the screen, such as [-5, 20],
    // passes.
    if (!at || !ReadPair(*at, event.value)) {
        why = "\"touch\" needs \"at\": [x, y] in screen pixels";
        return false;
    }
    return true;
}

std::string ControlNames() {
    std::string names;
    for (const Control& control : kControls) {
        if (!names.empty()) names += ", ";
        names += control.name;
    }
    return names;
}

// The match is exact, case included. The pointer leads into the constant table, so it stays valid;
// null tells ReadEvent that the name is unknown.
const Control* FindControl(std::string_view name) {
    for (const Control& control : kControls)
        if (name == control.name) return &control;
    return nullptr;
}

// Reads one event; false with the reason (without the event's number).
bool ReadEvent(const engine::JsonValue& json, int clientCount, ScriptEvent& event,
               std::string& why) {
    if (!json.IsObject()) {
        why = "is not an object";
        return false;
    }
    // JSON members come in any order, "yaw" perhaps before "teleport", so the loop only notes
    // where these values are. They are judged after it, when the control is known.
    const Control* control = nullptr;
    const engine::JsonValue* argument = nullptr;
    bool hasTime = false, hasClient = false;
    const engine::JsonValue* yaw = nullptr;
    const engine::JsonValue* finger = nullptr;
    const engine::JsonValue* at = nullptr;
    for (auto member = json.MemberBegin(); member != json.MemberEnd(); ++member) {
        std::string_view key(member->name.GetString(), member->name.GetStringLength());
        const engine::JsonValue& value = member->value;
        if (key == "t") {
            // There is no upper limit on the time. A second "t" in the same event would overwrite
            // the first.
            if (!value.IsNumber() || value.GetDouble() < 0) {
                why = "\"t\" must be a number of seconds, 0 or more";
                return false;
            }
            event.t = value.GetDouble();
            hasTime = true;
        } else if (key == "client") {
            if (!value.IsInt()) {
                why = "\"client\" must be a whole number";
                return false;
            }
            event.client = value.GetInt();
            hasClient = true;
        } else if (key == kYaw) {
            yaw = &value;
        } else if (key == "finger") {
            finger = &value;
        } else if (key == "at") {
            at = &value;
        } else if (const Control* named = FindControl(key)) {
            // The same control given twice is refused here as well, since the first one has
            // already filled `control`.
            if (control) {
                why = std::string("has both \"") + control->name + "\" and \"" + named->name +
                      "\"; an event does one thing";
                return false;
            }
            control = named;
            argument = &value;
        } else {
            why = "unknown control \"" + std::string(key) + "\"; the controls are " + ControlNames();
            return false;
        }
    }
    // This comes before the range check because event.client starts at 0, which would pass as a
    // real client.
    if (!hasTime || !hasClient) {
        why = !hasTime ? "has no \"t\"" : "has no \"client\"";
        return false;
    }
    // With a clientCount of 2, clients 0 and 1 pass and 2 is refused.
    if (event.client < 0 || event.client >= clientCount) {
        why = "names client " + std::to_string(event.client) + ", but the run has " +
              (clientCount == 1 ? std::string("only client 0")
                                : "clients 0 to " + std::to_string(clientCount - 1));
        return false;
    }
    if (!control) {
        why = "does nothing; give one of " + ControlNames();
        return false;
    }
    event.kind = control->kind;
    if (yaw) {
        if (control->kind != ScriptEvent::Kind::Teleport) {
            why = "has \"yaw\", which goes with \"teleport\" only";
            return false;
        }
        float degrees = 0;
        if (!ReadFloat(*yaw, degrees)) {
            why = "\"yaw\" takes a heading in degrees";
            return false;
        }
        // Without "yaw" the optional stays empty, which keeps "no turn asked for" apart from a
        // heading of 0 degrees.
        event.yaw = degrees;
    }
    // Checked for all kinds at once, so the cases below need not look for stray touch members.
    if ((finger || at) && control->kind != ScriptEvent::Kind::Touch) {
        why = "has \"finger\" or \"at\", which only a \"touch\" takes";
        return false;
    }
    switch (control->kind) {
        case ScriptEvent::Kind::Joystick:
            // ReadPair runs first so that the range test sees the values just read. A push beyond
            // the range, such as [0.5, 1.2], is refused, not clamped.
            if (!ReadPair(*argument, event.value) || std::fabs(event.value.x) > 1 ||
                std::fabs(event.value.y) > 1) {
                why = "\"joystick\" takes [x, y], each from -1 to 1";
                return false;
            }
            return true;
        case ScriptEvent::Kind::Look:
            if (!ReadPair(*argument, event.value)) {
                why = "\"look\" takes [dx, dy] in pixels";
                return false;
            }
            return true;
        case ScriptEvent::Kind::Press:
        case ScriptEvent::Kind::Release:
            // The button stays null both for a value that is no string and for a name that is not
            // found, so one check refuses both.
            if (argument->IsString()) event.button = FindControlButton(argument->GetString());
            if (!event.button) {
                why = std::string("\"") + control->name + "\" names no button: " +
                      (argument->IsString() ? "\"" + std::string(argument->GetString()) + "\""
                                            : engine::Json::Write(*argument)) +
                      "; the buttons are " + ControlButtonNames();
                return false;
            }
            return true;
        case ScriptEvent::Kind::Key:
        case ScriptEvent::Kind::KeyUp: {
            std::optional<engine::KeyCode> key;
            if (argument->IsString()) key = ParseKeyName(argument->GetString());
            if (!key) {
                why = std::string("\"") + control->name + "\" names no key: " +
                      engine::Json::Write(*argument) + " (keys are named as \"Space\", \"Escape\", " +
                      "\"W\", \"LeftArrow\")";
                return false;
            }
            event.key = *key;
            return true;
        }
        case ScriptEvent::Kind::Probe:
            // False is refused too, as such an event would ask for nothing.
            if (!argument->IsBool() || !argument->GetBool()) {
                why = "\"probe\" takes true";
                return false;
            }
            return true;
        case ScriptEvent::Kind::Weapon:
            // Whether the game has that weapon is for the run to check against its content.
            if (!argument->IsString() || argument->GetStringLength() == 0) {
                why = "\"weapon\" takes the shop id of a weapon";
                return false;
            }
            event.weapon = argument->GetString();
            return true;
        case ScriptEvent::Kind::Bodyguard:
            // As with weapons, the run checks the id against the catalogue.
            if (!argument->IsString()) {
                why = "\"bodyguard\" takes the shop id of a bodyguard, or \"\" to dismiss it";
                return false;
            }
            event.bodyguard = argument->GetString();
            return true;
        case ScriptEvent::Kind::Teleport:
            // The size must be tested first, since rapidjson asserts on an index past the end.
            if (!argument->IsArray() || argument->Size() != 3 ||
                !ReadFloat((*argument)[0], event.position.x) ||
                !ReadFloat((*argument)[1], event.position.y) ||
                !ReadFloat((*argument)[2], event.position.z)) {
                why = "\"teleport\" takes [x, y, z]";
                return false;
            }
            return true;
        case ScriptEvent::Kind::Click:
        case ScriptEvent::Kind::Type:
        case ScriptEvent::Kind::Screenshot:
            // Three kinds share event.text; only "type" may be given an empty one.
            if (!argument->IsString() ||
                (control->kind != ScriptEvent::Kind::Type && argument->GetStringLength() == 0)) {
                why = std::string("\"") + control->name + "\" takes " +
                      (control->kind == ScriptEvent::Kind::Click        ? "a control's name or text"
                       : control->kind == ScriptEvent::Kind::Screenshot ? "a file name"
                                                                        : "a text");
                return false;
            }
            // Passing the length keeps the whole text even if it holds an escaped null character,
            // where a plain C string copy would stop.
            event.text.assign(argument->GetString(), argument->GetStringLength());
            return true;
        case ScriptEvent::Kind::Tap:
            if (!ReadPair(*argument, event.value)) {
                why = "\"tap\" takes [x, y] in screen pixels";
                return false;
            }
            return true;
        case ScriptEvent::Kind::Touch:
            // `finger` and `at` may still be null here; ReadTouch tests for that.
            return ReadTouch(finger, at, *argument, event, why);
    }
    // Every kind in kControls returns from the switch, so only a kind without a case gets here,
    // with `why` still empty.
    return false;
}

}  // namespace

bool ParseScenarioScript(std::string_view text, int clientCount, ScenarioScript& script,
                         std::string& error) {
    engine::JsonDocument doc;
    std::string parseError;
    if (!engine::Json::Parse(text, doc, &parseError)) {
        error = "not JSON: " + parseError;
        return false;
    }
    const engine::JsonValue* list = &doc;
    // Find's result may be null, so the next check tests the pointer before asking for an array.
    // An empty list passes and gives a script without events.
    if (doc.IsObject()) list = engine::Json::Find(doc, "events");
    if (!list || !list->IsArray()) {
        error = "a script is a list of events, or an object with a list under \"events\"";
        return false;
    }
    ScenarioScript read;
    for (rapidjson::SizeType i = 0; i < list->Size(); ++i) {
        ScriptEvent event;
        std::string why;
        if (!ReadEvent((*list)[i], clientCount, event, why)) {
            // Events are counted from 1 in the order of the file: if the third lacks its time, the
            // message reads: event 3 has no "t".
            error = "event " + std::to_string(i + 1) + " " + why;
            return false;
        }
        read.events.push_back(event);
    }
    // Sorting waits until all events are read, so the numbers in errors match the file. It must be
    // stable: times 2, 1, 1 come out as the second, third and first event, so a press and a
    // release at the same time keep their order.
    std::stable_sort(read.events.begin(), read.events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.t < b.t; });
    script = std::move(read);
    return true;
}

bool LoadScenarioScript(const std::string& path, int clientCount, ScenarioScript& script,
                        std::string& error) {
    // Binary mode hands the bytes to the parser as they are, without newline translation on
    // Windows.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the script " + path;
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    if (!ParseScenarioScript(text.str(), clientCount, script, error)) {
        // The parser's message is kept behind the path, as in: script a.json: event 2 has no
        // "client".
        error = "script " + path + ": " + error;
        return false;
    }
    return true;
}

}  // namespace game
