#include "MatchRun.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>
#include <thread>

#include "FramePacing.h"
#include "GameOptions.h"
#include "MatchSummary.h"
#include "core/CatalogueEnums.h"
#include "core/DataModel.h"
#include "core/GameEnums.h"
#include "core/MatchReward.h"
#include "core/StorageKeys.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/net/NetworkService.h"
#include "engine/net/NetworkView.h"
#include "engine/platform/PlatformInfo.h"
#include "engine/store/KeyValueStore.h"
#include "engine/window/Window.h"
#include "match/GameController.h"
#include "netservice/InProcessNetwork.h"
#include "netservice/RoomServer.h"
#include "network/KickOutWindow.h"
#include "network/MultiplayerController.h"
#include "network/RoomServerAddress.h"
#include "sandbox/LoadSavedGameScreen.h"
#include "sim/Autopilot.h"
#include "sim/CharacterProbe.h"
#include "sim/ContinueAfterDeath.h"
#include "sim/PlayStats.h"
#include "sim/ScenarioScript.h"
#include "sim/ScriptedPlayer.h"
#include "weapons/BaseWeaponScript.h"

namespace {

using game::GameController;
using game::MultiplayerController;

// A signal handler may do little more than set a flag of this type. The loop in Run tests it
// before a frame starts, so an interrupted run still writes its summary and shuts down in order.
volatile std::sig_atomic_t interrupted = 0;
void OnInterrupt(int) {
    interrupted = 1;
}

// Walking covers far less than this in one frame; a longer step is a respawn or a pause.
constexpr float kTeleportStep = 5;
constexpr const char* kMenuScene = "MainMenu";
constexpr const char* kInProcessServer = "room-server";
// The last frames of a screenshot run that are drawn (fades and the like settle in these).
constexpr long long kScreenshotDrawnFrames = 30;

struct Client {
    int index = 0;
    std::string playerName;
    std::unique_ptr<engine::World> world;
    engine::NetworkService* net = nullptr;
    game::TeamID team = game::TeamID::None;
    bool choicesMade = false;
    bool connectAsked = false;
    bool roomAsked = false;
    bool teamPicked = false;
    int framesInMap = 0;
    std::optional<engine::Vec3> lastPosition;
    double distanceMoved = 0;
    game::Autopilot* autopilot = nullptr;
    game::ScriptedPlayer* scripted = nullptr;
    game::PlayStats stats;
    int coinsAtStart = 0;
    int experienceAtStart = 0;
};

class MatchRun {
public:
    explicit MatchRun(const GameOptions& options) : options_(options), match_(options.match) {}
    int Run();

private:
    bool Setup();
    // Every weapon and bodyguard the script names is one the game has; false says which is not.
    bool CheckScriptWeapons(engine::World& world);
    std::unique_ptr<Client> MakeClient(int index);
    void Drive(Client& c);
    void StartRoom(Client& c, MultiplayerController& session);
    void Measure(Client& c);
    bool InMap(Client& c) const;
    bool HasCharacter(Client& c) const;
    bool OpenWindow();
    void AddPlayers(Client& c);
    // The script's input events due by `time`, before the clients' frame; false when one was
    // refused (a click on a control that does not show, a screenshot without a window).
    bool DeliverScript(double time);
    // The script's screenshots due by `time`, once the frame is drawn.
    bool TakeScriptScreenshots();
    // The script's probes due by `time`, after the clients' frame.
    void TakeProbes(double time);

