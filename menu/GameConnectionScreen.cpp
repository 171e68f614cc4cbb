/*
 * Runs the online play screen: it connects through the network session, shows the rooms the
 * service lists and turns button presses into join or create requests. Showing the screen raises
 * the loading overlay and starts the connection; the overlay comes down when the lobby is joined,
 * a request fails or the screen goes. Reports come back as session events, hooked up in Start, and
 * through IConnectionScreen. Room lists take one path, from the service's current list through a
 * filter to the rows of one page, and all rows are rebuilt each time. The game type held by
 * MultiplayerController steers both the filter and the creation of a room.
 */
#include "menu/GameConnectionScreen.h"

#include <algorithm>

#include "core/DataModel.h"
#include "core/ShownNames.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/net/NetworkService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "match/RoomProperties.h"
#include "menu/AvaibleRoomRowItem.h"
#include "menu/ListItems.h"
#include "menu/MapIcons.h"
#include "menu/ScreenManager.h"
#include "network/MultiplayerController.h"
#include "network/RoomServerAddress.h"

namespace game {

TR_REGISTER_COMPONENT(GameConnectionScreen)
TR_REGISTER_COMPONENT(MultiplayerConnectScreen)

namespace {

// A panel that was not assigned, or has been destroyed, is skipped, so callers need no check of
// their own.
void ShowPanel(const engine::Ref<engine::Entity>& panel, bool shown) {
    if (engine::Entity* e = panel.Get()) e->SetActive(shown);
}

bool IsFull(const netservice::RoomInfo& room) {
    return room.playerCount == room.maxPlayers;
}

}  // namespace

// Makes the assigned references, the page length and the button handlers reachable by name.
// Run-time state such as pageIndex, prevUpdTime and refreshPending is left out on purpose of this
// table and starts from its defaults in the class.
void GameConnectionScreen::Reflect(engine::TypeBuilder<GameConnectionScreen>& t) {
    t.Field("connectionDebugLog", &GameConnectionScreen::connectionDebugLog)
        .Field("MapRowPrefab", &GameConnectionScreen::MapRowPrefab)
        .Field("RoomRowPrefab", &GameConnectionScreen::RoomRowPrefab)
        .Field("mapsScrollContent", &GameConnectionScreen::mapsScrollContent)
        .Field("avaiableRoomsScrollContent", &GameConnectionScreen::avaiableRoomsScrollContent)
        .Field("newDeathMatchGameNameInput", &GameConnectionScreen::newDeathMatchGameNameInput)
        .Field("newTFGameNameInput", &GameConnectionScreen::newTFGameNameInput)
        .Field("NewDeathmatchGamePanel", &GameConnectionScreen::NewDeathmatchGamePanel)
        .Field("NewTeamFightGamePanel", &GameConnectionScreen::NewTeamFightGamePanel)
        .Field("LoadingPanel", &GameConnectionScreen::LoadingPanel)
        .Field("NewGameCreationFailedPanel", &GameConnectionScreen::NewGameCreationFailedPanel)
        .Field("CameraPosForThisScreen", &GameConnectionScreen::CameraPosForThisScreen)
        .Field("FailedToJoinRoomWindow", &GameConnectionScreen::FailedToJoinRoomWindow)
        .Field("roomsPageIndexLbl", &GameConnectionScreen::roomsPageIndexLbl)
        .Field("maxRoomsCountLbl", &GameConnectionScreen::maxRoomsCountLbl)
        .Field("noRoomsHint", &GameConnectionScreen::noRoomsHint)
        .Field("teamASelection", &GameConnectionScreen::teamASelection)
        .Field("teamBSelection", &GameConnectionScreen::teamBSelection)
        .Field("listLength", &GameConnectionScreen::listLength)
        .Method("OnMapRowClick", &GameConnectionScreen::OnMapRowClick)
        .Method("PagingNextBtn", &GameConnectionScreen::PagingNextBtn)
        .Method("OnLoadSavedGameBtn", &GameConnectionScreen::OnLoadSavedGameBtn)
        .Method("OnCreateNewGameBtn", &GameConnectionScreen::OnCreateNewGameBtn)
        .Method("CreateNewGame", &GameConnectionScreen::CreateNewGame)
        .Method("CancelNewGameCreation", &GameConnectionScreen::CancelNewGameCreation)
        .Method("SetNewGamePlayerTeamID_A", &GameConnectionScreen::SetNewGamePlayerTeamID_A)
        .Method("SetNewGamePlayerTeamID_B", &GameConnectionScreen::SetNewGamePlayerTeamID_B)
        .Method("OnNewGameCreationFailed", &GameConnectionScreen::OnNewGameCreationFailed)
        .Method("HideNewGameCreationFailedPanel",
                &GameConnectionScreen::HideNewGameCreationFailedPanel)
        .Method("OnJoinRandomBtn", &GameConnectionScreen::OnJoinRandomBtn)
        .Method("OnCancelConnectingBtn", &GameConnectionScreen::OnCancelConnectingBtn)
        .Method("OnNameNewGameBtn", &GameConnectionScreen::OnNameNewGameBtn);
}

// ---- lifecycle ------------------------------------------------------------------------------

void GameConnectionScreen::OnScreenCreated() {
    // Two registrations: `instance` for code that knows this class, `current` for code that knows
    // only the interface. OnDestroy takes back both.
    instance = this;
    IConnectionScreen::current = engine::Ref<IConnectionScreen>(this);
}

// Without a session it stops before the map rows are built too, so the map list then stays empty.
void GameConnectionScreen::Start() {
    MultiplayerController* session = MultiplayerController::instance;
    if (!session) {
        engine::Log::Error("GameConnectionScreen: there is no network session");
        return;
    }
    // Bound to this screen: the session outlives the menu scene, these handlers do not.
    session->RoomListUpdated.Add(this, [this] { OnRoomListUpdate(); });
    session->JoinRoomFailed.Add(this, [this] { OnJoinRoomFailed(); });
    session->ConnectionFailed.Add(this, [this] { OnConnectionToNetworkFailed(); });
    // Without this a failed creation (a taken name, the server's room limit) would leave the
    // overlay up for good.
    session->CreateRoomFailed.Add(this, [this] {
        // While the screen is hidden the failure is ignored: OnHide has already lowered the
        // overlay.
        if (GetEntity().ActiveInHierarchy()) OnNewGameCreationFailed();
    });
    CreateMapRows();
}

// Each registration is cleared only if it still points here. Another screen may have registered
// before this one is destroyed, and clearing blindly would wipe out its entry.
void GameConnectionScreen::OnDestroy() {
    if (instance.Get() == this) instance = nullptr;
    if (IConnectionScreen::current->Get() == this)
        IConnectionScreen::current = engine::Ref<IConnectionScreen>();
}

// The order counts: the overlay goes up first so that OnJoinedLobby can lower it again, and the
// server address is applied before ConnectToNetwork is called, since a later change would miss
// that connection attempt. The page index is kept from the last visit; ShowAvaiableRooms corrects
// it if that page is gone.
void GameConnectionScreen::OnShow() {
    ShowPanel(LoadingPanel, true);
    if (RoomServerAddress* address = RoomServerAddress::instance) address->ApplyBeforeConnecting();
    if (MultiplayerController* session = MultiplayerController::instance)
        session->ConnectToNetwork();
    // Back from a screen opened here the lobby is joined already: nothing to wait for.
    if (engine::NetworkService* net = engine::NetworkService::Of(GetWorld()); net && net->InLobby())
        OnJoinedLobby();
    PutCameraAt(CameraPosForThisScreen.Get());
    refreshPending = false;  // hiding stopped its routine; the rooms show now
    DestroyRows();
    ShowAvaiableRooms();
}

void GameConnectionScreen::OnHide() {
    ShowPanel(LoadingPanel, false);
}

void GameConnectionScreen::OnBackButtonClick() {
    BaseScreen::OnBackButtonClick();
    ShowPanel(LoadingPanel, false);
}

// ---- what the session reports ---------------------------------------------------------------

void GameConnectionScreen::PrintLog(const std::string& log) {
    if (engine::Text* label = connectionDebugLog.Get()) label->SetText(log);
}

// Ends the wait that OnShow began. OnShow also calls it directly when the lobby is joined already.
void GameConnectionScreen::OnJoinedLobby() {
    ShowPanel(LoadingPanel, false);
}

// Limits how often the rows are rebuilt. With a list shown at 20 s, one arriving at 23 s is only 3
// s later, within the 7.3 s interval, so a routine is started that waits 20 + 7.3 - 23 = 4.3 s and
// shows the rooms at 27.3 s. Another list at 25 s starts nothing, because refreshPending is set
// already.
void GameConnectionScreen::OnRoomListUpdate() {
    // The first list is shown whatever the interval says, so the player does not look at an empty
    // page. It leaves prevUpdTime as it is.
    if (!roomListInitialized) {
        roomListInitialized = true;
        ShowAvaiableRooms();
        return;
    }
    float now = engine::Time::TimeSinceStart();
    if (now - prevUpdTime <= kRefreshInterval) {
        // A room made meanwhile would stay out of sight until some later list came, which may
        // never happen: the latest list shows once the interval is over.
        if (!refreshPending && GetEntity().ActiveInHierarchy()) {
            refreshPending = true;
            StartRoutine(DeferredRefreshRoutine(prevUpdTime + kRefreshInterval - now),
                         "DeferredRefreshRoutine");
        }
        return;
    }
    prevUpdTime = now;
    ShowAvaiableRooms();
}

// Reads the service's list after the wait instead of carrying one along, so lists that came in the
// meantime are covered. The flag has to be cleared here, or no later list could be deferred again.
engine::Routine GameConnectionScreen::DeferredRefreshRoutine(float wait) {
    co_await engine::WaitSeconds(wait);
    refreshPending = false;
    ShowAvaiableRooms();
}

void GameConnectionScreen::OnJoinRoomFailed() {
    StartRoutine(FailedToJoinRoutine(), "FailedToJoinRoutine");
}

// Lowers both the shared loading view and this screen's own overlay before the message goes up,
// then takes the message away after kFailurePanelSeconds.
engine::Routine GameConnectionScreen::FailedToJoinRoutine() {
    ScreenManager::ShowLoadingIfAny(false);
    ShowPanel(LoadingPanel, false);
    ShowPanel(FailedToJoinRoomWindow, true);
    co_await engine::WaitSeconds(kFailurePanelSeconds);
    ShowPanel(FailedToJoinRoomWindow, false);
}

// Nothing here works without a connection, so the player is sent back to the main menu once both
// loading views are down.
void GameConnectionScreen::OnConnectionToNetworkFailed() {
    ScreenManager::ShowLoadingIfAny(false);
    ShowPanel(LoadingPanel, false);
    if (ScreenManager* manager = ScreenManager::instance)
        manager->ShowScreen(manager->mainMenuScreen.Get());
}

// ---- the rooms ------------------------------------------------------------------------------

std::vector<netservice::RoomInfo> GameConnectionScreen::ListedRooms() const {
    std::vector<netservice::RoomInfo> rooms;
    engine::NetworkService* net = engine::NetworkService::Of(GetWorld());
    if (!net) return rooms;
    // Only zombie survival narrows the list by mode. For the other game types rooms of every mode
    // are listed, and JoinListedRoom switches to the mode of the room picked.
    bool zombiesOnly = *MultiplayerController::gameType == GameMode::ZombieSurvival;
    for (const netservice::RoomInfo& room : net->RoomList()) {
        if (IsFull(room)) continue;
        // A room that carries no mode gives an empty value, which differs from the wanted one, so
        // it is left out as well.
        if (zombiesOnly && RoomProperties::ReadByte(room.lobbyProperties, RoomProperties::kMode) !=
                               static_cast<std::uint8_t>(GameMode::ZombieSurvival))
            continue;
        rooms.push_back(room);
    }
    return rooms;
}

// Rounds up: 35 rooms at 17 a page give 2 full pages and 1 for the last room, so 3. No rooms give
// 0. A page length below 1 counts as 1, which keeps the division valid.
int GameConnectionScreen::PageCount() const {
    int rooms = static_cast<int>(ListedRooms().size());
    int length = std::max(1, listLength);
    return rooms / length + (rooms % length != 0 ? 1 : 0);
}

// Rebuilds the current page from the filtered list. With 35 rooms and 17 a page, pageIndex 1
// covers rooms 17 to 33 and pageIndex 2 only room 34, where the loop breaks off at the end of the
// list. The page count follows the same rounding as PageCount, but from the list already fetched,
// so rows and labels agree.
void GameConnectionScreen::ShowAvaiableRooms() {
    DestroyRows();
    std::vector<netservice::RoomInfo> rooms = ListedRooms();
    int length = std::max(1, listLength);
    int pages = static_cast<int>(rooms.size()) / length + (rooms.size() % length != 0 ? 1 : 0);
    // Past the last page it returns to the first: with 3 pages, pageIndex 3 gives 4 > 3 and
    // becomes 0. This catches both a press of Next on the last page and a list that shrank since
    // the page was chosen.
    if (pageIndex + 1 > pages) pageIndex = 0;
    for (int i = length * pageIndex; i < length * (pageIndex + 1); ++i) {
        if (i >= static_cast<int>(rooms.size())) break;
        const netservice::RoomInfo& room = rooms[i];
        engine::Entity* row = GetWorld().InstantiateTemplate(RoomRowPrefab.Name());
        if (!row) break;
        // Rows are numbered from 1 on each page, so the first row of any page is "Room1".
        row->name = "Room" + std::to_string(i - length * pageIndex + 1);
        row->GetTransform().SetParent(avaiableRoomsScrollContent.Get(), false);
        row->GetTransform().SetLocalScale({1, 1, 1});
        auto* item = row->GetComponent<AvaibleRoomRowItem>();
        if (item) item->SetData(room);
        // The handler keeps its own copy of the room, because `rooms` is gone when this method
        // returns, long before the press.
        if (auto* button = row->GetComponent<engine::Button>())
            button->onClick.AddListener(this, [this, room] { JoinListedRoom(room); });
        avaiableRoomsRowItems.emplace_back(item);
    }
    ShowPanel(noRoomsHint, avaiableRoomsRowItems.empty());
    if (engine::Text* label = roomsPageIndexLbl.Get())
        label->SetText(std::to_string(pageIndex + 1));
    if (engine::Text* label = maxRoomsCountLbl.Get()) label->SetText(std::to_string(pages));
}

void GameConnectionScreen::DestroyRows() {
    DestroyListItems(avaiableRoomsRowItems);
}

// The overlay stays up until the join fails or the screen is hidden.
void GameConnectionScreen::JoinListedRoom(const netservice::RoomInfo& room) {
    ShowPanel(LoadingPanel, true);
    // The room's own mode replaces the chosen game type before the join is asked for, since the
    // list may hold rooms of other modes. A room without a mode leaves the choice alone.
    if (auto mode = RoomProperties::ReadByte(room.lobbyProperties, RoomProperties::kMode))
        *MultiplayerController::gameType = static_cast<GameMode>(*mode);
    if (MultiplayerController* session = MultiplayerController::instance)
        session->JoinRandomRoomWithThisName(room.name);
}

// ---- the buttons ----------------------------------------------------------------------------

void GameConnectionScreen::CreateMapRows() {
    // Runs once, from Start, so the rows need no clearing. Without the data model, the container
    // or a row template there is nothing to build.
    DataModel* data = DataModel::instance;
    engine::Transform* content = mapsScrollContent.Get();
    if (!data || !content || MapRowPrefab.Empty()) return;
    for (const Map& map : data->Maps) {
        engine::Entity* row = GetWorld().InstantiateTemplate(MapRowPrefab.Name());
        if (!row) return;
        row->name = std::string("Map_") + engine::EnumName(map.mapID);
        row->GetTransform().SetParent(content, false);
        row->GetTransform().SetLocalScale({1, 1, 1});
        if (auto* label = row->GetComponentInChildren<engine::Text>()) label->SetText(ShownMapName(map.mapID));
        // The picture goes on the child named "Icon"; a template without that child, or without an
        // image on it, gives a row with no picture set.
        if (engine::Transform* icon = row->GetTransform().Find("Icon"))
            if (auto* image = icon->GetEntity().GetComponent<engine::Image>())
                MapIcons::Apply(*image, map.mapID);
        // The handler holds the id by value and so does not depend on the map entry staying where
        // it is.
        MapID id = map.mapID;
        if (auto* button = row->GetComponent<engine::Button>())
            button->onClick.AddListener(this, [this, id] { OnMapRowClick(static_cast<int>(id)); });
    }
}

// The number has to be the value of a MapID, which is what the rows pass.
void GameConnectionScreen::OnMapRowClick(int mapID) {
    ShowPanel(LoadingPanel, true);
    if (MultiplayerController* session = MultiplayerController::instance)
        session->JoinRandomRoomWithThisMap(static_cast<MapID>(mapID));
}

// Moves by `sign` pages. Going back stops at the first page, while going on past the last one
// wraps to the first, through the check in ShowAvaiableRooms.
void GameConnectionScreen::PagingNextBtn(int sign) {
    pageIndex = std::max(0, pageIndex + sign);
    ShowAvaiableRooms();
}

void GameConnectionScreen::OnLoadSavedGameBtn() {
    if (ScreenManager* manager = ScreenManager::instance)
        manager->ShowScreen(manager->loadSavedGameScreen.Get());
}

void GameConnectionScreen::OnCreateNewGameBtn() {
    if (ScreenManager* manager = ScreenManager::instance)
        manager->ShowScreen(manager->gameTypeSelectScreen.Get());
}

// Every game type but PvP gets the team panel. Exactly one of the two panels is left open, and the
// frames are refreshed so that a team chosen earlier shows at once.
void GameConnectionScreen::OnNameNewGameBtn() {
    bool pvp = *MultiplayerController::gameType == GameMode::PvP;
    ShowPanel(NewDeathmatchGamePanel, pvp);
    ShowPanel(NewTeamFightGamePanel, !pvp);
    ShowChosenTeam();
}

// Without a session, or with neither side chosen, both frames are off.
void GameConnectionScreen::ShowChosenTeam() {
    TeamID team = MultiplayerController::instance ? MultiplayerController::instance->playerSelectedTeamID
                                                  : TeamID::None;
    ShowPanel(teamASelection, team == TeamID::TeamA);
    ShowPanel(teamBSelection, team == TeamID::TeamB);
}

// The typed name has to be in the session before CreateRoomWithSelectedParams is called. Game
// types other than PvP and TeamFight have no name field here and leave newGameRoomName as it was.
void GameConnectionScreen::CreateNewGame() {
    MultiplayerController* session = MultiplayerController::instance;
    if (!session) return;
    GameMode type = *MultiplayerController::gameType;
    if (type == GameMode::PvP) {
        if (engine::InputField* field = newDeathMatchGameNameInput.Get())
            session->newGameRoomName = field->GetText();
    } else if (type == GameMode::TeamFight) {
        if (engine::InputField* field = newTFGameNameInput.Get())
            session->newGameRoomName = field->GetText();
    }
    session->CreateRoomWithSelectedParams(false);
    ShowPanel(NewDeathmatchGamePanel, false);
    ShowPanel(NewTeamFightGamePanel, false);
    ShowPanel(LoadingPanel, true);
    engine::Log::Warning(std::string("CreateNewGame for team ") +
                         engine::EnumName(session->playerSelectedTeamID));
}

// Closes the panels only; the team chosen and the typed text stay for the next time.
void GameConnectionScreen::CancelNewGameCreation() {
    ShowPanel(NewDeathmatchGamePanel, false);
    ShowPanel(NewTeamFightGamePanel, false);
}

void GameConnectionScreen::SetNewGamePlayerTeamID_A() {
    if (MultiplayerController* session = MultiplayerController::instance)
        session->playerSelectedTeamID = TeamID::TeamA;
    // Redrawn from the session's value rather than from the button pressed, so the frames cannot
    // disagree with the team that CreateNewGame uses.
    ShowChosenTeam();
}

void GameConnectionScreen::SetNewGamePlayerTeamID_B() {
    if (MultiplayerController* session = MultiplayerController::instance)
        session->playerSelectedTeamID = TeamID::TeamB;
    ShowChosenTeam();
}

void GameConnectionScreen::OnNewGameCreationFailed() {
    StartRoutine(CreationFailedRoutine(), "CreationFailedRoutine");
}

// The player may close the panel before the second is over; hiding it again at the end changes
// nothing.
engine::Routine GameConnectionScreen::CreationFailedRoutine() {
    ShowPanel(LoadingPanel, false);
    ShowPanel(NewGameCreationFailedPanel, true);
    co_await engine::WaitSeconds(kFailurePanelSeconds);
    HideNewGameCreationFailedPanel();
}

void GameConnectionScreen::HideNewGameCreationFailedPanel() {
    ShowPanel(NewGameCreationFailedPanel, false);
}

// The overlay is lowered by FailedToJoinRoutine if no room could be joined, or by OnHide when the
// screen goes.
void GameConnectionScreen::OnJoinRandomBtn() {
    ShowPanel(LoadingPanel, true);
    if (MultiplayerController* session = MultiplayerController::instance) session->JoinRandomRoom();
}

// Gives up the connection itself, not just the wait, so the next OnShow has to connect again.
void GameConnectionScreen::OnCancelConnectingBtn() {
    if (MultiplayerController* session = MultiplayerController::instance)
        session->DisconnectToNetwork();
    ShowPanel(LoadingPanel, false);
    ScreenManager::ShowLoadingIfAny(false);
    if (ScreenManager* manager = ScreenManager::instance)
        manager->ShowScreen(manager->mainMenuScreen.Get());
}

// ---- the minimal screen ---------------------------------------------------------------------

void MultiplayerConnectScreen::Reflect(engine::TypeBuilder<MultiplayerConnectScreen>& t) {
    t.Field("log_", &MultiplayerConnectScreen::log_)
        .Method("PrintNetworkLog", &MultiplayerConnectScreen::PrintNetworkLog);
}

void MultiplayerConnectScreen::OnScreenCreated() {
    instance = this;
}

// Clears the registration only if a newer screen has not replaced it.
void MultiplayerConnectScreen::OnDestroy() {
    if (instance.Get() == this) instance = nullptr;
}

void MultiplayerConnectScreen::PrintNetworkLog(const std::string& logStr) {
    if (engine::Text* label = log_.Get()) label->SetText(logStr);
}

}  // namespace game
