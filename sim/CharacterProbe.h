#pragma once
// A snapshot of what one client shows at a moment: its own character and its copies of the
// other players' characters, with their motion state, life and animation, its camera mode, and
// the panels and texts of its screen.
#include <optional>
#include <string>
#include <vector>

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include "engine/math/Vec.h"
#include "sim/UiControls.h"
#include "sim/VehicleSnapshot.h"

namespace game {

class IMatchCharacter;

struct AnimatorSnapshot {
    struct Layer {
        std::string name;
        std::string state;
        float normalizedTime = 0;
    };
    struct Parameter {
        std::string name;
        std::string type;  // "float", "int", "bool" or "trigger"
        float value = 0;   // bools and triggers as 0 or 1
    };
    std::vector<Layer> layers;
    std::vector<Parameter> parameters;
};

struct CharacterSnapshot {
    std::string name;
    int viewId = 0;
    engine::Vec3 position;
    engine::Vec3 rotation;  // Euler angles, degrees
    float hp = 0;
    int frags = 0;
    // The motion state, when the character walks by itself.
    bool hasMotor = false;
    float vertVelocity = 0;
    bool isGrounded = false;
    float timeInAir = 0;
    bool isJetFlying = false;
    // The animator in the character's hierarchy, when it has one.
    std::optional<AnimatorSnapshot> animator;
    // The vehicle it sits in, and its seat there.
    std::optional<SeatSnapshot> seat;
    std::optional<VehicleSnapshot> vehicle;
};

struct ProbeSnapshot {
    double t = 0;
    int client = 0;
    std::string cameraMode;  // empty outside a map
    // Where the main camera is and looks, when there is one.
    std::optional<engine::Vec3> cameraPosition;
    engine::Vec3 cameraForward;
    std::optional<CharacterSnapshot> ours;
    std::vector<CharacterSnapshot> others;
    UiSnapshot ui;  // the panels and texts the client's screen shows
};

using JsonWriter = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

CharacterSnapshot SnapshotOf(IMatchCharacter& character);
// With the client's world current.
ProbeSnapshot TakeProbe(double t, int client);
void WriteProbe(JsonWriter& w, const ProbeSnapshot& probe);
// `key`: [x, y, z].
void WriteVector(JsonWriter& w, const char* key, const engine::Vec3& v);

}  // namespace game
