#pragma once
// Game clients in one process, each starting on the game's own menu scene (content/scenes/
// MainMenu.json) and played by clicks through the interface, on one in-process room server and
// one manual clock. The maps are small stand-ins with the match controller, so that joining a
// room visibly loads the room's map. Plain service clients can fill the lobby with rooms.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/net/NetworkService.h"
#include "engine/ui/UiSystem.h"
#include "menu/BaseScreen.h"
#include "menu/ScreenManager.h"
#include "netservice/Client.h"
#include "netservice/InProcessNetwork.h"
#include "netservice/RoomServer.h"

namespace menutest {

// Where the screens are in the menu scene.
std::string ScreenPath(const std::string& screen);
std::string Control(const std::string& screen, const std::string& path);

struct MenuClient {
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::UiDriver> ui;
    engine::NetworkService* net = nullptr;
    std::string name;
    std::string transportName;

    engine::World& World() { return *world; }
    std::string Scene() { return world->Scenes().ActiveSceneName(); }
    game::ScreenManager* Screens();
    game::BaseScreen* Current();
    // The screen manager's field name of the screen shown now ("mainMenuScreen"), "" for none.
    std::string CurrentName();
    bool Shown(const std::string& path);
    // The screen or panel in front, as the run's summary names it.
    std::string Front();
    std::string Read(const std::string& path) { return ui->ReadText(path); }
    bool Click(const std::string& path) { return ui->Click(path); }
    bool Type(const std::string& path, const std::string& text) { return ui->Type(path, text); }
    bool Logged(const std::string& text) { return world->Logs().Contains(text); }
    template <class F>
    auto In(F&& f) {
        engine::World::Scope scope(*world);
        return f();
    }
};

class MenuWorlds {
public:
    MenuWorlds();
    ~MenuWorlds();

    // A client on the main menu, not connected.
    MenuClient& Add();
    // A client as the game runs it: over loopback, on the game's own default server at `port`.
    MenuClient& AddOnLoopback(int port);
    // A plain service client in the lobby that makes a room (mode, map and limit) and stays in it.
    bool MakeRoom(const std::string& name, int mode, int map, int maxPlayers);

    void Step(double dt = 1.0 / 60);
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 1200, double dt = 1.0 / 60);
    void StepFor(double seconds, double dt = 1.0 / 60);

    // A world with the small maps, and its menu opened (then `configure` run in it).
    MenuClient& NewClient();
    void OpenMenu(MenuClient& c, const std::function<void()>& configure);

    // Loopback clients take real time; their steps sleep a little.
    bool realTime = false;
    netservice::ManualClock clock{100};
    netservice::InProcessNetwork network{clock, 5};
    std::unique_ptr<netservice::ServerTransport> serverTransport;
    std::unique_ptr<netservice::RoomServer> server;
    netservice::RoomServerConfig serverConfig;
    std::vector<std::unique_ptr<MenuClient>> clients;
    std::vector<std::unique_ptr<netservice::Client>> roomMakers;
    // Run every step after the server (another server of a test, say).
    std::function<void()> alsoService;
    // Where the clients' transports connect.
    std::string serverAddress = "server";
    int transports = 0;
};

}  // namespace menutest
