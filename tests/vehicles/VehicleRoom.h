#pragma once
// Rooms of several clients in which vehicles of every kind stand on a wide floor: a car, a
// motorbike, a rotor car, a helicopter, an aeroplane and a horse built from small templates, and
// a fire and an explosion effect to count.
#include <string>

#include "character/RoomFixture.h"
#include "core/VehicleType.h"
#include "vehicles/Vehicle.h"

namespace vehtest {

using chartest::Client;

class VehicleRoom : public chartest::RoomTest {
public:
    static constexpr const char* kFire = "TestCarFire";
    static constexpr const char* kBlast = "TestCarBlast";

    void SetUp() override;
    // A client in the room with the vehicle templates, a floor and the effects.
    Client& Join();
    // A vehicle of the template owned by `c` at `position`, shown on every client.
    game::Vehicle* Place(Client& c, const std::string& templateName, engine::Vec3 position);
    template <class T>
    T* Place(Client& c, const std::string& templateName, engine::Vec3 position) {
        return dynamic_cast<T*>(Place(c, templateName, position));
    }
    // `c`'s character presses the get-in button at `vehicle`, through the camera switch.
    void GetIn(Client& c, game::Vehicle* vehicle);
    void GetOut(Client& c);
    // Every client shows `motor` in a vehicle (or on foot).
    bool SeatedEverywhere(const game::CharacterMotor* motor, bool seated);
    // `c`'s copy of `v` and of the character.
    game::Vehicle* V(Client& c, const game::Vehicle* v) { return On(c, v); }
    game::CharacterMotor* P(Client& c, const game::CharacterMotor* m) { return CopyOn(c, m); }
    int Live(Client& c, const std::string& templateName);
    void Seconds(float seconds) { Step(static_cast<int>(seconds * 60 + 0.5f)); }
};

// The template names.
inline constexpr const char* kCar = "TestCar";
inline constexpr const char* kMoto = "TestMoto";
inline constexpr const char* kRotorCar = "TestRotorCar";
inline constexpr const char* kHeli = "TestHeli";
inline constexpr const char* kPlane = "TestPlane";
inline constexpr const char* kHorse = "TestHorse";

}  // namespace vehtest
