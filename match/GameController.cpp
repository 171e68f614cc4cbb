#include "match/GameController.h"

#include <algorithm>
#include <cmath>

#include "core/DataModel.h"
#include "core/InventoryItem.h"
#include "core/InventoryObject.h"
#include "core/StorageController.h"
#include "core/StorageKeys.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/net/NetworkService.h"
#include "engine/net/NetworkView.h"
#include "engine/platform/PlatformInfo.h"
#include "match/ArenaScript.h"
#include "match/IAdsController.h"
#include "match/IGameInputController.h"
#include "match/IGameWindow.h"
#include "match/IMatchSession.h"
#include "match/PlayerInstantiationData.h"
#include "match/RoomProperties.h"

namespace game {

TR_REGISTER_COMPONENT(GameController)

namespace {

// The player-creation routine waits for the shared clock to have run this long, so that every
// time it hands on is a real network time.
constexpr double kMinNetworkTimeForPlayer = 1.0;
constexpr double kMinNetworkTimeForStart = 0.0001;
constexpr float kSavedWorldDelay = 1.5f;
constexpr float kScoreResetDelay = 0.82f;

IGameWindow* Window() {
    return IGameWindow::current->Get();
}

IMatchSession* Session() {
    return IMatchSession::current->Get();
}

void AskForAdvertisement(float delay) {
    if (IAdsController* ads = IAdsController::current->Get()) {
        ads->ShowAdsOnGameFinished(delay);
        return;
    }
    engine::Log::Info(
        engine::Format("GameController: no advertising controller; no interstitial "
                       "shown (delay {0})",
                       delay));
}

// The same small number on every client of a room (FNV-1a of its name).
std::uint32_t RoomKey(const std::string& name) {
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : name) hash = (hash ^ c) * 16777619u;
    return hash;
}

std::string LocalPlayerName(engine::World& world) {
    if (StorageController* storage = StorageController::instance) return storage->PlayerName();
    std::string name = world.Store().GetString(StorageKeys::PlayerName);
    return name.empty() ? "Player" : name;
}

}  // namespace

void GameController::Reflect(engine::TypeBuilder<GameController>& t) {
    t.Field("cameraMode", &GameController::cameraMode)
        .Method("SyncTeamScore", &GameController::SyncTeamScore)
        .Method("OnCompletlyConnected", &GameController::OnCompletlyConnected)
        .Method("OnClickPlayAgain", &GameController::OnClickPlayAgain)
        // After the arena, before every character that asks for the controller.
        .ExecutionOrder(-800);
}

engine::NetworkService* GameController::Net() const {
    return engine::NetworkService::Of(GetWorld());
}

engine::NetworkView* GameController::View() const {
    return GetEntity().GetComponent<engine::NetworkView>();
}

// ---- lifecycle ------------------------------------------------------------------------------

void GameController::OnCreate() {
    instance = this;
    const auto* platform = GetWorld().System<engine::PlatformInfo>();
    isMobile = platform && platform->IsMobilePlatform();
    if (!View()) engine::Log::Error("GameController: no NetworkView; team scores stay local");

    if (gameConfigData->savedGame.items) {
        savedWorldRoom_ = true;
        StartRoutine(RebuildSavedWorld(), "RebuildSavedWorld");
    } else if (IMatchSession* session = Session(); session && session->IsSavedGameRoom()) {
        // The room's creator rebuilds the world; its objects arrive over the network.
        savedWorldRoom_ = true;
        DeactivateSceneInventoryObjects();
    }
}

void GameController::Start() {
    // The map's own objects that load after the controller make way for the saved ones too.
    if (savedWorldRoom_) DeactivateSceneInventoryObjects(true);
    StartRoutine(OpeningRoutine(), "OpeningRoutine");
}

void GameController::Update() {
    CheckMatchEndTime();
}

void GameController::OnDestroy() {
    gameConfigData->savedGame.items.reset();
    if (IMatchSession* session = Session()) session->OnGameSceneLeave();
}

