/*
 * Runs one room server and several client worlds in a single process, all on one manual clock, so
 * a test decides how far time moves. SetUp builds the server side, AddClient brings a new world
 * into the room "Arena", and Spawn and SpawnVehicle instantiate an object through one client and
 * step until the others show it too. Within the fixture the clock moves only in Step and
 * StepOthers, which the waiting calls rest on. Clients have to be added before anything can be
 * spawned, and code that works on a world needs that world's Scope, which In provides for tests.
 */
#include "RoomFixture.h"

#include "TestWeapon.h"
#include "core/GameConfigData.h"
#include "engine/core/Log.h"
#include "engine/math/Quat.h"
#include "match/GameController.h"
#include "vehicles/Vehicle.h"
#include "weapons/PlayerWeaponManager.h"

namespace chartest {

// Registration lets the character JSON below name the probe by its type.
TR_REGISTER_COMPONENT(LifeProbe)

void LifeProbe::Start() {
    // The probe has to sit on the same entity as a CharacterMotor, because the pointer is used
    // without a check.
    auto* motor = GetEntity().GetComponent<game::CharacterMotor>();
    motor->PlayerCrashed.Add(this, [this](game::CharacterMotor*) { ++crashes; });
    motor->PlayerRespawned.Add(this, [this](game::CharacterMotor*) { ++respawns; });
}

namespace {

// Feet at the origin, tagged as a player as the game's own character is; a pickup trigger around
// the body; two guns in the hand, both free.
constexpr const char* kCharacterJson = R"({"tag": "Player", "components": [
    {"type": "NetworkView"},
    {"type": "CharacterController", "radius": 0.5, "height": 2, "center": [0, 1, 0]},
    {"type": "CharacterMotor", "Arms": "Arms", "bodyContainer": "Body",
     "FPSCameraPosition": "Arms/Head", "shadowPlane": "Shadow", "ghostPrefab": "Ghost",
     "grenagePivot": "Arms/Hand", "hudPivot": "HudPivot"},
    {"type": "PlayerWeaponManager", "InActiveGunsContainer": "Arms/Guns"},
    {"type": "DamageReciver2"},
    {"type": "CharacterInputController"},
    {"type": "LifeProbe"}],
  "children": [
    {"name": "Arms", "position": [0, 1.5, 0], "children": [
        {"name": "Head"},
        {"name": "Hand", "position": [0.5, 0, 0.5]},
        {"name": "Guns", "children": [
            {"name": "Pistol", "active": false, "components": [
                {"type": "TestWeapon", "magazineCapacity": 10, "totalAmmoCount": 30},
                {"type": "ShopItem", "id": "pistol", "isFreeGood": true}]},
            {"name": "Rifle", "active": false, "components": [
                {"type": "TestWeapon", "weaponIndexForAnimator": 1,
                 "shootBtnMode": "ShootOnUp", "hasSniperMode": true},
                {"type": "ShopItem", "id": "rifle", "isFreeGood": true}]}]}]},
    {"name": "Body"},
    {"name": "Shadow"},
    {"name": "HudPivot", "position": [0, 2.7, 0]},
    {"name": "PickupTrigger", "components": [
        {"type": "SphereCollider", "isTrigger": true, "radius": 1.1, "center": [0, 1, 0]}]},
    {"name": "Ghost", "active": false, "components": [{"type": "PlayerGhost"}]}]})";

// A box on the ground with a driver's seat and a tag pivot of its own.
constexpr const char* kVehicleJson = R"({"components": [
    {"type": "NetworkView", "ownershipOption": "Takeover"},
    {"type": "Vehicle", "PlayerPlacePivot": "Seat", "hudPivot": "Tag", "maxHP": 100},
    {"type": "BoxCollider", "size": [2, 1, 4], "center": [0, 0.5, 0]}],
  "children": [
    {"name": "Seat", "position": [0, 1, 0]},
    {"name": "Tag", "position": [0, 3, 0]}]})";

}  // namespace

