/*
 * Builds game worlds that share one in-process room server and one manual clock, and steps them
 * together so that network tests need not wait in real time. Add loads the menu into a new world,
 * gives it a transport factory and hooks the session's events to the client's counters; Connect
 * then takes it to the lobby. The clock and the server advance only in Step, which StepUntil and
 * StepFor repeat. The session and match instances are looked up in the world in scope, so code
 * touching them runs under a World::Scope, as In provides.
 */
#include "SessionWorlds.h"

#include "core/CatalogueEnums.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"

namespace session_test {

using namespace engine;

TR_REGISTER_COMPONENT(MenuProbe)

const char* const kMapScene = R"({"objects": [
    {"name": "Floor", "position": [0, -0.5, 0], "scale": [80, 1, 80],
     "components": [{"type": "BoxCollider"}]},
    {"name": "Arena", "components": [{"type": "ArenaScript",
        "RespawnPointsContainer": "Arena/RespawnPoints", "HiddenPoint": "Arena/HiddenPoint"}],
     "children": [
        {"name": "RespawnPoints", "children": [
            {"name": "R1", "position": [-5, 0.6, 0]}, {"name": "R2", "position": [5, 0.6, 0]}]},
        {"name": "HiddenPoint", "position": [0, -30, 0]}]},
    {"name": "GameController", "components": [{"type": "NetworkView", "viewId": 1},
                                              {"type": "GameController"}]}
]})";

namespace {
// The game's menu comes with more; the session needs the catalogue, the storage and itself.
const char* const kMenuScene = R"({"objects": [
    {"name": "DataModel", "components": [{"type": "DataModel"}]},
    {"name": "StorageController", "components": [{"type": "StorageController"}]},
    {"name": "MultiplayerController", "components": [{"type": "MultiplayerController"}]},
    {"name": "MenuProbe", "components": [{"type": "MenuProbe"}]}]})";
}  // namespace

void MenuProbe::OnCreate() {
    IConnectionScreen::current = static_cast<IConnectionScreen*>(this);
    IAdsController::current = static_cast<IAdsController*>(this);
}

game::MultiplayerController* SessionClient::Session() {
    World::Scope scope(*world);
    return game::MultiplayerController::instance;
}

game::GameController* SessionClient::Match() {
    World::Scope scope(*world);
    return game::GameController::instance;
}

MenuProbe* SessionClient::Probe() {
    return world->FindObjectOfType<MenuProbe>();
}

SessionWorlds::SessionWorlds() {
    Log::SetEcho(false);
    serverTransport = network.Listen("server");
    serverConfig.logger = netservice::Logger(netservice::LogLevel::Off, nullptr);
}

SessionWorlds::~SessionWorlds() {
    // The worlds go first, while the network and server they talk to still exist and with echo
    // still off.
    clients.clear();
    Log::SetEcho(true);
}

SessionClient& SessionWorlds::Add() {
    if (!server)
        server = std::make_unique<netservice::RoomServer>(*serverTransport, clock, serverConfig);
    auto c = std::make_unique<SessionClient>();
    c->name = "client" + std::to_string(clients.size() + 1);
    WorldOptions options;
    options.name = c->name;
    c->world = std::make_unique<engine::World>(options);
    World::Scope scope(*c->world);
    c->net = NetworkService::Of(*c->world);
    // The lambdas below keep this pointer. It stays valid as clients grows, because the vector
    // moves the unique_ptr and not the client.
    SessionClient* raw = c.get();
    c->net->UseTransport([this, raw] {
        raw->transportName = raw->name + "#" + std::to_string(++transports);
        return network.MakeClient(serverAddress, raw->transportName);
    });
    c->net->UseClock(&clock);
    // The ids 0 to 27 get the same scene text, each under its own name, so tests tell maps apart
    // by the scene name.
    for (int id = 0; id < 28; ++id)
        c->world->Scenes().AddScene(EnumName(static_cast<game::MapID>(id)), kMapScene);
    c->world->Scenes().AddScene("MainMenu", kMenuScene);
    c->world->Scenes().LoadSceneNow("MainMenu");
    game::MultiplayerController* session = raw->Session();
    session->ConnectionFailed.Add([raw] { ++raw->connectionFailed; });
    session->JoinRoomFailed.Add([raw] { ++raw->joinRoomFailed; });
    session->CreateRoomFailed.Add([raw] { ++raw->createRoomFailed; });
    session->RoomListUpdated.Add([raw] { ++raw->roomListUpdated; });
    game::MultiplayerController::JoinedLobby->Add([raw] { ++raw->joinedLobby; });
    game::MultiplayerController::MasterClientChanged->Add([raw] { ++raw->masterChanged; });
    game::MultiplayerController::RoomPropertiesChanged->Add([raw] { ++raw->propertiesChanged; });
    clients.push_back(std::move(c));
    return *clients.back();
}

bool SessionWorlds::Connect(SessionClient& c) {
    In(c, [&] {
        c.Session()->ConnectToNetwork();
        return 0;
    });
    return StepUntil([&] { return c.net->InLobby(); });
}

void SessionWorlds::Step(double dt) {
    clock.Advance(dt);
    // The server runs before the clients, so what a client sends during its step is served in the
    // next Step at the earliest.
    if (server) server->Service();
    for (auto& c : clients) c->world->Step(dt);
}

bool SessionWorlds::StepUntil(const std::function<bool()>& done, int maxFrames, double dt) {
    // The condition is tested before each step, so one that already holds costs no frame, and once
    // more after the last step.
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        Step(dt);
    }
    return done();
}

void SessionWorlds::StepFor(double seconds, double dt) {
    // Rounds to the nearest frame: 0.5 / (1.0 / 60) could come out just under 30, and a plain cast
    // would then give 29.
    int frames = static_cast<int>(seconds / dt + 0.5);
    for (int i = 0; i < frames; ++i) Step(dt);
}

}  // namespace session_test
