/*
 * Turns the room service's notifications into the game's own steps and events. The usual path runs
 * from ConnectToNetwork through the master server to the lobby, then into a room by creating or
 * joining, and ends in OnJoinedRoom, which loads the map the room names. The menus' choices of
 * mode, map, name and size are held in members and read when a room is made, so they must be set
 * before that. Leaving a room leads back to the main menu through OnLeftRoom. Only the first
 * instance in a world subscribes; later ones destroy their entity.
 */
#include "network/MultiplayerController.h"

#include <algorithm>

#include "core/GameConfigData.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/NetworkService.h"
#include "match/GameController.h"
#include "match/IAdsController.h"
#include "match/RoomProperties.h"
#include "network/IConnectionScreen.h"

namespace game {

TR_REGISTER_COMPONENT(MultiplayerController)

namespace {

using engine::Log;

// The byte comes from a room's properties, so it may be outside the enum. It is compared with the
// listed values before anything is loaded by it.
bool IsKnownMap(std::uint8_t value) {
    auto maps = engine::EnumInfo<MapID>::Values();
    return std::find(maps.begin(), maps.end(), static_cast<MapID>(value)) != maps.end();
}

}  // namespace

void MultiplayerController::Reflect(engine::TypeBuilder<MultiplayerController>& t) {
    t.Field("networkGameVersion", &MultiplayerController::networkGameVersion)
        .Field("MAX_PLAYER_COUNT", &MultiplayerController::MAX_PLAYER_COUNT)
        .Method("ConnectToNetwork", &MultiplayerController::ConnectToNetwork)
        .Method("DisconnectToNetwork", &MultiplayerController::DisconnectToNetwork)
        .Method("JoinRandomRoom", &MultiplayerController::JoinRandomRoom)
        // A single instance: up before the map's objects that read the menus' choices.
        .ExecutionOrder(-980);
}

// Looks the service up on each call. OnCreate and Subscribe allow for a null result; the other
// methods use it at once, so they may be called only in a world that has the service.
engine::NetworkService* MultiplayerController::Net() const {
    return engine::NetworkService::Of(GetWorld());
}

// ---- lifecycle ------------------------------------------------------------------------------

void MultiplayerController::OnCreate() {
    if (instance && instance.Get() != this) {
        // The menu scene is loaded afresh after every match; the first session stays.
        GetWorld().Destroy(&GetEntity());
    } else {
        instance = this;
        IMatchSession::current = this;
        GetEntity().KeepAcrossScenes();
        // The match configuration's mode is whatever the menus chose here.
        if (!GameConfigData::gameModeSource)
            GameConfigData::gameModeSource = [] { return *MultiplayerController::gameType; };
        // Done by the surviving instance alone, so that each notification is handled once.
        Subscribe();
    }
    // This and the next line run for a duplicate too; it passes the same constant to the service.
    if (engine::NetworkService* net = Net()) net->SetBackgroundTimeout(kBackgroundTimeout);
    // Takes the reflected field as the starting size, so a value set through reflection replaces
    // the initial 8. CreateRoom may change it later.
    maxPlayersCount = MAX_PLAYER_COUNT;
}

void MultiplayerController::Start() {
    playerSelectedTeamID = TeamID::None;
}

// Each handler is registered with this object as its owner. Notifications that need no work here
// are only logged or passed on as the game's own events.
void MultiplayerController::Subscribe() {
    engine::NetworkService* net = Net();
    if (!net) return;
    net->connected.Add(this, [this] { OnConnected(); });
    net->connectedToMaster.Add(this, [this] { OnConnectedToMaster(); });
    net->joinedLobby.Add(this, [this] { OnJoinedLobby(); });
    net->roomListUpdated.Add(this, [this] { RoomListUpdated.Invoke(); });
    net->createdRoom.Add(this, [] { Log::Info("OnCreatedRoom"); });
    net->joinedRoom.Add(this, [this] { OnJoinedRoom(); });
    net->joinRoomFailed.Add(this, [this](netservice::ErrorCode c) { OnJoinRoomFailed(c); });
    net->joinRandomFailed.Add(this, [this](netservice::ErrorCode c) { OnJoinRandomFailed(c); });
    net->createRoomFailed.Add(this, [this](netservice::ErrorCode c) { OnCreateRoomFailed(c); });
    net->connectionFailed.Add(this, [this](netservice::DisconnectCause c) { OnConnectionFail(c); });
    net->leftRoom.Add(this, [this] { OnLeftRoom(); });
    net->masterClientSwitched.Add(this, [this](int32_t) { OnMasterClientSwitched(); });
    net->userLimitReached.Add(this, [] { Log::Info("OnUserLimitReached"); });
    // The changed properties are not handed on; listeners of the game's event only learn that
    // something changed.
    net->roomPropertiesChanged.Add(
        this, [](const netservice::PropertyMap&) { RoomPropertiesChanged->Invoke(); });
}

void MultiplayerController::PrintLog(const std::string& text) {
    // Stored before the screen is looked up, so the line is kept when there is none.
    lastConnectionLog_ = text;
    if (IConnectionScreen* screen = IConnectionScreen::current->Get()) screen->PrintLog(text);
}

// ---- connecting -----------------------------------------------------------------------------

std::string MultiplayerController::VersionText() const {
    return "v" + std::to_string(networkGameVersion);
}

// True from the moment connecting begins: Connecting and JoiningLobby count as connected, and only
// Disconnected and Disconnecting do not.
bool MultiplayerController::isConnected() const {
    netservice::ConnectionState state = Net()->State();
    return state != netservice::ConnectionState::Disconnected &&
           state != netservice::ConnectionState::Disconnecting;
}

// Picks up from wherever the connection stands, so it can be called again at any stage. A state
// not named in the switch leads to a new connection attempt.
void MultiplayerController::ConnectToNetwork() {
    engine::NetworkService* net = Net();
    Log::Info(std::string("ConnectToNetwork ") + net->StateName());
    switch (net->State()) {
        case netservice::ConnectionState::Connected:
            // The connection is up and only the last step is missing.
            net->JoinLobby();
            return;
        // A connection screen opened after a match waits for the lobby event: it is there.
        case netservice::ConnectionState::InLobby:
            OnJoinedLobby();
            return;
        // On the way to the lobby: its event comes when it is reached.
        case netservice::ConnectionState::Connecting:
        case netservice::ConnectionState::JoiningLobby:
            return;
        default:
            break;
    }
    PrintLog("Connecting...");
    // A refusal at once raises the same event as OnConnectionFail does later, so listeners need
    // only one handler for both.
    if (!net->ConnectUsingSettings(VersionText())) {
        ConnectionFailed.Invoke();
        Log::Error("Fail");
    }
}

void MultiplayerController::DisconnectToNetwork() {
    Net()->Disconnect();
}

// ---- rooms ----------------------------------------------------------------------------------

void MultiplayerController::CreateRoom(const std::string& roomname, int maxPlayers) {
    CreateRoom(roomname, maxPlayers, false);
}

void MultiplayerController::CreateRoom(const std::string& roomname, int maxPlayers,
                                       bool savedGame) {
    // Name and size are stored rather than passed along, because OnJoinRandomFailed makes a room
    // from the same members later.
    newGameRoomName = roomname;
    maxPlayersCount = maxPlayers;
    CreateRoomWithSelectedParams(savedGame);
}

// Expects newGameRoomName, maxPlayersCount, selectedMapID and gameType to be set already; only the
// saved-game flag is passed in.
void MultiplayerController::CreateRoomWithSelectedParams(bool savedGame) {
    PrintLog("CreateRoomWithSelectedParams");
    Net()->CreateRoom(newGameRoomName, SelectedRoomOptions(savedGame));
}

netservice::RoomOptions MultiplayerController::SelectedRoomOptions(bool savedGame) {
    netservice::RoomOptions options;
    // Each value is written as a single byte, and OnJoinedRoom reads the map back as a byte.
    options.properties = {
        {RoomProperties::kMode, static_cast<std::uint8_t>(*gameType)},
        {RoomProperties::kMap, static_cast<std::uint8_t>(selectedMapID)},
        {RoomProperties::kSavedGame, static_cast<std::uint8_t>(savedGame ? 1 : 0)},
    };
    // The start time is listed although the properties above hold no value for it yet.
    options.lobbyKeys = {RoomProperties::kStartTime, RoomProperties::kMode, RoomProperties::kMap,
                         RoomProperties::kSavedGame};
    // The clamped size is written back, so the member and the room agree: 0 becomes 1 and 16
    // becomes 10. It also guarantees that the cast to a byte below loses nothing.
    maxPlayersCount = std::clamp(maxPlayersCount, 1, kRoomPlayerLimit);
    options.maxPlayers = static_cast<std::uint8_t>(maxPlayersCount);
    options.visible = true;
    options.open = true;
    // A leaving player's own objects go with it.
    options.cleanupOnLeave = true;
    return options;
}

void MultiplayerController::JoinRandomRoomWithThisMap(MapID mapID) {
    // Must come before SelectedRoomOptions, which reads the member. Otherwise a newly made room
    // would carry the previous map while the search asked for this one.
    selectedMapID = mapID;
    netservice::PropertyMap expected = {
        {RoomProperties::kMode, static_cast<std::int32_t>(*gameType)},
        {RoomProperties::kMap, static_cast<std::int32_t>(mapID)},
    };
    // Rooms are only ever made for 1 to 10 players, so the wish is read within those bounds.
    netservice::RoomOptions options = SelectedRoomOptions(false);
    // Joined or made in one step on the server: players who pick the same map and mode at the
    // same moment meet in one room.
    Net()->JoinOrCreateRoom(expected, options.maxPlayers, newGameRoomName, options);
}

void MultiplayerController::JoinRandomRoomWithThisName(const std::string& roomName) {
    Net()->JoinRoom(roomName);
}

// Asks for no particular map or mode. When the service reports a failure, OnJoinRandomFailed makes
// a room instead.
void MultiplayerController::JoinRandomRoom() {
    Net()->JoinRandomRoom();
}

void MultiplayerController::LoadLocation(MapID mapID, bool /*isSavedGame*/) {
    // The level is found by the enum's name, so a new MapID entry needs a level of the same name.
    Net()->LoadLevel(engine::EnumName(mapID));
}

// The team belongs to one match, so it is cleared even when there is no room to leave. When a room
// is left, the service's notification reaches OnLeftRoom, which opens the main menu.
void MultiplayerController::OnGameSceneLeave() {
    playerSelectedTeamID = TeamID::None;
    engine::NetworkService* net = Net();
    if (net->State() != netservice::ConnectionState::Disconnected && net->InRoom())
        net->LeaveRoom();
}

void MultiplayerController::JoinToTeam(TeamID teamID) {
    // Set before the controller is told, so that SelectedTeam already gives the new team while the
    // controller reacts.
    playerSelectedTeamID = teamID;
    if (GameController* controller = GameController::instance) {
        controller->OnCompletlyConnected();
    } else {
        Log::Error("JoinToTeam: there is no match controller in this scene");
    }
}

std::string MultiplayerController::GetTeamCustomName(TeamID) {
    return {};
}

// ---- the service's notifications ------------------------------------------------------------

void MultiplayerController::OnConnected() {
    Log::Info("OnConnected");
    PrintLog("OnConnected");
}

void MultiplayerController::OnConnectedToMaster() {
    Log::Info("OnConnectedToMaster");
    // In offline mode the chain stops here and no lobby is asked for.
    if (!Net()->OfflineMode()) Net()->JoinLobby();
}

void MultiplayerController::OnJoinedLobby() {
    // Also reached straight from ConnectToNetwork when the lobby was joined earlier, so the screen
    // and the listeners may hear this more than once for one stay in the lobby.
    Log::Info("OnJoinedLobby");
    PrintLog("JoinedLobby");
    if (IConnectionScreen* screen = IConnectionScreen::current->Get()) screen->OnJoinedLobby();
    JoinedLobby->Invoke();
}

void MultiplayerController::OnJoinedRoom() {
    Log::Info("OnJoinedRoom");
    PrintLog("JoinedRoom ");
    const netservice::PropertyMap& properties = Net()->RoomProperties();
    std::optional<std::uint8_t> map = RoomProperties::ReadByte(properties, RoomProperties::kMap);
    // A room without this property counts as no saved game. The flag is set before the level is
    // loaded, so that the map's objects can read it through IsSavedGameRoom.
    std::optional<std::int32_t> saved =
        RoomProperties::ReadInt(properties, RoomProperties::kSavedGame);
    *isSavedGame = saved && *saved == 1;
    // The check comes before the cast is used: a missing map and a value outside the enum are
    // treated alike.
    if (!map || !IsKnownMap(*map)) {
        // A room made by something other than this game: there is no map to load for it.
        Log::Error("OnJoinedRoom: the room names no map of this game; leaving it");
        // The player does not stay stranded: once the room is left, OnLeftRoom opens the main
        // menu.
        Net()->LeaveRoom();
        return;
    }
    LoadLocation(static_cast<MapID>(*map), false);
}

// A failed join by name is only reported. No other room is tried, since the player asked for that
// one.
void MultiplayerController::OnJoinRoomFailed(netservice::ErrorCode code) {
    std::string line = std::string("OnJoinRoomFailed: ") + netservice::ErrorText(code);
    Log::Info(line);
    PrintLog(line);
    JoinRoomFailed.Invoke();
}

void MultiplayerController::OnJoinRandomFailed(netservice::ErrorCode code) {
    std::string line = std::string("OnJoinRandomFailed: ") + netservice::ErrorText(code);
    Log::Info(line);
    PrintLog(line);
    // No room to join is a normal outcome here, so one is made from the stored choices. If that
    // fails too, OnCreateRoomFailed reports it.
    CreateRoomWithSelectedParams(false);
}

void MultiplayerController::OnCreateRoomFailed(netservice::ErrorCode code) {
    Log::Info(std::string("OnCreateRoomFailed: ") + netservice::ErrorText(code));
    CreateRoomFailed.Invoke();
}

void MultiplayerController::OnConnectionFail(netservice::DisconnectCause cause) {
    Log::Error("OnConnectionFail");
    Log::Info(std::string("Connection ended: ") + netservice::CauseText(cause));
    ConnectionFailed.Invoke();
    // Comes after the listeners, so this is the line left in the connection log even if one of
    // them started a new attempt that printed its own.
    PrintLog("Connection fail, try again");
}

// The common end of every room the service reports as left, whether OnGameSceneLeave asked for it
// or OnJoinedRoom turned the room down.
void MultiplayerController::OnLeftRoom() {
    Log::Info("=========OnLeftRoom==========");
    GameController::GoToMainMenu();
}

void MultiplayerController::OnMasterClientSwitched() {
    Log::Info("OnMasterClientSwitched");
    MasterClientChanged->Invoke();
}

// ---- the application in the background ------------------------------------------------------

void MultiplayerController::OnApplicationPause(bool pauseStatus) {
    StartRoutine(PauseRoutine(pauseStatus), "PauseRoutine");
}

// Ends the match when the application goes to the background during one, and on return checks that
// the room is still there. It works in two halves a frame apart, and shouldLeaveGame carries the
// decision from the first to the second.
engine::Routine MultiplayerController::PauseRoutine(bool pauseStatus) {
    bool shouldLeaveGame = false;
    // Outside a match there is nothing to leave, and the menu is already open.
    if (GameController::isInMaimMenu()) co_return;
    engine::NetworkService* net = Net();
    if (pauseStatus) {
        // A video advertisement pauses the application too; it must not end the match.
        IAdsController* ads = IAdsController::current->Get();
        if (ads && ads->IsShowingAdsNow()) co_return;
        if (net->InRoom()) {
            shouldLeaveGame = true;
            net->Disconnect();
            GameController::GoToMainMenu();
        }
    } else if (!net->InRoom()) {
        // The room was lost during the absence, so the match scene has no room to go on with.
        GameController::GoToMainMenu();
    }
    co_await engine::NextFrame();
    if (shouldLeaveGame) {
        // Repeats the leave a frame later: if the service still reports a room, it is disconnected
        // again, and the menu is asked for once more.
        if (net->InRoom()) net->Disconnect();
        GameController::GoToMainMenu();
    }
}

}  // namespace game
