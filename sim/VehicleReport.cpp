/*
 * Copies the state of live vehicles and seats into plain snapshots and writes those as JSON.
 * SnapshotOf describes one vehicle and VehiclesShown applies it to each one found, while SeatOf
 * starts from a character and looks at the vehicle it sits in. The snapshots hold values and no
 * pointers to components, so WriteVehicle and WriteSeat need nothing from the world. A vehicle
 * without a network view is reported with view id 0.
 */
#include "sim/VehicleReport.h"

#include <cmath>

#include "character/CharacterMotor.h"
#include "engine/core/Entity.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/Rigidbody.h"
#include "vehicles/CarCloneAssist.h"
#include "vehicles/CarController.h"
#include "vehicles/HorseController.h"
#include "vehicles/Vehicle.h"

namespace game {

namespace {

// The template a vehicle was made from: instantiated copies carry "(Clone)", map vehicles the
// template's own name.
std::string TemplateOf(const Vehicle& vehicle) {
    std::string name = vehicle.GetEntity().name;
    const std::string clone = "(Clone)";
    // Only one suffix is cut, and only if something is left before it: "Car(Clone)" becomes "Car",
    // but a bare "(Clone)" stays as it is.
    if (name.size() > clone.size() &&
        name.compare(name.size() - clone.size(), clone.size(), clone) == 0)
        name.resize(name.size() - clone.size());
    return name;
}

// A body moved by physics gives its own velocity. A kinematic or missing body does not, so the
// speed then comes from the values that move the vehicle, and is 0 if neither case below applies.
float SpeedShown(Vehicle& vehicle) {
    auto* body = vehicle.GetEntity().GetComponent<engine::Rigidbody>();
    if (body && !body->IsKinematic()) return body->Velocity().Magnitude();
    if (auto* car = dynamic_cast<CarController*>(&vehicle))
        if (CarCloneAssist* assist = car->carCloneAssist.Get(); assist && assist->IsEnabled())
            return std::sqrt(assist->speed);
    if (auto* horse = dynamic_cast<HorseController*>(&vehicle)) {
        float dt = engine::Time::DeltaTime();
        // The quotient is treated as the squared distance covered in one frame. If it is 0.01 and
        // the frame lasts 0.02 s, the root is 0.1 units and the speed 5 units per second. A frame
        // time of zero gives 0 instead of a division by zero.
        return dt > 0 ? std::sqrt(horse->currentSpeed / HorseController::kSpeedFactor) / dt : 0;
    }
    return 0;
}

// Passes the length along, so a zero byte inside a name does not cut the value short.
void Text(JsonWriter& w, const char* key, const std::string& value) {
    w.Key(key);
    w.String(value.c_str(), static_cast<rapidjson::SizeType>(value.size()));
}

}  // namespace

VehicleSnapshot SnapshotOf(Vehicle& vehicle) {
    VehicleSnapshot s;
    engine::NetworkView* view = vehicle.VehicleView();
    s.viewId = view ? view->ViewId() : 0;
    s.kind = engine::EnumName(vehicle.vehicleType);
    s.templateName = TemplateOf(vehicle);
    s.owner = view ? view->OwnerNickname() : std::string();
    s.hp = vehicle.hp();
    if (CharacterMotor* driver = vehicle.myDriver.Get()) s.driver = driver->PlayerName();
    // Passengers are the characters below the vehicle in the hierarchy that are marked as in a
    // car. The driver may be among them and is skipped, being reported separately.
    for (CharacterMotor* rider : vehicle.GetEntity().GetComponentsInChildren<CharacterMotor>())
        if (rider != vehicle.myDriver.Get() && rider->isInCar)
            s.passengers.push_back(rider->PlayerName());
    s.position = vehicle.GetTransform().Position();
    s.speed = SpeedShown(vehicle);
    return s;
}

std::optional<SeatSnapshot> SeatOf(CharacterMotor& character) {
    IVehicle* car = character.myCar.Get();
    // Both are needed: the flag alone does not say which vehicle, and a reference alone does not
    // mean the character is seated.
    if (!character.isInCar || !car) return std::nullopt;
    SeatSnapshot seat;
    seat.kind = engine::EnumName(car->Kind());
    engine::NetworkView* view = car->VehicleView();
    seat.viewId = view ? view->ViewId() : 0;
    seat.driver = character.IsMainDriver();
    return seat;
}

std::vector<VehicleSnapshot> VehiclesShown(engine::World& world) {
    std::vector<VehicleSnapshot> out;
    for (Vehicle* vehicle : world.FindObjectsOfType<Vehicle>()) out.push_back(SnapshotOf(*vehicle));
    return out;
}

// Writes a bare object, so the caller has to be inside an array or have just written a key.
void WriteVehicle(JsonWriter& w, const VehicleSnapshot& v) {
    w.StartObject();
    w.Key("viewId");
    w.Int(v.viewId);
    Text(w, "kind", v.kind);
    Text(w, "template", v.templateName);
    Text(w, "owner", v.owner);
    w.Key("hp");
    w.Double(v.hp);
    w.Key("driver");
    // Null means that nobody drives, which keeps it apart from a driver whose name is empty.
    if (v.driver)
        w.String(v.driver->c_str());
    else
        w.Null();
    w.Key("passengers");
    w.StartArray();
    for (const std::string& p : v.passengers) w.String(p.c_str());
    w.EndArray();
    WriteVector(w, "position", v.position);
    w.Key("speed");
    w.Double(v.speed);
    w.EndObject();
}

// Writes the key as well as the value, so it must be called inside an open object.
void WriteSeat(JsonWriter& w, const std::optional<SeatSnapshot>& seat) {
    w.Key("vehicle");
    if (!seat) {
        w.Null();
        return;
    }
    w.StartObject();
    Text(w, "kind", seat->kind);
    w.Key("viewId");
    w.Int(seat->viewId);
    Text(w, "seat", seat->driver ? "driver" : "passenger");
    w.EndObject();
}

}  // namespace game
