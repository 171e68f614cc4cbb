// The cost of one frame of one client world in a match of ten clients on one in-process room
// server, PvP on City, each character played by its autopilot: the figure that says how many
// simulated players one core can carry. Beside it, four clients fighting the most zombies a
// survival match brings, on ZArena1. Every world steps in turn on one thread, as the game
// binary's --clients runs do; the time reported is that of one world's frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/CatalogueEnums.h"
#include "core/GameEnums.h"
#include "core/StorageKeys.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/NetworkService.h"
#include "engine/platform/PlatformInfo.h"
#include "engine/store/KeyValueStore.h"
#include "match/GameController.h"
#include "netservice/InProcessNetwork.h"
#include "netservice/RoomServer.h"
#include "network/MultiplayerController.h"
#include "ai/ZombieManager.h"
#include "sim/Autopilot.h"

namespace {

using game::MultiplayerController;

constexpr double kFrame = 1.0 / 60.0;
constexpr const char* kServer = "room-server";

// Who plays where.
struct MatchSetup {
    int clients;
    game::GameMode mode;
    game::MapID map;
    const char* mapName;
};

constexpr MatchSetup kPvP{10, game::GameMode::PvP, game::MapID::City, "City"};
constexpr MatchSetup kSurvival{4, game::GameMode::ZombieSurvival, game::MapID::ZArena1, "ZArena1"};

struct Client {
    std::unique_ptr<engine::World> world;
    engine::NetworkService* net = nullptr;
    engine::Ref<game::Autopilot> pilot;
    bool connectAsked = false;
    bool roomAsked = false;
};

// Clients that have met in one room on the map, each with its autopilot.
class AutopilotMatch {
public:
    explicit AutopilotMatch(const MatchSetup& setup) : setup_(setup) {
        engine::Log::SetEcho(false);
        serverTransport_ = network_.Listen(kServer);
        server_ = std::make_unique<netservice::RoomServer>(*serverTransport_, clock_,
                                                           netservice::RoomServerConfig{});
        for (int i = 0; i < setup_.clients; ++i) clients_.push_back(MakeClient(i));
    }

    ~AutopilotMatch() { clients_.clear(); }

    // Until every client is on the map with its character and all the others.
    bool Gather(int maxFrames) {
        for (int frame = 0; frame < maxFrames; ++frame) {
            Frame(nullptr);
            if (AllMet()) return true;
        }
        return false;
    }

    // One frame of the server and every world; adds each world's own time to `worldSeconds`.
    void Frame(double* worldSeconds) {
        clock_.Advance(kFrame);
        server_->Service();
        for (auto& c : clients_) {
            Drive(c);
            auto started = std::chrono::steady_clock::now();
            c.world->Step(kFrame);
            if (worldSeconds)
                *worldSeconds +=
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - started)
                        .count();
        }
    }

    int Clients() const { return static_cast<int>(clients_.size()); }
    // Zombies on the first client.
    int Zombies() {
        engine::World::Scope scope(*clients_.front().world);
        return game::ZombieManager::AliveZombiesCount(*clients_.front().world);
    }

    // Whether the autopilots fire, swing and throw, or only move and aim.
    void Arm(bool armed) {
        for (auto& c : clients_)
            if (game::Autopilot* pilot = c.pilot.Get()) pilot->armed = armed;
    }

private:
    Client MakeClient(int index) {
        Client c;
        engine::WorldOptions options;
        options.seed = 20261222 + static_cast<unsigned long long>(index);
        options.name = "client" + std::to_string(index + 1);
        c.world = std::make_unique<engine::World>(options);
        engine::World::Scope scope(*c.world);
        if (auto* platform = c.world->System<engine::PlatformInfo>()) {
            platform->applicationIdentifier = "com.toyrumble.game";
            platform->version = "1.0.0";
        }
        c.world->Store().SetString(game::StorageKeys::PlayerName,
                                   "Player" + std::to_string(index + 1));
        c.net = engine::NetworkService::Of(*c.world);
        std::string name = options.name;
        c.net->UseTransport([this, name] { return network_.MakeClient(kServer, name); });
        c.net->UseClock(&clock_);
        c.world->Scenes().LoadSceneNow("MainMenu");
        engine::Entity* pilot = c.world->CreateEntity("Autopilot");
        pilot->KeepAcrossScenes();
        c.pilot = pilot->AddComponent<game::Autopilot>();
        c.pilot->Seed(7 * 1000003u + static_cast<unsigned>(index));
        return c;
    }

