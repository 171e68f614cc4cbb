/*
 * Drives several game clients and one room server in a single process, with time that moves only
 * when a test steps it. Add builds a client's world, wires it to the shared network and clock and
 * loads the menu; Enter connects it and creates or joins the room, and the handler Add put on
 * joinedRoom loads the arena. The first client added must enter before the others, because it
 * creates the room. Both waiting methods are loops over Step.
 */
#include "MatchWorlds.h"

#include "core/DataModel.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/net/NetworkView.h"

namespace match_test {

using namespace engine;

// Taking the colliders as unit boxes, the floor's top is at -0.5 + 0.5 = 0 and the hidden floor's
// at -40.5 + 0.5 = -40, so points at 0.6 and -39.4 both start 0.6 above their floor.
const char* const kArenaScene = R"({"objects": [
    {"name": "Floor", "position": [0, -0.5, 0], "scale": [120, 1, 120],
     "components": [{"type": "BoxCollider"}]},
    {"name": "HiddenFloor", "position": [0, -40.5, 0], "scale": [10, 1, 10],
     "components": [{"type": "BoxCollider"}]},
    {"name": "Arena", "components": [{"type": "ArenaScript",
        "RespawnPointsContainer": "Arena/RespawnPoints", "HiddenPoint": "Arena/HiddenPoint"}],
     "children": [
        {"name": "RespawnPoints", "children": [
            {"name": "R1", "position": [-10, 0.6, 0]}, {"name": "R2", "position": [10, 0.6, 0]},
            {"name": "R3", "position": [0, 0.6, 10]}, {"name": "R4", "position": [0, 0.6, -10]}]},
        {"name": "HiddenPoint", "position": [0, -39.4, 0], "children": [
            {"name": "H1", "position": [-3, 0, -2]}, {"name": "H2", "position": [0, 0, -2]},
            {"name": "H3", "position": [3, 0, -2]}, {"name": "H4", "position": [-3, 0, 2]},
            {"name": "H5", "position": [0, 0, 2]}, {"name": "H6", "position": [3, 0, 2]}]}]},
    {"name": "GameController", "components": [{"type": "NetworkView", "viewId": 1},
                                              {"type": "GameController"}]},
    {"name": "Seams", "components": [{"type": "RecordingSeams"}]},
    {"name": "Crate", "components": [{"type": "InventoryItem", "_prefabName": "SavedCrate"}]}
]})";

namespace {
// Add uses the session right after loading this scene, so a scene that replaces it must hold a
// TestSession too.
const char* const kMenuScene = R"({"objects": [
    {"name": "DataModel", "components": [{"type": "DataModel"}]},
    {"name": "Session", "components": [{"type": "TestSession"}]}]})";
}  // namespace

game::GameController* MatchClient::Match() {
    World::Scope scope(*world);
    return game::GameController::instance;
}

TestSession* MatchClient::Session() {
    return world->FindObjectOfType<TestSession>();
}

RecordingSeams* MatchClient::Seams() {
    return world->FindObjectOfType<RecordingSeams>();
}

game::CharacterMotor* MatchClient::Ours() {
    game::GameController* match = Match();
    if (!match || !match->OurPlayer) return nullptr;
    return dynamic_cast<game::CharacterMotor*>(match->OurPlayer.Get());
}

game::CharacterMotor* MatchClient::CopyOf(MatchClient& other) {
    game::CharacterMotor* theirs = other.Ours();
    if (!theirs) return nullptr;
    // A networked character has the same view id on both clients, so the id read in the other
    // world finds the copy here; the result is null while no such view exists.
    NetworkView* view = net->Find(theirs->View()->ViewId());
    return view ? view->GetEntity().GetComponent<game::CharacterMotor>() : nullptr;
}

MatchWorlds::MatchWorlds(game::GameMode mode, double startClock) : mode(mode), clock(startClock) {
    Log::SetEcho(false);
    serverTransport = network.Listen("server");
    netservice::RoomServerConfig config;
    config.logger = netservice::Logger(netservice::LogLevel::Off, nullptr);
    server = std::make_unique<netservice::RoomServer>(*serverTransport, clock, config);
}

MatchWorlds::~MatchWorlds() {
    // The worlds go first, while the server, network and clock they use still exist and before log
    // echo returns.
    clients.clear();
    Log::SetEcho(true);
}

MatchClient& MatchWorlds::Add(game::TeamID team) {
    auto c = std::make_unique<MatchClient>();
    std::string name = "client" + std::to_string(clients.size() + 1);
    WorldOptions options;
    options.name = name;
    c->world = std::make_unique<engine::World>(options);
    World::Scope scope(*c->world);
    c->net = NetworkService::Of(*c->world);
    c->net->UseTransport([this, name] { return network.MakeClient("server", name); });
    c->net->UseClock(&clock);
    c->world->Store().SetString("PlayerName", "Player" + std::to_string(clients.size() + 1));
    c->world->Scenes().AddScene("TestMenu", kMenuScene);
    c->world->Scenes().AddScene(kArenaName, kArenaScene);
    // Runs after the default scenes are registered, so the hook can put its own TestMenu in their
    // place, and before the load, so stored choices are there when the menu starts.
    if (beforeMenu) beforeMenu(*c);
    c->world->Scenes().LoadSceneNow("TestMenu");
    *TestSession::mode = mode;
    c->Session()->team = team;
    NetworkService* net = c->net;
    net->joinedRoom.Add([net] { net->LoadLevel(kArenaName); });
    clients.push_back(std::move(c));
    return *clients.back();
}

bool MatchWorlds::Enter(MatchClient& c) {
    if (!c.net->ConnectUsingSettings("v1")) return false;
    if (!StepUntil([&] { return c.net->State() == netservice::ConnectionState::Connected; }))
        return false;
    bool first = &c == clients.front().get();
    bool sent = first ? c.net->CreateRoom("Match", {}) : c.net->JoinRoom("Match");
    if (!sent) return false;
    // In TeamFight the character comes only after JoinTeam, so waiting for it here would use up
    // all 2000 frames and fail.
    bool needsTeam = mode == game::GameMode::TeamFight;
    return StepUntil([&] {
        return c.net->InRoom() && !c.net->IsLoadingLevel() && c.Match() &&
               (needsTeam || c.Match()->OurPlayer);
    });
}

void MatchWorlds::JoinTeam(MatchClient& c, game::TeamID team) {
    In(c, [&] {
        c.Session()->team = team;
        c.Match()->OnCompletlyConnected();
    });
}

void MatchWorlds::Step(double dt) {
    // The clock moves first so that the server and the clients see the same time within one step.
    clock.Advance(dt);
    server->Service();
    for (auto& c : clients) c->world->Step(dt);
}

bool MatchWorlds::StepUntil(const std::function<bool()>& done, int maxFrames, double dt) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        Step(dt);
    }
    return done();
}

void MatchWorlds::StepFor(double seconds, double dt) {
    // Adding 0.5 rounds to the nearest frame: a quotient of 59.9999 still gives 60, where
    // truncation alone would give 59.
    int frames = static_cast<int>(seconds / dt + 0.5);
    for (int i = 0; i < frames; ++i) Step(dt);
}

}  // namespace match_test