    const GameOptions& options_;
    const MatchOptions& match_;
    game::GameMode mode_ = game::GameMode::PvP;
    game::MapID map_ = game::MapID::MilitaryBase;
    bool inProcess_ = false;
    bool offline_ = false;
    // Every client starts at its main menu and the script plays on from there.
    bool menuOnly_ = false;
    // Network time follows game time, except against a real server, whose clock is real time.
    netservice::ManualClock clock_{0};
    std::unique_ptr<netservice::InProcessNetwork> network_;
    std::unique_ptr<netservice::ServerTransport> serverTransport_;
    std::unique_ptr<netservice::RoomServer> server_;
    std::vector<std::unique_ptr<Client>> clients_;
    std::unique_ptr<engine::Window> window_;
    size_t nextInput_ = 0;
    size_t nextProbe_ = 0;
    std::vector<game::ProbeSnapshot> probes_;
    int setupStatus_ = 1;  // the exit status of a run that could not be set up
    std::vector<std::string> screenshotsDue_;
};

bool MatchRun::Setup() {
    menuOnly_ = match_.MenuRun();
    if (!menuOnly_) {
        mode_ = *engine::ParseEnum<game::GameMode>(match_.mode);
        map_ = *engine::ParseEnum<game::MapID>(match_.map);
    }
    inProcess_ = match_.clients.has_value();
    // A menu run goes online the game's own way: the chosen server, else this machine's.
    offline_ = !inProcess_ && match_.server.empty() && !menuOnly_;
    if (inProcess_) {
        network_ = std::make_unique<netservice::InProcessNetwork>(clock_);
        serverTransport_ = network_->Listen(kInProcessServer);
        netservice::RoomServerConfig config;
        config.logger = netservice::Logger(netservice::LogLevel::Warning, [](auto, auto line) {
            engine::Log::Info(std::string("room server: ") + std::string(line));
        });
        server_ = std::make_unique<netservice::RoomServer>(*serverTransport_, clock_, config);
    }
    int count = match_.clients.value_or(1);
    for (int i = 0; i < count; ++i) {
        auto client = MakeClient(i);
        if (!client) return false;
        clients_.push_back(std::move(client));
        if (i == 0 && !CheckScriptWeapons(*clients_.front()->world)) {
            setupStatus_ = 2;
            return false;
        }
    }
    return true;
}

bool MatchRun::CheckScriptWeapons(engine::World& world) {
    std::vector<std::string> known;
    {
        engine::World::Scope scope(world);
        if (const engine::Entity* player = world.Templates().Get(GameController::PlayerPrefabName))
            for (game::BaseWeaponScript* gun :
                 player->GetComponentsInChildren<game::BaseWeaponScript>(true))
                known.push_back(gun->ID());
    }
    const auto& events = match_.scenario.events;
    for (const game::ScriptEvent& event : events) {
        if (event.kind != game::ScriptEvent::Kind::Bodyguard || event.bodyguard.empty()) continue;
        engine::World::Scope scope(world);
        const game::DataModel* catalogue = game::DataModel::instance;
        if (catalogue && catalogue->GetGuardByShopId(event.bodyguard)) continue;
        std::string names;
        if (catalogue)
            for (const auto& guard : catalogue->Bodyguards)
                names += (names.empty() ? "" : ", ") +
                         game::ShopIdOf(world.Templates().Get(guard.Name()));
        std::fprintf(stderr,
                     "toy-rumble: script %s: there is no bodyguard \"%s\"; the bodyguards are %s\n",
                     match_.script.c_str(), event.bodyguard.c_str(), names.c_str());
        return false;
    }
    for (size_t i = 0; i < events.size(); ++i) {
        if (events[i].kind != game::ScriptEvent::Kind::Weapon) continue;
        if (std::find(known.begin(), known.end(), events[i].weapon) != known.end()) continue;
        std::string names;
        for (const std::string& id : known) names += (names.empty() ? "" : ", ") + id;
        std::fprintf(
            stderr,
            "toy-rumble: script %s: the character has no weapon \"%s\"; the weapons are %s\n",
            match_.script.c_str(), events[i].weapon.c_str(), names.c_str());
        return false;
    }
    return true;
}

std::unique_ptr<Client> MatchRun::MakeClient(int index) {
    auto c = std::make_unique<Client>();
    c->index = index;
    engine::WorldOptions worldOptions;
    worldOptions.contentDir = options_.contentDir;
    worldOptions.seed = options_.seed + static_cast<unsigned long long>(index);
    worldOptions.name = "client" + std::to_string(index + 1);
    if (!inProcess_ || (index == 0 && !options_.dataDir.empty())) {
        // A single player keeps its settings as the game does; in-process clients keep theirs
        // in memory, each its own, but for the first one when a data directory is named: that
        // is the player of this machine, whose saved worlds a later run can load.
        std::string dataDir =
            options_.dataDir.empty() ? engine::DefaultDataDirectory() : options_.dataDir;
        worldOptions.storePath = dataDir + "/prefs.sqlite";
    }
    c->world = std::make_unique<engine::World>(worldOptions);
    engine::World& world = *c->world;
    engine::World::Scope scope(world);
    if (auto* platform = world.System<engine::PlatformInfo>()) {
        platform->applicationIdentifier = "com.toyrumble.game";
        platform->version = "1.0.0";
    }
    // Only the first client is in the window.
    ApplyPurchaseOptions(options_, world, !options_.headless && index == 0);
    for (const char* scene : {kMenuScene, match_.map.c_str()}) {
        if (menuOnly_ && scene != kMenuScene) continue;
        if (!world.Scenes().Exists(scene)) {
            std::fprintf(stderr, "toy-rumble: there is no scene '%s'\n", scene);
            return nullptr;
        }
    }

    if (inProcess_) {
        std::string prefix = match_.name.empty() ? "Player" : match_.name;
        world.Store().SetString(game::StorageKeys::PlayerName, prefix + std::to_string(index + 1));
    } else if (!match_.name.empty()) {
        world.Store().SetString(game::StorageKeys::PlayerName, match_.name);
    }
    c->playerName = world.Store().GetString(game::StorageKeys::PlayerName);
    if (c->playerName.empty()) c->playerName = "Player";

    if (mode_ == game::GameMode::TeamFight) {
        // Autopilots choose their own side on the team panel, as players do.
        if (match_.team == "A")
            c->team = game::TeamID::TeamA;
        else if (match_.team == "B")
            c->team = game::TeamID::TeamB;
        else if (!match_.autopilot)
            c->team = index % 2 == 0 ? game::TeamID::TeamA : game::TeamID::TeamB;
    }

    c->net = engine::NetworkService::Of(world);
    if (inProcess_) {
        std::string name = worldOptions.name;
        c->net->UseTransport([this, name] { return network_->MakeClient(kInProcessServer, name); });
        c->net->UseClock(&clock_);
    } else if (offline_) {
        c->net->UseClock(&clock_);
    } else if (!match_.server.empty()) {
        std::string host;
        unsigned short port = 0;
        ParseServerAddress(match_.server, host, port);
        c->net->UseServer(host, port);
    }
    // The connection screen takes the server from here, as the settings' field would give it.
    *game::RoomServerAddress::commandLineAddress = match_.server;
    if (!world.Scenes().LoadSceneNow(kMenuScene)) return nullptr;
    // The first client starts the saved world; the others join it.
    if (index == 0 && match_.savedGame) GameController::gameConfigData->savedGame = *match_.savedGame;
    // The in-process server stands in for the game's own.
    if (inProcess_)
        if (game::RoomServerAddress* address = game::RoomServerAddress::instance)
            address->startsLocalServer = false;
    if (!MultiplayerController::instance) {
        std::fprintf(stderr, "toy-rumble: the scene '%s' has no MultiplayerController\n",
                     kMenuScene);
        return nullptr;
    }
    AddPlayers(*c);
    return c;
}

// The simulated hands of the client, from the menu on, through every scene it loads.
void MatchRun::AddPlayers(Client& c) {
    engine::World& world = *c.world;
    // A client the script plays for has its hands to itself; the others keep the autopilot.
    using Kind = game::ScriptEvent::Kind;
    bool scriptPlays = false, scriptTouchesScreen = false;
    for (const game::ScriptEvent& event : match_.scenario.events) {
        if (event.client != c.index) continue;
        if (event.kind != Kind::Probe && event.kind != Kind::Screenshot) scriptPlays = true;
        if (event.kind == Kind::Click || event.kind == Kind::Tap || event.kind == Kind::Touch ||
            event.kind == Kind::Type)
            scriptTouchesScreen = true;
    }
    if (match_.autopilot && !scriptPlays) {
        engine::Entity* e = world.CreateEntity("Autopilot");
        e->KeepAcrossScenes();
        c.autopilot = e->AddComponent<game::Autopilot>();
        // Each client plays its own game, all of them from the one seed.
        c.autopilot->Seed(*match_.autopilot * 1000003u + static_cast<std::uint64_t>(c.index));
    }
    if (!match_.scenario.events.empty()) {
        engine::Entity* e = world.CreateEntity("ScriptedPlayer");
        e->KeepAcrossScenes();
        c.scripted = e->AddComponent<game::ScriptedPlayer>();
    }
    if (!c.autopilot && !scriptTouchesScreen) {
        // Nobody else presses continue after a death (a fall, a shot) for these players; a script
        // that plays the screen answers the killer window itself.
        engine::Entity* e = world.CreateEntity("ContinueAfterDeath");
        e->KeepAcrossScenes();
        e->AddComponent<game::ContinueAfterDeath>();
    }
}

bool MatchRun::DeliverScript(double time) {
    const auto& events = match_.scenario.events;
    for (; nextInput_ < events.size() && events[nextInput_].t <= time + 1e-9; ++nextInput_) {
        const game::ScriptEvent& event = events[nextInput_];
        if (event.kind == game::ScriptEvent::Kind::Probe) continue;
        if (event.kind == game::ScriptEvent::Kind::Screenshot) {
            if (!window_) {
                std::fprintf(stderr,
                             "toy-rumble: script event at %.3f s: a screenshot needs a window run "
                             "(leave out --headless)\n",
                             event.t);
                return false;
            }
            screenshotsDue_.push_back(event.text);
            continue;
        }
        Client& c = *clients_[event.client];
        if (!c.scripted) continue;
        engine::World::Scope scope(*c.world);
        std::string refused;
        if (!c.scripted->Deliver(event, refused)) {
            std::fprintf(stderr, "toy-rumble: script event at %.3f s for client %d: %s\n", event.t,
                         event.client, refused.c_str());
            return false;
        }
    }
    return true;
}

bool MatchRun::TakeScriptScreenshots() {
    bool saved = true;
    for (const std::string& file : screenshotsDue_) {
        std::string error;
        if (!window_->SaveScreenshot(file, error)) {
            std::fprintf(stderr, "toy-rumble: %s\n", error.c_str());
            saved = false;
        }
    }
    screenshotsDue_.clear();
    return saved;
}

void MatchRun::TakeProbes(double time) {
    const auto& events = match_.scenario.events;
    // The time is that of the end of the frame. A probe at 0.5 s is taken after the frame with
    // index 29, so it sees the world before input due at 0.5 s is delivered. One at 0 s is taken
    // after the first frame.
    for (; nextProbe_ < events.size() && events[nextProbe_].t <= time + 1e-9; ++nextProbe_) {
        const game::ScriptEvent& event = events[nextProbe_];
        if (event.kind != game::ScriptEvent::Kind::Probe) continue;
        Client& c = *clients_[event.client];
        engine::World::Scope scope(*c.world);
        probes_.push_back(game::TakeProbe(time, event.client));
    }
}

bool MatchRun::HasCharacter(Client& c) const {
    engine::World::Scope scope(*c.world);
    GameController* match = GameController::instance;
    return match && match->OurPlayer;
}

// The scene's name alone is not enough: the network service must also have finished loading the
// level.
bool MatchRun::InMap(Client& c) const {
    return c.world->Scenes().ActiveSceneName() == match_.map && !c.net->IsLoadingLevel();
}

// Plays the menus' part for this client: the choices, the connection, the room, the team.
void MatchRun::Drive(Client& c) {
    if (menuOnly_) return;
    engine::World::Scope scope(*c.world);
    MultiplayerController* session = MultiplayerController::instance;
    if (!session) return;
    if (!c.choicesMade) {
        c.choicesMade = true;
        *MultiplayerController::gameType = mode_;
        session->selectedMapID = map_;
        // All clients of this process share one room.
        if (match_.maxPlayers)
            session->maxPlayersCount = *match_.maxPlayers;
        else if (inProcess_)
            session->maxPlayersCount =
                std::max<int>(session->MAX_PLAYER_COUNT, match_.clients.value_or(1));
    }
    if (!c.roomAsked) StartRoom(c, *session);

    if (InMap(c)) {
        ++c.framesInMap;
    } else {
        c.framesInMap = 0;
    }
    // The side picked before the map, as the room-creation panel does; the team panel then
    // joins it. Without one the team panel (or the autopilot on it) chooses.
    if (mode_ == game::GameMode::TeamFight && !c.teamPicked && c.framesInMap > 1 &&
        GameController::instance) {
        c.teamPicked = true;
        if (c.team != game::TeamID::None) session->playerSelectedTeamID = c.team;
    }
}

void MatchRun::StartRoom(Client& c, MultiplayerController& session) {
    if (offline_) {
        // As the single-play screen does.
        c.net->SetOfflineMode(true);
        if (match_.savedGame)
            session.CreateRoom(match_.savedGame->gameTitle, 1, true);
        else
            session.CreateRoom("Game" + std::to_string(c.world->Random().Range(1, 9999)), 1);
        c.roomAsked = true;
        return;
    }
    if (!c.connectAsked) {
        c.connectAsked = true;
        session.ConnectToNetwork();
        return;
    }
    if (!c.net->InLobby()) return;
    // One at a time, so that they all meet in the room the first one made.
    if (c.index > 0 && !clients_[c.index - 1]->net->InRoom()) return;
    if (match_.savedGame) {
        // As the saved-games screen does: a room named after the save, marked as a saved game,
        // which the other clients join by that name.
        const std::string& title = match_.savedGame->gameTitle;
        if (c.index == 0)
            session.CreateRoom(title, game::LoadSavedGameScreen::kSavedRoomPlayers, true);
        else
            session.JoinRandomRoomWithThisName(title);
        c.roomAsked = true;
        return;
    }
    // A side is chosen by the players already there: each waits for the one before to be in.
    if (c.index > 0 && mode_ == game::GameMode::TeamFight && c.team == game::TeamID::None &&
        !HasCharacter(*clients_[c.index - 1]))
        return;
    session.JoinRandomRoomWithThisMap(map_);
    c.roomAsked = true;
}

// Adds this frame's movement to the distance for the summary; it runs after the world has stepped.
void MatchRun::Measure(Client& c) {
    engine::World::Scope scope(*c.world);
    GameController* match = GameController::instance;
    game::IMatchCharacter* ours = match ? match->OurPlayer.Get() : nullptr;
    engine::NetworkView* view = ours ? ours->View() : nullptr;
    if (!view) {
        // Forgetting the position while there is no character keeps the way to its next place from
        // being counted as walking.
        c.lastPosition.reset();
        return;
    }
    engine::Vec3 p = view->GetTransform().Position();
    if (c.lastPosition) {
        float step = (p - *c.lastPosition).Magnitude();
        // A step of 0.1 is added, while a jump of 40 is left out. In both cases the new position
        // becomes the starting point for the next frame.
        if (step < kTeleportStep) c.distanceMoved += step;
    }
    c.lastPosition = p;
}

bool MatchRun::OpenWindow() {
    engine::WindowOptions windowOptions;
    windowOptions.title = "Toy Rumble";
    windowOptions.width = options_.width;
    windowOptions.height = options_.height;
    windowOptions.fullscreen = options_.fullscreen;
    windowOptions.vsync = options_.screenshot.empty();
    std::string error;
    window_ = engine::Window::Open(windowOptions, error);
    if (!window_) {
        std::fprintf(stderr, "toy-rumble: no window: %s; run with --headless to play without one\n",
                     error.c_str());
        return false;
    }
    // The window shows the first client, or the one asked for.
    size_t shown = static_cast<size_t>(match_.watch.value_or(1) - 1);
    if (!window_->Attach(*clients_[shown]->world, error)) {
        std::fprintf(stderr, "toy-rumble: cannot draw in the window: %s\n", error.c_str());
        return false;
    }
    return true;
}

int MatchRun::Run() {
    engine::Log::SetEcho(!options_.quiet);
    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);
    if (!Setup()) return setupStatus_;
    if (!options_.headless && !OpenWindow()) return 2;

