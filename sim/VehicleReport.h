#pragma once
// What a client shows of the vehicles: each one's kind, template, owner, hit points, riders,
// place and speed, and the seat a character has in one, for summaries and probes.
#include <optional>
#include <vector>

#include "sim/CharacterProbe.h"
#include "sim/VehicleSnapshot.h"

namespace engine {
class World;
}  // namespace engine

namespace game {

class CharacterMotor;
class Vehicle;

VehicleSnapshot SnapshotOf(Vehicle& vehicle);
std::optional<SeatSnapshot> SeatOf(CharacterMotor& character);
// Every vehicle of the client's world whose world is current.
std::vector<VehicleSnapshot> VehiclesShown(engine::World& world);

void WriteVehicle(JsonWriter& w, const VehicleSnapshot& v);
// `"vehicle": {...}` or `"vehicle": null`.
void WriteSeat(JsonWriter& w, const std::optional<SeatSnapshot>& seat);

}  // namespace game