engine::Routine GameController::OpeningRoutine() {
    teamScores = {};
    SetUpPlayerConfigData();
    co_await engine::NextFrame();
    if (Mode() == GameMode::TeamFight) {
        // The player's pick comes back through the session's JoinToTeam.
        if (IGameWindow* window = Window()) {
            window->ShowTeamJoiningPanel();
        } else {
            engine::Log::Info("GameController: no game window; waiting for a team to be chosen");
        }
    } else {
        OnCompletlyConnected();
    }
}

void GameController::SetUpPlayerConfigData() {
    playerConfigData->ReadFromStorage(GetWorld().Store());
}

// ---- the local player -----------------------------------------------------------------------

void GameController::OnCompletlyConnected() {
    // A second pick (a double tap on the team panel) must not start a second clock.
    if (creationStarted_) return;
    creationStarted_ = true;
    StartRoutine(OnCompletlyConnectedCRT(), "OnCompletlyConnectedCRT");
}

engine::Routine GameController::OnCompletlyConnectedCRT() {
    // A map opened outside a room (tools, tests) simply waits here.
    while (Net()->Time() < kMinNetworkTimeForPlayer || !Net()->InRoom())
        co_await engine::NextFrame();
    if (!OurPlayer) {
        CreateOurPlayer();
        if (IGameWindow* window = Window()) window->HideNetworkConnectionPanel();
    }
    co_await engine::NextFrame();
    if (!startTimeRequested_) {
        startTimeRequested_ = true;
        StartRoutine(WaitForStartTime(), "WaitForStartTime");
    }
}

void GameController::CreateOurPlayer() {
    engine::Vec3 position;
    if (ArenaScript* arena = ArenaScript::instance) {
        // Players that enter together draw nothing from one another: each seat of the room takes
        // its own point, counted on from one the room's name picks.
        int first = static_cast<int>(RoomKey(Net()->RoomName()) % 1024);
        position = arena->GetRespawnPoint(first + OurSeat(), OtherPlayersPositions())->Position();
    }
    IMatchSession* session = Session();
    TeamID team = Mode() == GameMode::TeamFight && session ? session->SelectedTeam() : TeamID::None;
    auto data = PlayerInstantiationData::Build(*playerConfigData, DataModel::instance, team);

    engine::NetworkView* view =
        Net()->Instantiate(PlayerPrefabName, position, engine::Quat::Identity(), 0, data);
    if (!view) {
        engine::Log::Error("GameController: the local player could not be created");
        return;
    }
    IMatchCharacter* character = view->GetEntity().GetComponent<IMatchCharacter>();
    if (!character) {
        engine::Log::Error(
            engine::Format("GameController: template \"{0}\" has no character", PlayerPrefabName));
    }
    OurPlayer = character;
    view->GetEntity().name = "OUR_PLAYER";
    Net()->SetNickname(LocalPlayerName(GetWorld()));
}

// ---- the room's clock -----------------------------------------------------------------------

engine::Routine GameController::WaitForStartTime() {
    while (Net()->Time() < kMinNetworkTimeForStart) co_await engine::NextFrame();
    if (Net()->IsMasterClient()) WriteStartTime();
    // A client that is not the master may get here before the master has written the time
    // (in TeamFight the master writes it only once it has picked a team): it waits for it. If
    // the master leaves meanwhile and this client takes over, it starts the clock itself.
    while (Net()->InRoom()) {
        if (auto start = RoomProperties::StartTime(Net()->RoomProperties())) {
            gameStartTime = *start;
            isJoinedRoom = true;
            co_return;
        }
        co_await engine::NextFrame();
        if (Net()->IsMasterClient() && !RoomProperties::StartTime(Net()->RoomProperties()))
            WriteStartTime();
    }
}

void GameController::WriteStartTime() {
    Net()->SetRoomProperties(
        {{RoomProperties::kStartTime, RoomProperties::StartTimeText(Net()->Time())}});
}

