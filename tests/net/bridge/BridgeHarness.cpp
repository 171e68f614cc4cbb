/*
 * Builds a multiplayer session inside one process: the constructor starts a room server on an
 * in-process network, and AddPlayer makes game worlds whose network services connect to it and
 * whose notifications are kept as text lines. The server and the network services share one manual
 * clock, so time stands still between calls to Step, and the waiting helpers are loops over Step.
 * A test adds its players first, then calls ConnectAll, then Gather.
 */
#include "BridgeHarness.h"

#include <algorithm>

#include "BridgeProbes.h"
#include "engine/core/Log.h"

namespace bridgetest {

using namespace engine;

namespace {

// Each row is a template name and its JSON; AddPlayer registers all rows in each world, so a name
// spawned by one client can be built by the others.
const char* const kTemplates[][2] = {
    {"NetBox",
     R"({"components": [{"type": "NetworkView", "ownershipOption": "Takeover"},
                        {"type": "CallProbe"}, {"type": "EchoProbe"}, {"type": "CounterProbe"}]})"},
    {"NetCar",
     R"({"components": [{"type": "NetworkView", "ownershipOption": "Request"},
                        {"type": "CallProbe"}, {"type": "TransformSync", "smoothing": 0}]})"},
    {"Rider",
     R"({"components": [{"type": "NetworkView"}, {"type": "CallProbe"},
                        {"type": "CharacterController"}, {"type": "FallingProbe"},
                        {"type": "TransformSync"}]})"},
    {"Walker",
     R"({"components": [{"type": "NetworkView"},
                        {"type": "TransformSync", "smoothing": 0, "extrapolate": true}]})"},
    {"Plain", R"({"components": [{"type": "CallProbe"}]})"},
};

}  // namespace

// Matches a whole line exactly, at any position: events is not cleared here, so a line from long
// ago still counts.
bool Player::Saw(const std::string& line) const {
    return std::find(events.begin(), events.end(), line) != events.end();
}

BridgeHarness::BridgeHarness() {
    Log::SetEcho(false);
    // Lines left by an earlier test would otherwise be counted in this one.
    Journal().clear();
    serverTransport = network.Listen("server");
    netservice::RoomServerConfig config;
    config.logger = netservice::Logger(netservice::LogLevel::Off, nullptr);
    server = std::make_unique<netservice::RoomServer>(*serverTransport, clock, config);
}

BridgeHarness::~BridgeHarness() {
    // The worlds go first, while the server and network they talk to still exist and the log echo
    // is still off.
    players.clear();
    Log::SetEcho(true);
}

Player& BridgeHarness::AddPlayer() {
    auto p = std::make_unique<Player>();
    // Names follow the order of adding: the first player is w1, because the vector is still empty
    // here.
    std::string name = "w" + std::to_string(players.size() + 1);
    WorldOptions options;
    options.name = name;
    p->world = std::make_unique<World>(options);
    World::Scope scope(*p->world);
    for (auto& [templateName, json] : kTemplates)
        p->world->Templates().AddFromJson(templateName, json);
    p->net = NetworkService::Of(*p->world);
    p->net->UseTransport([this, name] { return network.MakeClient("server", name); });
    p->net->UseClock(&clock);
    p->net->SetNickname("Nick" + name);
    // The handlers keep this raw pointer. It stays valid when the vector grows, since only the
    // unique_ptr moves and not the Player, and the returned reference holds for the same reason.
    Player* raw = p.get();
    auto note = [raw](std::string line) { raw->events.push_back(std::move(line)); };
    NetworkService& n = *p->net;
    n.connectedToMaster.Add([note] { note("ConnectedToMaster"); });
    n.joinedLobby.Add([note] { note("JoinedLobby"); });
    n.roomListUpdated.Add([note] { note("RoomListUpdated"); });
    n.createdRoom.Add([note] { note("CreatedRoom"); });
    n.joinedRoom.Add([note] { note("JoinedRoom"); });
    n.leftRoom.Add([note] { note("LeftRoom"); });
    n.createRoomFailed.Add([note](netservice::ErrorCode c) {
        note(std::string("CreateRoomFailed ") + netservice::ErrorText(c));
    });
    n.joinRandomFailed.Add([note](netservice::ErrorCode c) {
        note(std::string("JoinRandomFailed ") + netservice::ErrorText(c));
    });
    n.disconnected.Add(
        [note](netservice::DisconnectCause c) { note("Disconnected " + std::to_string(int(c))); });
    n.masterClientSwitched.Add([note](int32_t m) { note("MasterSwitched " + std::to_string(m)); });
    n.playerLeft.Add([note](const netservice::PlayerInfo& pl) {
        note("PlayerLeft " + std::to_string(pl.actor));
    });
    n.roomPropertiesChanged.Add([note](const netservice::PropertyMap& props) {
        for (auto& [k, v] : props) note("Property " + k + "=" + netservice::Describe(v));
    });
    n.ownershipRequested.Add([note](NetworkView* v, int32_t requester) {
        note("OwnershipRequest " + std::to_string(v->ViewId()) + " by " +
             std::to_string(requester));
    });
    n.ownershipTransferred.Add([note](NetworkView* v, int32_t owner, int32_t previous) {
        // View, new owner, previous owner: "Owner 1001 3 1" means actor 3 took view 1001 from
        // actor 1.
        note("Owner " + std::to_string(v->ViewId()) + " " + std::to_string(owner) + " " +
             std::to_string(previous));
    });
    players.push_back(std::move(p));
    return *players.back();
}

// The clock moves before anything runs, and the server before the worlds, so what a world sends in
// its step is serviced in the next Step at the earliest.
void BridgeHarness::Step(double dt) {
    clock.Advance(dt);
    server->Service();
    for (auto& p : players) p->world->Step(dt);
}

// The condition is tested before each frame and once more after the last, so one that already
// holds costs no time and maxFrames of 0 still tests it.
bool BridgeHarness::StepUntil(const std::function<bool()>& pred, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (pred()) return true;
        Step();
    }
    return pred();
}

void BridgeHarness::StepFor(double seconds) {
    // Adding 0.5 rounds to the nearest frame, so a product just below a whole number loses none:
    // 0.1 s gives 6.5, cut to 6 steps.
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) Step();
}

bool BridgeHarness::ConnectAll() {
    for (auto& p : players) {
        if (!p->net->IsConnected() && !p->net->ConnectUsingSettings("v1")) return false;
    }
    return StepUntil([&] {
        return std::all_of(players.begin(), players.end(),
                           [](auto& p) { return p->Saw("ConnectedToMaster"); });
    });
}

// Needs at least one player. Each one is in the room before the next asks to join, so actor
// numbers follow the players' order, and tests can expect players[2] to be actor 3.
bool BridgeHarness::Gather(const std::string& room, netservice::RoomOptions options) {
    if (!players[0]->net->CreateRoom(room, options)) return false;
    if (!StepUntil([&] { return players[0]->net->InRoom(); })) return false;
    for (size_t i = 1; i < players.size(); ++i) {
        if (!players[i]->net->JoinRoom(room)) return false;
        if (!StepUntil([&] { return players[i]->net->InRoom(); })) return false;
    }
    // Six more frames let the earlier players hear of the last one to join.
    StepFor(0.1);
    return true;
}

}  // namespace bridgetest
