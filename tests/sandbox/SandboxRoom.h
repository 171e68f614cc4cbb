#pragma once
// A room of sandbox players: characters with inventory hands and a holding point, a floor
// around the origin, and a few inventory templates (a crate that falls, a deep ramp that stays
// put, a ball released as soon as it arrives, a drivable car).
#include <string>

#include "RoomFixture.h"
#include "core/InventoryObject.h"
#include "sandbox/PlayerInventaryManager.h"

namespace sandboxtest {

using chartest::Client;

class SandboxRoom : public chartest::RoomTest {
public:
    static constexpr const char* kCrate = "Crate";
    static constexpr const char* kRamp = "Ramp";
    static constexpr const char* kBall = "Ball";
    static constexpr const char* kCar = "SandboxCar";

    void SetUp() override;

    // A joined client with the floor and the sandbox templates.
    Client& AddSandboxClient();
    // A client with its character standing at `position`.
    Client& AddPlayer(engine::Vec3 position);

    game::PlayerInventaryManager* Hands(Client& c) const;
    // `where`'s copy of `c`'s hands.
    game::PlayerInventaryManager* HandsOn(Client& where, Client& c);
    const game::InventoryObject& Template(Client& c, const char* name);
    // Asks through `c`'s hands for a spawn and waits for it to arrive there; none on timeout.
    game::InventoryObject* SpawnFrom(Client& c, const char* templateName, int maxFrames = 300);
    // `where`'s copy of an inventory object (by view identifier); none when it is gone there.
    game::InventoryObject* ObjectOn(Client& where, int viewId);
    int CountObjects(Client& where);
    // `c` wrote that log line.
    static bool Logged(Client& c, const std::string& text);

private:
    std::string sandboxCharacterJson;
};

}  // namespace sandboxtest