std::string RoomTest::CharacterJsonWith(const std::string& components,
                                        const std::string& children) {
    // Both insertions go just before a closing bracket and bring their own leading comma, so
    // neither argument may be empty. The first bracket is found through the LifeProbe entry, which
    // must stay last in the components and spelled exactly as here. The second is the last "]}" of
    // the text, which closes the outermost list of children.
    std::string json = kCharacterJson;
    const std::string probe = R"({"type": "LifeProbe"}])";
    json.insert(json.find(probe) + probe.size() - 1, ",\n    " + components);
    json.insert(json.rfind("]}"), ",\n    " + children);
    return json;
}

void RoomTest::SetUp() {
    engine::Log::SetEcho(false);
    // The mode is read at each call, so a test may change it after SetUp. The function holds this
    // fixture, which is why TearDown takes it away again.
    game::GameConfigData::gameModeSource = [this] { return mode; };
    serverTransport = network.Listen("server");
    netservice::RoomServerConfig config;
    config.logger = netservice::Logger(netservice::LogLevel::Off, nullptr);
    server = std::make_unique<netservice::RoomServer>(*serverTransport, clock, config);
}

void RoomTest::TearDown() {
    // An error logged in any client's world fails the test, even if the test's own checks passed.
    // The logs belong to the worlds, so they are read before the clients go.
    for (auto& c : clients)
        for (const auto& line : c->world->Logs().Lines())
            EXPECT_NE(line.level, engine::LogLevel::Error)
                << c->world->Options().name << ": " << line.text;
    // The worlds are destroyed while the mode source, the server and the network still exist.
    clients.clear();
    game::GameConfigData::gameModeSource = nullptr;
    engine::Log::SetEcho(true);
}

Client& RoomTest::AddClient(game::CameraMode cameraMode) {
    auto client = std::make_unique<Client>();
    Client& c = *client;
    // Names count from one: the first client is "c1", the second "c2".
    std::string name = "c" + std::to_string(clients.size() + 1);
    engine::WorldOptions options;
    options.name = name;
    c.world = std::make_unique<engine::World>(options);
    // The client joins the list before it connects, because StepUntil steps only the worlds in the
    // list. The reference stays good when the list grows, since the list holds pointers.
    clients.push_back(std::move(client));
    engine::World::Scope scope(*c.world);
    c.world->Templates().AddFromJson(kCharacterTemplate,
                                     characterJson ? characterJson : kCharacterJson);
    c.world->Templates().AddFromJson(kVehicleTemplate, kVehicleJson);
    if (prepareWorld) prepareWorld(*c.world);
    c.net = engine::NetworkService::Of(*c.world);
    // The name is captured by copy, so the factory does not depend on a local of this function.
    c.net->UseTransport([this, name] { return network.MakeClient("server", name); });
    c.net->UseClock(&clock);
    // These checks are EXPECT because gtest's fatal ones need a function returning void. After a
    // failure the set-up goes on.
    EXPECT_TRUE(c.net->ConnectUsingSettings("v1"));
    EXPECT_TRUE(StepUntil(
        [&] { return c.net->State() == netservice::ConnectionState::Connected; }));
    // The new client is already counted, so a size of one means that the room has yet to be made.
    // Later clients join it by the same name.
    bool first = clients.size() == 1;
    EXPECT_TRUE(first ? c.net->CreateRoom("Arena", netservice::RoomOptions{})
                      : c.net->JoinRoom("Arena"));
    EXPECT_TRUE(StepUntil([&] { return c.net->InRoom(); }));
    // Only what the characters ask of the match: no clock, and no player of its own making.
    engine::Entity* controller = c.world->CreateEntity("GameController");
    controller->AddComponent<engine::NetworkView>();
    c.match = controller->AddComponent<game::GameController>();
    c.match->SetEnabled(false);
    c.match->cameraMode = cameraMode;
    return c;
}

