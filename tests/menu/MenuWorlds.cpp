/*
 * Runs several game clients, an optional in-process room server and plain room-making clients in
 * step on one manual clock. Adding a client builds its world, points its network service at the
 * in-process network and opens the menu. From then on time moves only through Step(), on which
 * StepUntil() and StepFor() are built. Reads of a world's singletons go through a World::Scope,
 * since each client has its own world. Loopback clients are the exception: they keep their own
 * transport and clock, and real time passes between frames.
 */
#include "MenuWorlds.h"

#include <chrono>
#include <thread>

#include "core/CatalogueEnums.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "match/RoomProperties.h"
#include "network/RoomServerAddress.h"
#include "network/SessionWorlds.h"

namespace menutest {

using namespace engine;

namespace {

// The names ScreenNamed() is asked for in turn. A screen whose field is not listed here makes
// CurrentName() return an empty string.
const char* const kScreenFields[] = {
    "mainMenuScreen",       "multiplayerConnectScreen", "bankScreen",       "gameTypeSelectScreen",
    "gameConnectionScreen", "loadSavedGameScreen",      "highscoresScreen", "settingsScreen",
    "shopScreen",           "freeMoneyScreen",          "gamblingScreen",   "singleModeScreen"};

}  // namespace

std::string ScreenPath(const std::string& screen) {
    return "Menu/Screens/" + screen;
}

std::string Control(const std::string& screen, const std::string& path) {
    return ScreenPath(screen) + "/" + path;
}

// The scope makes this client's world current, so `instance` yields this client's manager and not
// another's.
game::ScreenManager* MenuClient::Screens() {
    World::Scope scope(*world);
    return game::ScreenManager::instance;
}

game::BaseScreen* MenuClient::Current() {
    game::ScreenManager* manager = Screens();
    return manager ? manager->currentScreen.Get() : nullptr;
}

// Finds the name by comparing the current screen's pointer with each listed field. No manager, no
// current screen or no match all give "".
std::string MenuClient::CurrentName() {
    game::ScreenManager* manager = Screens();
    game::BaseScreen* current = Current();
    if (!manager || !current) return {};
    for (const char* field : kScreenFields)
        if (manager->ScreenNamed(field) == current) return field;
    return {};
}

std::string MenuClient::Front() {
    game::ScreenManager* manager = Screens();
    return manager ? In([&] { return manager->ShownName(); }) : std::string();
}

// A path that finds nothing counts as not shown, just like an entity that is inactive or sits
// under an inactive parent.
bool MenuClient::Shown(const std::string& path) {
    World::Scope scope(*world);
    Entity* e = world->Find(path);
    return e && e->ActiveInHierarchy();
}

MenuWorlds::MenuWorlds() {
    Log::SetEcho(false);
    serverTransport = network.Listen("server");
    serverConfig.logger = netservice::Logger(netservice::LogLevel::Off, nullptr);
}

// Clients and room makers go while the server and network they use still exist, and before log
// echo is turned back on, so their shutdown stays quiet.
MenuWorlds::~MenuWorlds() {
    clients.clear();
    roomMakers.clear();
    Log::SetEcho(true);
}

MenuClient& MenuWorlds::NewClient() {
    auto c = std::make_unique<MenuClient>();
    c->name = "client" + std::to_string(clients.size() + 1);
    WorldOptions options;
    options.name = c->name;
    c->world = std::make_unique<engine::World>(options);
    c->ui = std::make_unique<UiDriver>(*c->world);
    c->net = NetworkService::Of(*c->world);
    // Registers the same small scene under every map's name, so loading any map works without its
    // real content.
    for (game::MapID id : EnumInfo<game::MapID>::Values())
        c->world->Scenes().AddScene(EnumName(id), session_test::kMapScene);
    // The vector holds pointers, so the returned reference stays valid when later clients make it
    // grow.
    clients.push_back(std::move(c));
    return *clients.back();
}

// `configure` needs the loaded scene's objects but must run before the first frames, so that its
// settings are in place when they do.
void MenuWorlds::OpenMenu(MenuClient& c, const std::function<void()>& configure) {
    World::Scope scope(*c.world);
    c.world->Scenes().LoadSceneNow("MainMenu");
    configure();
    c.ui->Step(2);
}

MenuClient& MenuWorlds::Add() {
    // The server is made on first need, which leaves a test free to change serverConfig before its
    // first Add() or MakeRoom().
    if (!server)
        server = std::make_unique<netservice::RoomServer>(*serverTransport, clock, serverConfig);
    MenuClient& c = NewClient();
    MenuClient* raw = &c;
    // Each call makes a new transport under a fresh name, such as "client1#1" and then
    // "client1#2". The server address is read at call time, so a test may change it between
    // connections.
    c.net->UseTransport([this, raw] {
        raw->transportName = raw->name + "#" + std::to_string(++transports);
        return network.MakeClient(serverAddress, raw->transportName);
    });
    c.net->UseClock(&clock);
    OpenMenu(c, [] {
        // The in-process server stands in for the game's own.
        if (game::RoomServerAddress* address = game::RoomServerAddress::instance)
            address->startsLocalServer = false;
    });
    return c;
}

MenuClient& MenuWorlds::AddOnLoopback(int port) {
    realTime = true;
    MenuClient& c = NewClient();
    OpenMenu(c, [port] {
        if (game::RoomServerAddress* address = game::RoomServerAddress::instance)
            address->defaultPort = port;
    });
    return c;
}

// Steps everything while it waits, so the other clients advance too. Returns false if connecting
// or creating is refused or does not finish within the default frame limit.
bool MenuWorlds::MakeRoom(const std::string& name, int mode, int map, int maxPlayers) {
    if (!server)
        server = std::make_unique<netservice::RoomServer>(*serverTransport, clock, serverConfig);
    netservice::ClientConfig config;
    std::string transport = "maker" + std::to_string(roomMakers.size() + 1);
    config.transportFactory = [this, transport] { return network.MakeClient("server", transport); };
    config.clock = &clock;
    auto maker = std::make_unique<netservice::Client>(config);
    netservice::Client* raw = maker.get();
    roomMakers.push_back(std::move(maker));
    if (!raw->Connect("v1")) return false;
    if (!StepUntil([&] { return raw->State() == netservice::ConnectionState::Connected; }))
        return false;
    netservice::RoomOptions options;
    options.properties = {{game::RoomProperties::kMode, static_cast<std::uint8_t>(mode)},
                          {game::RoomProperties::kMap, static_cast<std::uint8_t>(map)},
                          {game::RoomProperties::kSavedGame, static_cast<std::uint8_t>(0)}};
    options.lobbyKeys = {game::RoomProperties::kMode, game::RoomProperties::kMap,
                         game::RoomProperties::kSavedGame};
    options.maxPlayers = static_cast<std::uint8_t>(maxPlayers);
    if (!raw->CreateRoom(name, options)) return false;
    return StepUntil([&] { return raw->InRoom(); });
}

// The order matters: the clock moves first so that all see the new time, then the servers run, and
// the game clients come last and can act on what was sent in the same step.
void MenuWorlds::Step(double dt) {
    if (realTime) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    clock.Advance(dt);
    if (server) server->Service();
    if (alsoService) alsoService();
    for (auto& maker : roomMakers) maker->Service();
    for (auto& c : clients) c->world->Step(dt);
}

// Tests the condition before each step and once more after the last, so a condition that already
// holds costs no frame. The default 1200 frames make 20 seconds of game time.
bool MenuWorlds::StepUntil(const std::function<bool()>& done, int maxFrames, double dt) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        Step(dt);
    }
    return done();
}

void MenuWorlds::StepFor(double seconds, double dt) {
    // Rounds to the nearest whole frame. A quotient that lands just under 6 for 0.1 seconds would
    // lose a frame if simply cut off.
    int frames = static_cast<int>(seconds / dt + 0.5);
    for (int i = 0; i < frames; ++i) Step(dt);
}

}  // namespace menutest
