#pragma once
// Game clients in one process with the real session and the real game window: each world starts
// on a menu with the catalogue, the storage and the session, meets the others in one room of an
// in-process room server (or of a real room-server over loopback) and plays a small map that
// carries the game window, a main camera with its switcher, and the match controller.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "character/CharacterMotor.h"
#include "core/GameEnums.h"
#include "engine/core/World.h"
#include "engine/net/NetworkService.h"
#include "match/GameController.h"
#include "netservice/InProcessNetwork.h"
#include "netservice/RoomServer.h"
#include "network/MultiplayerController.h"
#include "ui/GameWindow.h"

namespace results_test {

struct ResultsClient {
    std::unique_ptr<engine::World> world;
    engine::NetworkService* net = nullptr;
    std::string name;

    engine::World& World() { return *world; }
    game::MultiplayerController* Session();
    game::GameController* Match();
    game::GameWindow* Window();
    game::CharacterMotor* Ours();
    // This client's copy of `other`'s character.
    game::CharacterMotor* CopyOf(ResultsClient& other);
    template <class T>
    T* Find() {
        return world->FindObjectOfType<T>(true);
    }
    // The object of the game window at `path` is shown.
    bool Shown(const std::string& path);
    bool Logged(const std::string& text) { return world->Logs().Contains(text); }
    std::string Scene() { return world->Scenes().ActiveSceneName(); }
};

class ResultsWorlds {
public:
    // A real room-server on that loopback port instead of the in-process one when non-zero.
    explicit ResultsWorlds(game::GameMode mode, int realServerPort = 0);
    ~ResultsWorlds();

    ResultsClient& Add(const std::string& name = "");
    // Connects, creates (first) or joins the room, waits for the map; unless `waitForCharacter`
    // is false, also for the local character (in TeamFight the team panel picks the side).
    bool Enter(ResultsClient& c, bool waitForCharacter = true);

    void Step(double dt = 1.0 / 60);
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 2400, double dt = 1.0 / 60);
    void StepFor(double seconds, double dt = 1.0 / 60);
    template <class F>
    auto In(ResultsClient& c, F&& f) {
        engine::World::Scope scope(*c.world);
        return f();
    }

    // `killer`'s character kills `victim`'s, as a hit on the victim's owner does.
    bool Kill(ResultsClient& killer, ResultsClient& victim);

    game::GameMode mode;
    int realPort = 0;
    netservice::ManualClock clock{300};
    netservice::InProcessNetwork network{clock, 7};
    std::unique_ptr<netservice::ServerTransport> serverTransport;
    std::unique_ptr<netservice::RoomServer> server;
    std::vector<std::unique_ptr<ResultsClient>> clients;
    // Seconds of one match period in every world added after it is set.
    double levelDuration = 200;
};

}  // namespace results_test
