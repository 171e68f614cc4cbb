#pragma once
// The game's one gateway to the room service: it connects and joins the lobby, creates rooms
// with the game's properties, joins them by name, at random or by map, loads the room's map as
// soon as a room is joined, reacts to every failure the service reports and to the application
// going to the background. It also holds the menus' choices for the next match. One instance
// lives in the menu scene and survives every scene load.
#include <cstdint>
#include <string>

#include "core/CatalogueEnums.h"
#include "core/GameEnums.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Instance.h"
#include "engine/core/PerWorld.h"
#include "engine/core/TypeRegistry.h"
#include "match/IMatchSession.h"
#include "netservice/Errors.h"
#include "netservice/Records.h"

namespace engine {
class NetworkService;
}

namespace game {

class MultiplayerController : public engine::Component, public IMatchSession {
    TR_COMPONENT(MultiplayerController, engine::Component)
public:
    static inline engine::Instance<MultiplayerController> instance;

    engine::Event<> ConnectionFailed;
    engine::Event<> RoomListUpdated;
    engine::Event<> JoinRoomFailed;
    engine::Event<> CreateRoomFailed;
    static inline engine::PerWorld<engine::Event<>> MasterClientChanged;
    static inline engine::PerWorld<engine::Event<>> JoinedLobby;
    std::int32_t networkGameVersion = 1;
    static inline engine::PerWorld<GameMode> gameType;  // PvP until a menu chooses
    MapID selectedMapID = MapID::MilitaryBase;
    std::string newGameRoomName;
    TeamID playerSelectedTeamID = TeamID::None;
    std::uint8_t MAX_PLAYER_COUNT = 8;
    std::int32_t maxPlayersCount = 8;
    static inline engine::PerWorld<bool> isSavedGame;
    static inline engine::PerWorld<engine::Event<>> RoomPropertiesChanged;

    // Rooms hold 1 to this many players.
    static constexpr int kRoomPlayerLimit = 10;
    // How long the connection survives while the application is in the background.
    static constexpr double kBackgroundTimeout = 38;

    static void Reflect(engine::TypeBuilder<MultiplayerController>& t);

    void OnCreate() override;
    void Start() override;
    void OnApplicationPause(bool pauseStatus) override;

    void ConnectToNetwork();
    void DisconnectToNetwork();
    void CreateRoom(const std::string& roomname, int maxPlayers);
    void CreateRoom(const std::string& roomname, int maxPlayers, bool isSavedGame);
    void CreateRoomWithSelectedParams(bool isSavedGame);
    void JoinRandomRoomWithThisMap(MapID mapID);
    void JoinRandomRoomWithThisName(const std::string& roomName);
    void JoinRandomRoom();
    void LoadLocation(MapID mapID, bool isSavedGame);
    void OnGameSceneLeave() override;
    bool isConnected() const;
    void JoinToTeam(TeamID teamID);
    static std::string GetTeamCustomName(TeamID teamID);
    std::int32_t NetworkGameVersion() const { return networkGameVersion; }
    // The version text the service compares between clients.
    std::string VersionText() const;

    // The last line written to the connection log (also when no connection screen shows it).
    const std::string& LastConnectionLog() const { return lastConnectionLog_; }

    // IMatchSession
    bool IsSavedGameRoom() const override { return *isSavedGame; }
    TeamID SelectedTeam() const override { return playerSelectedTeamID; }

private:
    engine::NetworkService* Net() const;
    void Subscribe();
    void PrintLog(const std::string& text);
    engine::Routine PauseRoutine(bool pauseStatus);
    // The room the menus' choices describe; clamps maxPlayersCount to the room limits.
    netservice::RoomOptions SelectedRoomOptions(bool savedGame);

    void OnConnected();
    void OnConnectedToMaster();
    void OnJoinedLobby();
    void OnJoinedRoom();
    void OnJoinRoomFailed(netservice::ErrorCode code);
    void OnJoinRandomFailed(netservice::ErrorCode code);
    void OnCreateRoomFailed(netservice::ErrorCode code);
    void OnConnectionFail(netservice::DisconnectCause cause);
    void OnLeftRoom();
    void OnMasterClientSwitched();

    std::string lastConnectionLog_;
};

}  // namespace game
