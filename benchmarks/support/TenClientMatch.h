#pragma once
// Ten clients of one in-process room server that meet in a PvP match on City through the menus,
// as the game binary's --clients runs do, each character played by its autopilot (or standing
// still without one). Every world steps in turn on one thread.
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
#include "character/CharacterMotor.h"
#include "character/ICarOrPlayerSwitcher.h"
#include "engine/core/Transform.h"
#include "engine/math/Quat.h"
#include "engine/net/NetworkView.h"
#include "sim/Autopilot.h"
#include "sim/HeldControls.h"
#include "vehicles/Vehicle.h"

namespace benchsupport {

using game::MultiplayerController;

inline constexpr int kClients = 10;
inline constexpr double kFrame = 1.0 / 60.0;
inline constexpr const char* kMap = "City";
inline constexpr const char* kServer = "room-server";

// Who plays where: the ten-client PvP match on City unless a benchmark asks for another.
struct MatchSetup {
    int clients = kClients;
    game::GameMode mode = game::GameMode::PvP;
    game::MapID map = game::MapID::City;
    const char* mapName = kMap;
};

struct Client {
    std::unique_ptr<engine::World> world;
    engine::NetworkService* net = nullptr;
    engine::Ref<game::Autopilot> pilot;
    game::HeldControls hands;  // a driver's, once its autopilot has let go
    bool connectAsked = false;
    bool roomAsked = false;
};

// Ten clients that have met in one room on the map, each with its autopilot.
class TenClientMatch {
public:
    explicit TenClientMatch(bool autopilots = true, MatchSetup setup = {})
        : autopilots_(autopilots), setup_(setup) {
        engine::Log::SetEcho(false);
        serverTransport_ = network_.Listen(kServer);
        server_ = std::make_unique<netservice::RoomServer>(*serverTransport_, clock_,
                                                           netservice::RoomServerConfig{});
        for (int i = 0; i < setup_.clients; ++i) clients_.push_back(MakeClient(i));
    }

    ~TenClientMatch() { clients_.clear(); }

    // Until every client is on the map with its character and the nine others.
    bool Gather(int maxFrames) {
        for (int frame = 0; frame < maxFrames; ++frame) {
            Frame(nullptr);
            if (AllMet()) return true;
        }
        return false;
    }

    // One frame of the server and every world; adds each world's own time to `worldSeconds`
    // (only that of client `timed` when one is named).
    void Frame(double* worldSeconds, int timed = -1) {
        clock_.Advance(kFrame);
        server_->Service();
        for (auto& c : clients_) {
            Drive(c);
            auto started = std::chrono::steady_clock::now();
            c.world->Step(kFrame);
            if (worldSeconds && (timed < 0 || &c == &clients_[static_cast<size_t>(timed)]))
                *worldSeconds +=
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - started)
                        .count();
        }
    }

    int Clients() const { return static_cast<int>(clients_.size()); }
    Client& At(int index) { return clients_[static_cast<size_t>(index)]; }

    // Whether the autopilots fire, swing and throw, or only move and aim; they walk past the
    // map's vehicles.
    void Arm(bool armed) {
        for (auto& c : clients_)
            if (game::Autopilot* pilot = c.pilot.Get()) {
                pilot->armed = armed;
                pilot->drives = false;
            }
    }

    // Six clients get into cars and two into aircraft of their own on the avenues, and drive
    // off with the throttle open, turning now and then; the other two fight on.
    bool SeatDrivers() {
        static const char* kRides[] = {"Car_Sedan",  "Car_StockCar",     "Car_Pickup",
                                       "Car_Police", "Car_MonsterTruck", "Car_Sedan",
                                       "Air_Helicopter", "Air_Biplane"};
        for (int i = 0; i < 8; ++i) {
            Client& c = clients_[static_cast<size_t>(i)];
            engine::World::Scope scope(*c.world);
            if (game::Autopilot* pilot = c.pilot.Get()) pilot->LetGoOfEverything();
            // Along the avenues at x = 25 and x = -75.
            engine::Vec3 at = i < 6 ? engine::Vec3{i % 2 ? 28.0f : 22.0f, 0.3f, -90.0f + 30 * (i / 2)}
                                    : engine::Vec3{-75, 0.3f, i == 6 ? -60.0f : 60.0f};
            engine::NetworkView* view =
                c.net->Instantiate(kRides[i], at, engine::Quat::Identity(), 0, {});
            if (!view) return false;
            rides_.push_back(view->GetEntity().GetComponent<game::Vehicle>());
        }
        for (int frame = 0; frame < 30; ++frame) Frame(nullptr);
        for (int i = 0; i < 8; ++i) {
            Client& c = clients_[static_cast<size_t>(i)];
            engine::World::Scope scope(*c.world);
            game::CharacterMotor* me = game::CharacterMotor::Local();
            game::ICarOrPlayerSwitcher* switcher = game::ICarOrPlayerSwitcher::current->Get();
            if (!me || !switcher || !rides_[static_cast<size_t>(i)]) return false;
            me->triggerdCar = rides_[static_cast<size_t>(i)].Get();
            switcher->EnterCar();
            c.hands.KeyDown(engine::KeyCode::W);
            if (i >= 6) c.hands.KeyDown(engine::KeyCode::Q);
        }
        for (int frame = 0; frame < 30; ++frame) Frame(nullptr);
        for (int i = 0; i < 8; ++i) {
            engine::World::Scope scope(*clients_[static_cast<size_t>(i)].world);
            game::CharacterMotor* me = game::CharacterMotor::Local();
            if (!me || !me->isInCar) return false;
        }
        drivers_ = 8;
        return true;
    }

    // Now and then a driver turns the other way; a helicopter stops climbing after a while.
    void Steer(int frame) {
        for (int i = 0; i < drivers_; ++i) {
            Client& c = clients_[static_cast<size_t>(i)];
            engine::World::Scope scope(*c.world);
            if ((frame + 37 * i) % 120 != 0) continue;
            bool left = ((frame + 37 * i) / 120 + i) % 2 == 0;
            c.hands.KeyUp(left ? engine::KeyCode::D : engine::KeyCode::A);
            c.hands.KeyDown(left ? engine::KeyCode::A : engine::KeyCode::D);
            if (i == 6 && frame > 180) c.hands.KeyUp(engine::KeyCode::Q);
        }
    }

    bool Seated() const { return drivers_ > 0; }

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
        if (!autopilots_) return c;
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

    bool autopilots_ = true;
    MatchSetup setup_;
    netservice::ManualClock clock_{0};
    netservice::InProcessNetwork network_{clock_};
    std::unique_ptr<netservice::ServerTransport> serverTransport_;
    std::unique_ptr<netservice::RoomServer> server_;
    std::vector<Client> clients_;
    std::vector<engine::Ref<game::Vehicle>> rides_;
    int drivers_ = 0;
};

}  // namespace benchsupport
