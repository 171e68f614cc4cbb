#pragma once
// A vehicle as one client shows it, and the seat a character has in one.
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Vec.h"

namespace game {

struct VehicleSnapshot {
    int viewId = 0;
    std::string kind;  // Car, Moto, Heli, Plane, Horse
    std::string templateName;
    std::string owner;  // the owner's player name
    float hp = 0;
    std::optional<std::string> driver;
    std::vector<std::string> passengers;
    engine::Vec3 position;
    float speed = 0;  // units per second, as this client moves it
};

// Where a character sits: the vehicle's kind and view, and whether it drives.
struct SeatSnapshot {
    std::string kind;
    int viewId = 0;
    bool driver = false;
};

}  // namespace game
