#pragma once
// Several game clients in one process, each a world with the catalogue and a stand-in session,
// all connected to one in-process room server and stepped in turn on one manual clock. Each
// client enters the room and loads the test arena through the networking service, as a client
// of the game does.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "MatchSeams.h"
#include "core/GameEnums.h"
#include "engine/core/World.h"
#include "engine/net/NetworkService.h"
#include "character/CharacterMotor.h"
#include "match/GameController.h"
#include "netservice/InProcessNetwork.h"
#include "netservice/RoomServer.h"

namespace match_test {

// An arena on a floor, with the match controller (view 1) and the recording stand-ins.
extern const char* const kArenaScene;
inline constexpr const char* kArenaName = "TestArena";

struct MatchClient {
    std::unique_ptr<engine::World> world;
    engine::NetworkService* net = nullptr;

    engine::World& World() { return *world; }
    game::GameController* Match();
    TestSession* Session();
    RecordingSeams* Seams();
    game::CharacterMotor* Ours();
    // The copy of `other`'s character on this client.
    game::CharacterMotor* CopyOf(MatchClient& other);
    // The network time this client reads now.
    double NetTime() { return net->Time(); }
};

class MatchWorlds {
public:
    explicit MatchWorlds(game::GameMode mode, double startClock = 0);
    ~MatchWorlds();

    MatchClient& Add(game::TeamID team = game::TeamID::None);
    // Connects the client, creates (first client) or joins the room and waits until its arena
    // is up and, unless `needsTeam`, its character exists.
    bool Enter(MatchClient& c);
    // In TeamFight: the player's pick from the team panel.
    void JoinTeam(MatchClient& c, game::TeamID team);

    void Step(double dt = 1.0 / 60);
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 2000, double dt = 1.0 / 60);
    void StepFor(double seconds, double dt = 1.0 / 60);

    // Runs `f` with the client's world current, as the client's own code would.
    template <class F>
    auto In(MatchClient& c, F&& f) {
        engine::World::Scope scope(*c.world);
        return f();
    }

    game::GameMode mode;
    netservice::ManualClock clock;
    netservice::InProcessNetwork network{clock, 11};
    std::unique_ptr<netservice::ServerTransport> serverTransport;
    std::unique_ptr<netservice::RoomServer> server;
    std::vector<std::unique_ptr<MatchClient>> clients;
    // Extra per-client setup before the menu loads (saved games, other scenes).
    std::function<void(MatchClient&)> beforeMenu;
};

}  // namespace match_test
