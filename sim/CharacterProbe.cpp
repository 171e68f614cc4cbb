/*
 * Copies the state of a client's world into plain snapshot structs and writes those as JSON.
 * TakeProbe gathers the screen, the camera and the characters, calling SnapshotOf for each
 * character, which in turn copies its motor, seat, vehicle and animator. WriteProbe works from the
 * finished snapshot alone, so it can run after the world has changed. What was absent shows up in
 * the JSON either as null or as a missing key, depending on the field.
 */
#include "sim/CharacterProbe.h"

#include "character/CharacterMotor.h"
#include "engine/anim/Animator.h"
#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/net/NetworkView.h"
#include "engine/render/Camera.h"
#include "match/GameController.h"
#include "match/IMatchCharacter.h"
#include "sim/VehicleReport.h"
#include "vehicles/Vehicle.h"

namespace game {

namespace {

// The animator's Write compares against these exact words to choose the JSON type, so the two must
// change together.
const char* TypeName(engine::AnimatorParameterType type) {
    switch (type) {
        case engine::AnimatorParameterType::Float:
            return "float";
        case engine::AnimatorParameterType::Int:
            return "int";
        case engine::AnimatorParameterType::Bool:
            return "bool";
        case engine::AnimatorParameterType::Trigger:
            return "trigger";
    }
    return "float";
}

// Parameters of all types share one float field, with the type name kept beside it to turn them
// back: an int 3 is stored as 3.0 and written as 3. Whole numbers beyond 16777216 may lose their
// last digits on the way.
AnimatorSnapshot SnapshotOf(const engine::Animator& animator) {
    AnimatorSnapshot snapshot;
    for (int layer = 0; layer < animator.LayerCount(); ++layer) {
        engine::AnimatorStateInfo state = animator.GetCurrentStateInfo(layer);
        snapshot.layers.push_back({animator.GetLayerName(layer), state.name, state.normalizedTime});
    }
    for (const engine::AnimatorParameterValue& p : animator.ParameterValues()) {
        float value = p.floatValue;
        if (p.type == engine::AnimatorParameterType::Int) value = static_cast<float>(p.intValue);
        if (p.type == engine::AnimatorParameterType::Bool ||
            p.type == engine::AnimatorParameterType::Trigger)
            value = p.boolValue ? 1.0f : 0.0f;
        snapshot.parameters.push_back({p.name, TypeName(p.type), value});
    }
    return snapshot;
}

void Write(JsonWriter& w, const AnimatorSnapshot& animator) {
    w.StartObject();
    w.Key("layers");
    w.StartArray();
    for (const auto& layer : animator.layers) {
        w.StartObject();
        w.Key("name");
        w.String(layer.name.c_str());
        w.Key("state");
        w.String(layer.state.c_str());
        w.Key("normalizedTime");
        w.Double(layer.normalizedTime);
        w.EndObject();
    }
    w.EndArray();
    // Parameters become one object keyed by name, while layers are an array and so keep their
    // order.
    w.Key("parameters");
    w.StartObject();
    for (const auto& p : animator.parameters) {
        w.Key(p.name.c_str());
        // What is neither float nor int is a bool or a trigger, and both are written as true or
        // false.
        if (p.type == "float")
            w.Double(p.value);
        else if (p.type == "int")
            w.Int(static_cast<int>(p.value));
        else
            w.Bool(p.value != 0);
    }
    w.EndObject();
    w.EndObject();
}

void Write(JsonWriter& w, const CharacterSnapshot& c) {
    w.StartObject();
    w.Key("name");
    w.String(c.name.c_str());
    w.Key("viewId");
    w.Int(c.viewId);
    WriteVector(w, "position", c.position);
    WriteVector(w, "rotation", c.rotation);
    w.Key("hp");
    w.Double(c.hp);
    w.Key("frags");
    w.Int(c.frags);
    // The motion keys are left out for a character without a motor, so that a reader does not take
    // the default zeros for a measured state.
    if (c.hasMotor) {
        w.Key("vertVelocity");
        w.Double(c.vertVelocity);
        w.Key("isGrounded");
        w.Bool(c.isGrounded);
        w.Key("timeInAir");
        w.Double(c.timeInAir);
        w.Key("isJetFlying");
        w.Bool(c.isJetFlying);
    }
    // This key is always present, with null for no animator; the seat and vehicleState below
    // depend on the motor instead.
    w.Key("animator");
    if (c.animator)
        Write(w, *c.animator);
    else
        w.Null();
    if (c.hasMotor) {
        WriteSeat(w, c.seat);
        w.Key("vehicleState");
        if (c.vehicle)
            WriteVehicle(w, *c.vehicle);
        else
            w.Null();
    }
    w.EndObject();
}

}  // namespace

CharacterSnapshot SnapshotOf(IMatchCharacter& character) {
    CharacterSnapshot snapshot;
    snapshot.name = character.PlayerName();
    snapshot.hp = character.HP();
    snapshot.frags = character.Frags();
    // The interface itself gives no access to the entity, so this casts across to the component
    // side of the same object. A character that is no component keeps its name, life and frags,
    // with the other fields at their defaults.
    auto* component = dynamic_cast<engine::Component*>(&character);
    if (!component) return snapshot;
    engine::Entity& entity = component->GetEntity();
    // Without a network view viewId stays 0.
    if (engine::NetworkView* view = character.View()) snapshot.viewId = view->ViewId();
    snapshot.position = entity.GetTransform().Position();
    snapshot.rotation = entity.GetTransform().EulerAngles();
    if (CharacterMotor* motor = entity.GetComponent<CharacterMotor>()) {
        snapshot.hasMotor = true;
        snapshot.vertVelocity = motor->vertVelocity;
        snapshot.isGrounded = motor->IsGrounded();
        snapshot.timeInAir = motor->timeInAir;
        snapshot.isJetFlying = motor->isJetFlying;
        snapshot.seat = SeatOf(*motor);
        // Both the reference and isInCar must hold, so a vehicle the character merely refers to is
        // not reported as the one it sits in.
        if (auto* vehicle = dynamic_cast<Vehicle*>(motor->myCar.Get()); vehicle && motor->isInCar)
            snapshot.vehicle = SnapshotOf(*vehicle);
    }
    // The character's animator is whichever one sits in its hierarchy (the body's).
    if (auto* animator = entity.GetComponentInChildren<engine::Animator>())
        snapshot.animator = SnapshotOf(*animator);
    return snapshot;
}

// The screen is read before the match is looked for, so a probe taken outside a match still holds
// the panels and texts, with an empty camera mode and no characters.
ProbeSnapshot TakeProbe(double t, int client) {
    ProbeSnapshot probe;
    probe.t = t;
    probe.client = client;
    if (engine::World* world = engine::World::Current()) probe.ui = TakeUiSnapshot(*world);
    GameController* match = GameController::instance;
    if (!match) return probe;
    probe.cameraMode = engine::EnumName(match->cameraMode);
    if (engine::Camera* camera = engine::Camera::Main()) {
        probe.cameraPosition = camera->GetTransform().Position();
        probe.cameraForward = camera->GetTransform().Forward();
    }
    if (IMatchCharacter* ours = match->OurPlayer.Get()) probe.ours = SnapshotOf(*ours);
    // References whose character is gone are skipped, so the snapshot can hold fewer entries than
    // the match's list and positions in the two need not agree.
    for (const auto& other : match->OtherPlayers)
        if (IMatchCharacter* character = other.Get()) probe.others.push_back(SnapshotOf(*character));
    return probe;
}

// Writes the key as well as the value, so it must be called inside an open object.
void WriteVector(JsonWriter& w, const char* key, const engine::Vec3& v) {
    w.Key(key);
    w.StartArray();
    w.Double(v.x);
    w.Double(v.y);
    w.Double(v.z);
    w.EndArray();
}

void WriteProbe(JsonWriter& w, const ProbeSnapshot& probe) {
    w.StartObject();
    w.Key("t");
    w.Double(probe.t);
    w.Key("client");
    w.Int(probe.client);
    w.Key("cameraMode");
    if (probe.cameraMode.empty())
        w.Null();
    else
        w.String(probe.cameraMode.c_str());
    // Without a camera the whole key is missing, unlike ours below, which is then null. The
    // position also tells whether cameraForward was filled.
    if (probe.cameraPosition) {
        w.Key("camera");
        w.StartObject();
        WriteVector(w, "position", *probe.cameraPosition);
        WriteVector(w, "forward", probe.cameraForward);
        w.EndObject();
    }
    w.Key("ours");
    if (probe.ours)
        Write(w, *probe.ours);
    else
        w.Null();
    w.Key("others");
    w.StartArray();
    for (const auto& other : probe.others) Write(w, other);
    w.EndArray();
    w.Key("ui");
    w.StartObject();
    // Both lists have the same form; the address of the one at hand decides which key it gets.
    for (const auto* list : {&probe.ui.visible, &probe.ui.texts}) {
        w.Key(list == &probe.ui.visible ? "visible" : "texts");
        w.StartArray();
        for (const std::string& item : *list) w.String(item.c_str());
        w.EndArray();
    }
    w.EndObject();
    w.EndObject();
}

}  // namespace game