    bool screenshot = !options_.screenshot.empty();
    std::optional<int> frames = options_.frames;
    if (screenshot && !frames) frames = GameOptions::kScreenshotFrames;
    // Fixed frames repeat exactly; a window or a real server runs in real time.
    bool realTime = (window_ && !screenshot) || (!inProcess_ && !offline_);
    // Without --seconds a menu run lasts until the window closes (or forever, headless).
    auto started = std::chrono::steady_clock::now();
    auto last = started;
    double played = 0;
    int status = 0;
    bool refused = false;
    for (long long frame = 0; !interrupted; ++frame) {
        if (match_.seconds && played >= *match_.seconds - 1e-9) break;
        if (frames && frame >= *frames) break;
        if (window_ && !window_->PumpEvents()) break;
        double dt = kHeadlessFrameTime;
        if (realTime) {
            if (!window_)
                std::this_thread::sleep_until(started + std::chrono::duration<double>(played));
            auto now = std::chrono::steady_clock::now();
            dt = std::clamp(std::chrono::duration<double>(now - last).count(), 1e-3, kLongestFrame);
            last = now;
        }
        clock_.Advance(dt);
        if (server_) server_->Service();
        if (match_.seconds && played >= *match_.seconds - match_.handsOff - 1e-9)
            for (auto& c : clients_)
                if (c->autopilot) {
                    engine::World::Scope scope(*c->world);
                    c->autopilot->LetGoOfEverything();
                }
        if (!DeliverScript(played)) {
            refused = true;
            break;
        }
        bool quit = false;
        for (auto& c : clients_) {
            Drive(*c);
            c->world->Step(dt);
            if (frame == 0) {
                // The menu's first frame hands a fresh install its first-run gift: the balances
                // a run starts from are those after it.
                engine::World::Scope scope(*c->world);
                c->coinsAtStart = game::StoredCoinBalance();
                c->experienceAtStart = game::DataModel::PlayerExp();
            }
            Measure(*c);
            {
                engine::World::Scope scope(*c->world);
                c->stats.Sample(static_cast<float>(dt));
            }
            quit = quit || c->world->Application().quitRequested;
        }
        // Counted in whole frames when they are fixed, so that S seconds are exactly S * 60 frames.
        played = realTime ? played + dt : static_cast<double>(frame + 1) * kHeadlessFrameTime;
        TakeProbes(played);
        if (window_ && screenshot && frames && frame + 1 == *frames) {
            std::string error;
            if (!window_->SaveScreenshot(options_.screenshot, error)) {
                std::fprintf(stderr, "toy-rumble: %s\n", error.c_str());
                status = 1;
            }
            break;
        }
        if (window_ && !screenshotsDue_.empty() && !TakeScriptScreenshots()) status = 1;
        // A screenshot needs only the frames just before it drawn: a long run gets there fast.
        bool drawn = !screenshot || !frames || frame + kScreenshotDrawnFrames >= *frames;
        if (window_ && drawn) window_->Present();
        if (quit) break;
    }

