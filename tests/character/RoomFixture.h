#pragma once
// Several clients of one in-process room server, each a world with a match controller, and full
// player characters (weapons, damage receiver, ghost, pickup trigger) network-instantiated from
// a test template with the six bytes of a player's instantiation data. Vehicles are
// network-instantiated from a small template of their own.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CharacterFixture.h"
#include "character/CharacterMotor.h"
#include "core/GameEnums.h"
#include "core/VehicleType.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Entity.h"
#include "engine/core/World.h"
#include "engine/net/NetworkService.h"
#include "engine/net/NetworkView.h"
#include "netservice/InProcessNetwork.h"
#include "netservice/RoomServer.h"

namespace game {
class GameController;
class Vehicle;
}  // namespace game

namespace chartest {

class TestWeapon;

// Notes the hit points every "UpdateHP" carries, and the deaths and respawns it sees.
class LifeProbe : public engine::Component {
    TR_COMPONENT(LifeProbe, engine::Component)
public:
    std::vector<int> updates;
    int crashes = 0;
    int respawns = 0;
    static void Reflect(engine::TypeBuilder<LifeProbe>& t) {
        t.Method("UpdateHP", &LifeProbe::UpdateHP);
    }
    void Start() override;
    void UpdateHP(std::uint8_t hp) { updates.push_back(hp); }
};

struct Client {
    std::unique_ptr<engine::World> world;
    engine::NetworkService* net = nullptr;
    game::GameController* match = nullptr;
    game::CharacterMotor* player = nullptr;  // this client's own character
};

class RoomTest : public ::testing::Test {
public:
    static constexpr const char* kCharacterTemplate = "RoomCharacter";
    static constexpr const char* kVehicleTemplate = "RoomVehicle";

    void SetUp() override;
    void TearDown() override;

    // A client that has joined the room, with its match controller.
    Client& AddClient(game::CameraMode mode = game::CameraMode::FPS);
    // Its character at `position`, and every other client's copy of it.
    game::CharacterMotor* Spawn(Client& c, engine::Vec3 position,
                                game::TeamID team = game::TeamID::None);
    // A vehicle owned by `c`, shown on every client.
    game::Vehicle* SpawnVehicle(Client& c, game::VehicleType kind, engine::Vec3 position);

    // `client`'s copy of a networked object's component.
    template <class T>
    T* On(Client& client, const T* original);
    game::CharacterMotor* CopyOn(Client& client, const game::CharacterMotor* original) {
        return On(client, original);
    }
    TestWeapon* CurrentGun(game::CharacterMotor* motor);

    void Step(int frames = 1);
    // Steps every client but `idle`, whose world stands still (and sends nothing).
    void StepOthers(Client& idle, int frames = 1);
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 600);
    void In(Client& c, const std::function<void()>& action);
    // Every client shows `motor`'s copy (and the owner itself) with the same hit points.
    bool HitPointsEverywhere(const game::CharacterMotor* motor, float hp);

    netservice::ManualClock clock{500};
    netservice::InProcessNetwork network{clock, 3};
    std::unique_ptr<netservice::ServerTransport> serverTransport;
    std::unique_ptr<netservice::RoomServer> server;
    std::vector<std::unique_ptr<Client>> clients;
    game::GameMode mode = game::GameMode::PvP;
    // A test's own character template, in place of the fixture's, for every client it adds.
    const char* characterJson = nullptr;
    // The fixture's character with more components (JSON objects, comma-separated) and more
    // children.
    static std::string CharacterJsonWith(const std::string& components, const std::string& children);
    // Runs in every client's world before it joins (templates that objects of the room need).
    std::function<void(engine::World&)> prepareWorld;
};

template <class T>
T* RoomTest::On(Client& client, const T* original) {
    if (!original) return nullptr;
    const engine::NetworkView* view = original->GetEntity().template GetComponent<engine::NetworkView>();
    if (!view) return nullptr;
    engine::NetworkView* there = client.net->Find(view->ViewId());
    return there ? there->GetEntity().template GetComponent<T>() : nullptr;
}

}  // namespace chartest
