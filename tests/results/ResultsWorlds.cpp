/*
 * Runs several game clients and, unless a real port is given, their room server in one process,
 * with time moved by hand. Add builds a client's world, network and scenes and leaves it on the
 * menu; Enter then connects it and creates or joins the shared room. Everything after that
 * advances through Step, which StepUntil and StepFor repeat. Game singletons are kept per world,
 * so code that touches them must first open that world's scope, as In does.
 */
#include "ResultsWorlds.h"

#include <chrono>
#include <thread>

#include "core/CatalogueEnums.h"
#include "core/GameConfigData.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkView.h"

namespace results_test {

using namespace engine;

namespace {

const char* const kMenuScene = R"({"objects": [
    {"template": "DataModel"},
    {"name": "StorageController", "components": [{"type": "StorageController"}]},
    {"name": "MultiplayerController", "components": [{"type": "MultiplayerController"}]}]})";

// The hidden point stands 0.6 above the -40 level, just as the respawn points stand 0.6 above 0,
// each over its own floor. GameController has a fixed view id because every client loads this
// scene for itself and the copies must answer to the same id.
const char* const kMapScene = R"({"objects": [
    {"name": "MainCamera", "tag": "MainCamera", "position": [0, 20, -30],
     "components": [{"type": "Camera"}, {"type": "TPSCamera"},
                    {"type": "FPSCamera", "enabled": false}, {"type": "CarOrPlayerSwitcher"}]},
    {"name": "Floor", "position": [0, -0.5, 0], "scale": [120, 1, 120],
     "components": [{"type": "BoxCollider"}]},
    {"name": "HiddenFloor", "position": [0, -40.5, 0], "scale": [30, 1, 30],
     "components": [{"type": "BoxCollider"}]},
    {"name": "Arena", "components": [{"type": "ArenaScript",
        "RespawnPointsContainer": "Arena/RespawnPoints", "HiddenPoint": "Arena/HiddenPoint"}],
     "children": [
        {"name": "RespawnPoints", "children": [
            {"name": "R1", "position": [-12, 0.6, 0]}, {"name": "R2", "position": [12, 0.6, 0]},
            {"name": "R3", "position": [0, 0.6, 12]}, {"name": "R4", "position": [0, 0.6, -12]},
            {"name": "R5", "position": [-24, 0.6, 12]}, {"name": "R6", "position": [24, 0.6, -12]}]},
        {"name": "HiddenPoint", "position": [0, -39.4, 0]}]},
    {"name": "GameController", "components": [{"type": "NetworkView", "viewId": 1},
                                              {"type": "GameController"}]},
    {"template": "GameWindow"}
]})";

constexpr const char* kRoom = "Match";

}  // namespace

game::MultiplayerController* ResultsClient::Session() {
    World::Scope scope(*world);
    return game::MultiplayerController::instance;
}

game::GameController* ResultsClient::Match() {
    World::Scope scope(*world);
    return game::GameController::instance;
}

game::GameWindow* ResultsClient::Window() {
    World::Scope scope(*world);
    return game::GameWindow::instance;
}

game::CharacterMotor* ResultsClient::Ours() {
    game::GameController* match = Match();
    return match ? game::CharacterMotor::Of(match->OurPlayer.Get()) : nullptr;
}

// A networked object has the same view id on every client, so the id read in the other world finds
// its copy here. Null until both the original and the copy exist.
game::CharacterMotor* ResultsClient::CopyOf(ResultsClient& other) {
    game::CharacterMotor* theirs = other.Ours();
    if (!theirs || !theirs->View()) return nullptr;
    NetworkView* view = net->Find(theirs->View()->ViewId());
    return view ? view->GetEntity().GetComponent<game::CharacterMotor>() : nullptr;
}

// An inactive parent makes the object count as not shown. A missing window or an unknown path also
// gives false, so a negative check depends on the path being spelt right.
bool ResultsClient::Shown(const std::string& path) {
    game::GameWindow* window = Window();
    Transform* found = window ? window->GetTransform().Find(path) : nullptr;
    return found && found->GetEntity().ActiveInHierarchy();
}

ResultsWorlds::ResultsWorlds(game::GameMode mode, int realServerPort)
    : mode(mode), realPort(realServerPort) {
    Log::SetEcho(false);
    if (!realPort) {
        serverTransport = network.Listen("server");
        netservice::RoomServerConfig config;
        config.logger = netservice::Logger(netservice::LogLevel::Off, nullptr);
        server = std::make_unique<netservice::RoomServer>(*serverTransport, clock, config);
    }
}