    for (auto& c : clients_) {
        bool kicked = false;
        {
            engine::World::Scope scope(*c->world);
            kicked = *game::KickOutWindow::wasKicked;
        }
        // A run of no time at all is over before anyone could reach the map.
        if (!menuOnly_ && played > 0 && !InMap(*c) && !kicked) {
            std::fprintf(stderr, "toy-rumble: client %d never reached the map %s\n", c->index + 1,
                         match_.map.c_str());
            status = 1;
        }
    }
    if (!match_.summary.empty()) {
        std::vector<MatchSummaryClient> summary;
        for (auto& c : clients_)
            summary.push_back({c->world.get(), c->playerName, c->distanceMoved, c->stats.Counts(),
                               c->coinsAtStart, c->experienceAtStart});
        std::string error;
        if (!WriteMatchSummary(match_.summary, match_.map, match_.mode, played, summary, probes_,
                               error)) {
            std::fprintf(stderr, "toy-rumble: %s\n", error.c_str());
            status = 1;
        }
    }
    if (menuOnly_)
        engine::Log::Info(engine::Format("Played {0} seconds from the main menu with {1} client(s)",
                                         played, clients_.size()));
    else
        engine::Log::Info(engine::Format("Played {0} seconds of {1} on {2} with {3} client(s)",
                                         played, match_.mode, match_.map, clients_.size()));
    // A refused script event is the script's fault, whatever else the run found.
    if (refused) status = 2;
    // The window lets go of its world, and the worlds go before the server they are clients of.
    window_.reset();
    clients_.clear();
    return status;
}

}  // namespace

// The options must have come through ParseGameOptions without a status, because the run uses the
// mode, map and address without checking them again.
int RunMatch(const GameOptions& options) {
    MatchRun run(options);
    return run.Run();
}
