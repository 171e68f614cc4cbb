#pragma once
// Game clients in one process with the real network session: each world starts on a menu with
// the catalogue, the storage and the session, reaches rooms of one in-process room server and
// loads the room's map through the service, stepped in turn on one manual clock.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/GameEnums.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/net/NetworkService.h"
#include "match/GameController.h"
#include "match/IAdsController.h"
#include "netservice/InProcessNetwork.h"
#include "netservice/RoomServer.h"
#include "network/IConnectionScreen.h"
#include "network/MultiplayerController.h"

namespace session_test {

// Stands in for the connection screen and the advertising controller of the menu.
class MenuProbe : public engine::Component,
                  public game::IConnectionScreen,
                  public game::IAdsController {
    TR_COMPONENT(MenuProbe, engine::Component)
public:
    std::vector<std::string> log;  // every line the screen would have shown
    int lobbyJoined = 0;
    int adsAsked = 0;
    bool showingAds = false;

    static void Reflect(engine::TypeBuilder<MenuProbe>&) {}
    void OnCreate() override;
    void PrintLog(const std::string& text) override { log.push_back(text); }
    void OnJoinedLobby() override { ++lobbyJoined; }
    void ShowAdsOnGameFinished(float) override { ++adsAsked; }
    bool IsShowingAdsNow() const override { return showingAds; }
};

struct SessionClient {
    std::unique_ptr<engine::World> world;
    engine::NetworkService* net = nullptr;
    std::string name;
    std::string transportName;  // of the latest connection, for cutting it
    // Counts of the session's own events.
    int connectionFailed = 0, joinRoomFailed = 0, createRoomFailed = 0, roomListUpdated = 0;
    int joinedLobby = 0, masterChanged = 0, propertiesChanged = 0;

    engine::World& World() { return *world; }
    game::MultiplayerController* Session();
    game::GameController* Match();
    MenuProbe* Probe();
    std::string Scene() { return world->Scenes().ActiveSceneName(); }
    bool Logged(const std::string& text) { return world->Logs().Contains(text); }
};

class SessionWorlds {
public:
    SessionWorlds();
    ~SessionWorlds();

    // A client on the menu, not connected yet.
    SessionClient& Add();
    // ConnectToNetwork and wait for the lobby.
    bool Connect(SessionClient& c);

    void Step(double dt = 1.0 / 60);
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 1200, double dt = 1.0 / 60);
    void StepFor(double seconds, double dt = 1.0 / 60);

    template <class F>
    auto In(SessionClient& c, F&& f) {
        engine::World::Scope scope(*c.world);
        return f();
    }

    netservice::ManualClock clock{100};
    netservice::InProcessNetwork network{clock, 5};
    std::unique_ptr<netservice::ServerTransport> serverTransport;
    std::unique_ptr<netservice::RoomServer> server;
    netservice::RoomServerConfig serverConfig;
    std::vector<std::unique_ptr<SessionClient>> clients;
    // Where the clients' transports connect.
    std::string serverAddress = "server";
    int transports = 0;
};

// A small map: floor, arena and the match controller with its view.
extern const char* const kMapScene;

}  // namespace session_test