    // The menus' part: the choices, the connection, then the room, one client after another.
    void Drive(Client& c) {
        engine::World::Scope scope(*c.world);
        MultiplayerController* session = MultiplayerController::instance;
        if (!session || c.roomAsked) return;
        if (!c.connectAsked) {
            *MultiplayerController::gameType = setup_.mode;
            session->selectedMapID = setup_.map;
            session->maxPlayersCount = setup_.clients;
            session->ConnectToNetwork();
            c.connectAsked = true;
            return;
        }
        if (!c.net->InLobby()) return;
        size_t index = static_cast<size_t>(&c - clients_.data());
        if (index > 0 && !clients_[index - 1].net->InRoom()) return;
        session->JoinRandomRoomWithThisMap(setup_.map);
        c.roomAsked = true;
    }

    bool AllMet() {
        for (auto& c : clients_) {
            engine::World::Scope scope(*c.world);
            if (c.world->Scenes().ActiveSceneName() != setup_.mapName || c.net->IsLoadingLevel())
                return false;
            game::GameController* match = game::GameController::instance;
            if (!match || !match->OurPlayer.Get()) return false;
            int others = 0;
            for (const auto& other : match->OtherPlayers)
                if (other.Get()) ++others;
            if (others < setup_.clients - 1) return false;
        }
        return true;
    }

    MatchSetup setup_;
    netservice::ManualClock clock_{0};
    netservice::InProcessNetwork network_{clock_};
    std::unique_ptr<netservice::ServerTransport> serverTransport_;
    std::unique_ptr<netservice::RoomServer> server_;
    std::vector<Client> clients_;
};

// One world's frames of `match`, armed or not, reported per world.
void MeasureWorldFrames(benchmark::State& state, AutopilotMatch& match) {
    match.Arm(state.range(0) != 0);
    // Let the last setting's shots and effects die away before measuring.
    for (int i = 0; i < 3 * 60; ++i) match.Frame(nullptr);
    double total = 0;
    for (auto _ : state) {
        double worlds = 0;
        match.Frame(&worlds);
        // One world's share of the frame.
        state.SetIterationTime(worlds / match.Clients());
        total += worlds;
    }
    state.counters["worlds"] = match.Clients();
    state.counters["frame_all_worlds_ms"] =
        benchmark::Counter(total * 1e3 / static_cast<double>(state.iterations()));
}

std::unique_ptr<AutopilotMatch> Gathered(const MatchSetup& setup) {
    auto m = std::make_unique<AutopilotMatch>(setup);
    if (!m->Gather(60 * 60)) {
        std::fprintf(stderr, "bench_sim: the %d clients never met on %s\n", setup.clients,
                     setup.mapName);
        return nullptr;
    }
    // The autopilots spread out and start fighting before anything is measured.
    for (int i = 0; i < 5 * 60; ++i) m->Frame(nullptr);
    return m;
}

void BM_ClientWorldFrame(benchmark::State& state) {
    static std::unique_ptr<AutopilotMatch> match = Gathered(kPvP);
    if (!match) {
        state.SkipWithError("the match did not come together");
        return;
    }
    MeasureWorldFrames(state, *match);
}

// Four clients among the most zombies a survival match keeps about at once.
void BM_ZombieSurvivalFrame(benchmark::State& state) {
    static std::unique_ptr<AutopilotMatch> match = [] {
        std::unique_ptr<AutopilotMatch> m = Gathered(kSurvival);
        for (int i = 0; m && i < 60 * 60 && m->Zombies() < game::ZombieManager::kMaxZombies; ++i)
            m->Frame(nullptr);
        return m;
    }();
    if (!match || match->Zombies() < game::ZombieManager::kMaxZombies) {
        state.SkipWithError("the survival match never had all its zombies");
        return;
    }
    MeasureWorldFrames(state, *match);
    state.counters["zombies"] = match->Zombies();
}
// armed:0 — the characters only (walking, jumping, flying, aiming); armed:1 — with their weapons
// firing, grenades thrown and projectiles flying.
BENCHMARK(BM_ClientWorldFrame)
    ->ArgName("armed")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2);
BENCHMARK(BM_ZombieSurvivalFrame)
    ->ArgName("armed")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2);

}  // namespace

BENCHMARK_MAIN();