game::CharacterMotor* RoomTest::Spawn(Client& c, engine::Vec3 position, game::TeamID team) {
    engine::World::Scope scope(*c.world);
    // Five zeros for skin, hat, shoes, eyes and smile, then the team, in the order the character
    // reads them.
    std::vector<engine::Value> data{std::uint8_t(0), std::uint8_t(0), std::uint8_t(0),
                                    std::uint8_t(0), std::uint8_t(0),
                                    std::uint8_t(static_cast<int>(team))};
    engine::NetworkView* view = c.net->Instantiate(kCharacterTemplate, position,
                                                   engine::Quat::Identity(), 0, data);
    EXPECT_NE(view, nullptr);
    if (!view) return nullptr;
    c.player = view->GetEntity().GetComponent<game::CharacterMotor>();
    // A second Spawn by the same client replaces both pointers, while the earlier character stays
    // in the room.
    c.match->OurPlayer = c.player;
    game::CharacterMotor* mine = c.player;
    // Waits until every client, the owner included, has a started copy with a TestWeapon in its
    // hand. A template given through characterJson needs such a gun too, or the wait runs out and
    // the check fails.
    EXPECT_TRUE(StepUntil([&] {
        for (auto& other : clients) {
            game::CharacterMotor* copy = CopyOn(*other, mine);
            if (!copy || !copy->HasStarted() || !CurrentGun(copy)) return false;
        }
        return true;
    }));
    return mine;
}

game::Vehicle* RoomTest::SpawnVehicle(Client& c, game::VehicleType kind, engine::Vec3 position) {
    engine::World::Scope scope(*c.world);
    engine::NetworkView* view =
        c.net->Instantiate(kVehicleTemplate, position, engine::Quat::Identity(), 0, {});
    EXPECT_NE(view, nullptr);
    if (!view) return nullptr;
    auto* vehicle = view->GetEntity().GetComponent<game::Vehicle>();
    // The instantiation data is empty and carries no kind, so it is written by hand: here on the
    // owner's vehicle, and on the other copies once they exist.
    vehicle->vehicleType = kind;
    EXPECT_TRUE(StepUntil([&] {
        for (auto& other : clients)
            if (!On(*other, vehicle)) return false;
        return true;
    }));
    // Every client's copy is of the same kind, as a template would make it.
    for (auto& other : clients) On(*other, vehicle)->vehicleType = kind;
    return vehicle;
}

// Null when there is no motor, no manager or no weapon in hand, and also when the weapon is not a
// TestWeapon.
TestWeapon* RoomTest::CurrentGun(game::CharacterMotor* motor) {
    game::PlayerWeaponManager* manager = motor ? motor->playerWeaponManager.Get() : nullptr;
    return manager ? dynamic_cast<TestWeapon*>(manager->CurrentWeapon.Get()) : nullptr;
}

void RoomTest::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        // The clock goes first, so that the server and every world work at the same new time.
        clock.Advance(kFrame);
        server->Service();
        for (auto& c : clients) c->world->Step(kFrame);
    }
}

void RoomTest::StepOthers(Client& idle, int frames) {
    for (int i = 0; i < frames; ++i) {
        clock.Advance(kFrame);
        server->Service();
        // Only the world stands still. The shared clock and the server go on, so the idle client
        // has had fewer frames than the time that has passed.
        for (auto& c : clients)
            if (c.get() != &idle) c->world->Step(kFrame);
    }
}

// Checks before each step, so a condition that already holds costs no frame, and once more after
// the last. With maxFrames of 2 that is check, step, check, step, check.
bool RoomTest::StepUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        Step();
    }
    return done();
}

// An ASSERT that fails inside the action leaves only the action, and the test goes on after this
// call.
void RoomTest::In(Client& c, const std::function<void()>& action) {
    engine::World::Scope scope(*c.world);
    action();
}

// The comparison is exact, and a client without a copy counts as a failure. The motor must still
// exist, since its view id is what finds the copies.
bool RoomTest::HitPointsEverywhere(const game::CharacterMotor* motor, float hp) {
    for (auto& c : clients) {
        game::CharacterMotor* copy = CopyOn(*c, motor);
        if (!copy || copy->playerInfo.hitPoints != hp) return false;
    }
    return true;
}

}  // namespace chartest