ResultsWorlds::~ResultsWorlds() {
    // The worlds go first, while the echo is still off, so that anything they log on the way down
    // stays quiet.
    clients.clear();
    Log::SetEcho(true);
}

ResultsClient& ResultsWorlds::Add(const std::string& name) {
    auto c = std::make_unique<ResultsClient>();
    c->name = name.empty() ? "Player" + std::to_string(clients.size() + 1) : name;
    WorldOptions options;
    options.name = "client" + std::to_string(clients.size() + 1);
    // Each client has its own fixed seed, so clients differ from one another but a rerun draws the
    // same numbers.
    options.seed = 77 + clients.size();
    c->world = std::make_unique<engine::World>(options);
    World::Scope scope(*c->world);
    c->net = NetworkService::Of(*c->world);
    if (realPort) {
        c->net->UseServer("127.0.0.1", static_cast<uint16_t>(realPort));
    } else {
        std::string transport = options.name;
        c->net->UseTransport([this, transport] { return network.MakeClient("server", transport); });
        c->net->UseClock(&clock);
    }
    c->world->Store().SetString("PlayerName", c->name);
    // Every map id leads to the same small map, so it does not matter which one the room loads.
    for (int id = 0; id < 28; ++id)
        c->world->Scenes().AddScene(EnumName(static_cast<game::MapID>(id)), kMapScene);
    c->world->Scenes().AddScene("MainMenu", kMenuScene);
    c->world->Scenes().LoadSceneNow("MainMenu");
    *game::MultiplayerController::gameType = mode;
    game::GameController::gameConfigData->levelDuration = levelDuration;
    clients.push_back(std::move(c));
    return *clients.back();
}

bool ResultsWorlds::Enter(ResultsClient& c, bool waitForCharacter) {
    In(c, [&] {
        c.Session()->ConnectToNetwork();
        return 0;
    });
    if (!StepUntil([&] { return c.net->InLobby(); })) return false;
    // The client added first creates the room, so it must also enter first; the others join by
    // name and need the room to exist.
    bool first = &c == clients.front().get();
    In(c, [&] {
        if (first)
            c.Session()->CreateRoom(kRoom, 10);
        else
            c.Session()->JoinRandomRoomWithThisName(kRoom);
        return 0;
    });
    return StepUntil([&] {
        return c.net->InRoom() && !c.net->IsLoadingLevel() && c.Match() && c.Window() &&
               (!waitForCharacter || c.Ours());
    });
}

void ResultsWorlds::Step(double dt) {
    if (realPort) {
        std::this_thread::sleep_for(std::chrono::duration<double>(dt));
    } else {
        // The server is served before the worlds step, so what a client sends in one step is
        // handled in the next at the earliest. A real server runs on wall time, which is why the
        // other branch sleeps instead.
        clock.Advance(dt);
        server->Service();
    }
    for (auto& c : clients) c->world->Step(dt);
}

bool ResultsWorlds::StepUntil(const std::function<bool()>& done, int maxFrames, double dt) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        Step(dt);
    }
    // One more check, for a condition that the last step made true.
    return done();
}

void ResultsWorlds::StepFor(double seconds, double dt) {
    // Rounds to the nearest frame, since a quotient such as 11.9999 would otherwise be cut to 11.
    int frames = static_cast<int>(seconds / dt + 0.5);
    for (int i = 0; i < frames; ++i) Step(dt);
}

bool ResultsWorlds::Kill(ResultsClient& killer, ResultsClient& victim) {
    game::CharacterMotor* shooter = killer.Ours();
    game::CharacterMotor* target = victim.Ours();
    if (!shooter || !target) return false;
    int shooterId = shooter->ViewId();
    // The hit lands on the killer's screen; the victim's owner applies it.
    game::CharacterMotor* copy = killer.CopyOf(victim);
    if (!copy) return false;
    In(killer, [&] {
        copy->ApplyDamage(250, shooterId);
        return 0;
    });
    // Judged by the victim's own character, not the copy that was hit, so true means the damage
    // crossed the network. The limit is 4 seconds.
    return StepUntil([&] { return target->HP() <= 0; }, 240);
}

}  // namespace results_test
