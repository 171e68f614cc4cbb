/*
 * Runs the room creation screen and its single-play variant. Showing either one rebuilds the map
 * tiles from GetMaps(), a virtual call, so the variant changes the list without repeating the tile
 * code. The chosen mode and map are written into MultiplayerController, and CreateGameBtnClick
 * then hands CreateRoom only a title and a player limit. The loading screen goes up before that
 * request, and OnCreateRoomFailed takes it down when the room is refused.
 */
#include "sandbox/GameTypeSelectScreen.h"

#include <string>

#include "core/DataModel.h"
#include "core/ShownNames.h"
#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/net/NetworkService.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "menu/DeviceRandom.h"
#include "menu/ListItems.h"
#include "menu/ScreenManager.h"
#include "network/MultiplayerController.h"
#include "sandbox/GameModeSelectionMenu.h"
#include "sandbox/MapItemButton.h"

namespace game {

TR_REGISTER_COMPONENT(GameTypeSelectScreen)
TR_REGISTER_COMPONENT(SingleModeGameScreen)

namespace {

// Upper bound of the player limit: the session's own, or 8 while there is no session.
int MaxPlayers() {
    MultiplayerController* session = MultiplayerController::instance;
    return session ? session->MAX_PLAYER_COUNT : 8;
}

}  // namespace

void GameTypeSelectScreen::Reflect(engine::TypeBuilder<GameTypeSelectScreen>& t) {
    t.Field("playersCountLabel", &GameTypeSelectScreen::playersCountLabel)
        .Field("gameTitleInput", &GameTypeSelectScreen::gameTitleInput)
        .Field("MapItemButtonPrefab", &GameTypeSelectScreen::MapItemButtonPrefab)
        .Field("mapsContainer", &GameTypeSelectScreen::mapsContainer)
        .Field("playersCount", &GameTypeSelectScreen::playersCount)
        .Field("gameModeSelectionMenu", &GameTypeSelectScreen::gameModeSelectionMenu)
        .Method("CreateGameBtnClick", &GameTypeSelectScreen::CreateGameBtnClick)
        .Method("PlusUpPlayersCount", &GameTypeSelectScreen::PlusUpPlayersCount)
        .Method("MinusUpPlayersCount", &GameTypeSelectScreen::MinusUpPlayersCount);
}

void GameTypeSelectScreen::FirstRun() {
    *MultiplayerController::gameType = GameMode::TeamFight;
    // The count opens at the upper bound, whatever value the reflected field held, and the label
    // has to be redrawn to match.
    playersCount = MaxPlayers();
    ShowPlayersCount();
    if (MultiplayerController* session = MultiplayerController::instance)
        session->CreateRoomFailed.Add(this, [this] { OnCreateRoomFailed(); });
}

// Assigning the callback, where a listener would be added, leaves one handler however often the
// screen is shown. The mode menu is hidden while the type is ZombieSurvival, so no choice made in
// it can replace that mode.
void GameTypeSelectScreen::OnShow() {
    if (GameModeSelectionMenu* menu = gameModeSelectionMenu.Get()) {
        menu->OnGameModeSelected = [this](GameMode mode) { GameModeSelected(mode); };
        menu->GetEntity().SetActive(*MultiplayerController::gameType != GameMode::ZombieSurvival);
    }
    CreateMapsList();
}

void GameTypeSelectScreen::OnCreateRoomFailed() {
    ScreenManager::ShowLoadingIfAny(false);
}

void GameTypeSelectScreen::GameModeSelected(GameMode mode) {
    *MultiplayerController::gameType = mode;
}

void GameTypeSelectScreen::PlusUpPlayersCount() {
    // At a bound of 8 and a count of 8 this gives min(9, 8) = 8, so further presses change
    // nothing.
    playersCount = std::min(playersCount + 1, MaxPlayers());
    ShowPlayersCount();
}

void GameTypeSelectScreen::MinusUpPlayersCount() {
    // The count stops at 1: from 1 the result is max(0, 1) = 1.
    playersCount = std::max(playersCount - 1, 1);
    ShowPlayersCount();
}

void GameTypeSelectScreen::ShowPlayersCount() {
    if (engine::Text* label = playersCountLabel.Get()) label->SetText(std::to_string(playersCount));
}

// Returns a copy, empty when there is no data model; CreateMapsList then makes no tiles and leaves
// the session's map alone.
std::vector<Map> GameTypeSelectScreen::GetMaps() {
    DataModel* data = DataModel::instance;
    return data ? data->Maps : std::vector<Map>{};
}

// Old tiles go first because the list is rebuilt on each show and would otherwise double.
void GameTypeSelectScreen::CreateMapsList() {
    DestroyListItems(mapItems);
    MultiplayerController* session = MultiplayerController::instance;
    for (const Map& map : GetMaps()) {
        engine::Entity* tile = GetWorld().InstantiateTemplate(MapItemButtonPrefab.Name());
        // Every tile comes from the same template, so one failure ends the loop.
        if (!tile) break;
        tile->name = std::string("Map_") + engine::EnumName(map.mapID);
        tile->GetTransform().SetParent(mapsContainer.Get(), false);
        tile->GetTransform().SetLocalScale({1, 1, 1});
        auto* item = tile->GetComponent<MapItemButton>();
        if (!item) continue;
        item->SetIcon(map.mapID);
        item->SetName(ShownMapName(map.mapID));
        mapItems.emplace_back(item);
        // The click handler outlives this loop and its temporary map list, so it captures a copy
        // of the id and not a reference to the map.
        MapID id = map.mapID;
        if (auto* button = tile->GetComponent<engine::Button>())
            button->onClick.AddListener(this, [this, item, id] {
                // Clearing every tile before marking the clicked one keeps at most one selected.
                for (auto& other : mapItems)
                    if (other) other->Select(false);
                item->Select(true);
                if (MultiplayerController* s = MultiplayerController::instance)
                    s->selectedMapID = id;
            });
    }
    for (auto& item : mapItems)
        if (item) item->Select(false);
    // The first tile is selected in advance, so a room can be created without touching the list.
    if (!mapItems.empty() && mapItems.front()) {
        mapItems.front()->Select(true);
        // The list is fetched again because the one the loop walked is gone; a first tile implies
        // it had at least one map.
        if (session) session->selectedMapID = GetMaps().front().mapID;
    }
}

// An empty or absent title field gives a random number as the title, so CreateRoom does not get an
// empty one.
void GameTypeSelectScreen::CreateGameBtnClick() {
    ScreenManager::ShowLoadingIfAny(true);
    engine::InputField* field = gameTitleInput.Get();
    std::string title = field ? field->GetText() : std::string();
    if (title.empty()) title = std::to_string(DeviceRandom(1, 99999));
    if (MultiplayerController* session = MultiplayerController::instance)
        session->CreateRoom(title, playersCount);
}

// ---- single play ----------------------------------------------------------------------------

void SingleModeGameScreen::FirstRun() {
    // The game type stays as the main menu chose it.
    if (MultiplayerController* session = MultiplayerController::instance)
        session->CreateRoomFailed.Add(this, [this] { OnCreateRoomFailed(); });
    MultiplayerController::JoinedLobby->Add(this, [this] { OnJoinedLobby(); });
}

// Does not call the base version, so the mode menu is not hooked up here. Offline mode is
// requested on showing, ahead of the CreateRoom call a click makes.
void SingleModeGameScreen::OnShow() {
    if (engine::NetworkService* net = engine::NetworkService::Of(GetWorld()))
        net->SetOfflineMode(true);
    ScreenManager::ShowLoadingIfAny(false);
    CreateMapsList();
}

// Reached from the inherited CreateMapsList; FunPhysics has its own maps and the other modes share
// the general list.
std::vector<Map> SingleModeGameScreen::GetMaps() {
    DataModel* data = DataModel::instance;
    if (!data) return {};
    return *MultiplayerController::gameType == GameMode::FunPhysics ? data->FunPhysicsMaps
                                                                    : data->Maps;
}

// The limit is fixed at 1 and playersCount is not read.
void SingleModeGameScreen::CreateGameBtnClick() {
    ScreenManager::ShowLoadingIfAny(true);
    if (MultiplayerController* session = MultiplayerController::instance)
        session->CreateRoom("Game" + std::to_string(DeviceRandom(1, 9999)), 1);
}

void SingleModeGameScreen::OnJoinedLobby() {
    ScreenManager::ShowLoadingIfAny(false);
}

}  // namespace game