void GameController::CheckMatchEndTime() {
    if (Mode() == GameMode::ZombieSurvival || !isJoinedRoom) return;
    double duration = gameConfigData->levelDuration;
    if (!(duration > 0)) return;  // a broken configuration has no periods
    // A start stamped ahead of this client's clock has not begun here yet: a whole period is left.
    double elapsed = std::max(0.0, Net()->Time() - gameStartTime);
    matchIndex = static_cast<int>(std::trunc(elapsed / duration));
    if (prevMatchIndex < 0) prevMatchIndex = matchIndex;
    TimeUntilTheEndOfLevel = duration - (elapsed - duration * matchIndex);
    // A client that stalled across a whole period still ends one period, and catches up.
    if (matchIndex > prevMatchIndex) {
        prevMatchIndex = matchIndex;
        ++periodsEnded;
        GameMode mode = Mode();
        if (mode == GameMode::Sandbox || mode == GameMode::FunPhysics) {
            AskForAdvertisement(0);
            return;
        }
        EndPeriod();
    }
    if (TimeUntilTheEndOfLevel < 0) TimeUntilTheEndOfLevel = 0;
}

void GameController::EndPeriod() {
    MatchFinidhed->Invoke();
    StartRoutine(MatchFinishedCRT(), "MatchFinishedCRT");
    if (IGameInputController* input = IGameInputController::current->Get()) input->StopAll();
    if (IGameWindow* window = Window()) {
        window->OnMatchFinished();
    } else {
        engine::Log::Info("GameController: no game window; no result table shown");
    }
    if (IMatchCharacter* player = OurPlayer.Get()) player->EnterPauseMode();
}

engine::Routine GameController::MatchFinishedCRT() {
    AskForAdvertisement(1);
    co_await engine::WaitSeconds(kScoreResetDelay);
    // The result tables have read the scores by now; the next period starts from nothing.
    if (Mode() == GameMode::TeamFight && Net()->IsMasterClient()) {
        if (engine::NetworkView* view = View())
            view->Call("SyncTeamScore", netservice::CallTarget::All(),
                       {std::int16_t(0), std::int16_t(0)});
    }
}

void GameController::OnClickPlayAgain() {
    if (IGameWindow* window = Window()) window->OnContinurGame();
    if (IMatchCharacter* player = OurPlayer.Get()) {
        player->OutFromPauseMode();
        player->ResetOnPlayAgain();
    }
}

// ---- the saved world ------------------------------------------------------------------------

void GameController::DeactivateSceneInventoryObjects(bool mapObjectsOnly) {
    for (InventoryItem* item : GetWorld().FindObjectsOfType<InventoryItem>()) {
        auto* view = item->GetEntity().GetComponent<engine::NetworkView>();
        if (mapObjectsOnly && view && !view->IsSceneObject()) continue;
        item->GetEntity().SetActive(false);
    }
}

engine::Routine GameController::RebuildSavedWorld() {
    // The routine keeps its own copy: leaving the scene clears the configuration.
    std::vector<InventoryItemRecord> items = *gameConfigData->savedGame.items;
    DeactivateSceneInventoryObjects();
    co_await engine::WaitSeconds(kSavedWorldDelay);
    for (const InventoryItemRecord& item : items) {
        if (item.prefabName.empty() || !GetWorld().Templates().Exists(item.prefabName)) continue;
        engine::NetworkView* view = Net()->Instantiate(
            item.prefabName, item.pos, engine::Quat::Euler(item.rot.x, item.rot.y, item.rot.z), 0);
        if (auto* object = view ? view->GetEntity().GetComponent<InventoryObject>() : nullptr)
            object->KeepWhereSaved();
    }
}

// ---- leaving --------------------------------------------------------------------------------

void GameController::GoToMainMenu() {
    engine::World* world = engine::World::Current();
    if (!world || isInMaimMenu()) return;
    world->Scenes().LoadScene(MainMenuSceneName);
}

bool GameController::isInMaimMenu() {
    engine::World* world = engine::World::Current();
    return world && world->Scenes().ActiveSceneName() == MainMenuSceneName;
}

}  // namespace game
