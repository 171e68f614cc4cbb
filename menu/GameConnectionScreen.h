#pragma once
// The screen of online play: it connects to the room service when shown, lists the rooms that
// are not full a page at a time, and lets the player join a listed room, join any room, join or
// create a room for a map, or go on to create a room. While a request is under way its loading
// overlay covers it; short-lived panels tell of a failed join or creation.
#include <cstddef>
#include <string>
#include <vector>

#include "core/CatalogueEnums.h"
#include "engine/core/Instance.h"
#include "engine/core/Object.h"
#include "engine/core/TemplateRef.h"
#include "menu/BaseScreen.h"
#include "netservice/Records.h"
#include "network/IConnectionScreen.h"

namespace engine {
class Entity;
class InputField;
class Text;
class Transform;
}  // namespace engine

namespace game {

class AvaibleRoomRowItem;

class GameConnectionScreen : public BaseScreen, public IConnectionScreen {
    TR_COMPONENT(GameConnectionScreen, BaseScreen)
public:
    static inline engine::Instance<GameConnectionScreen> instance;

    engine::Ref<engine::Text> connectionDebugLog;
    engine::TemplateRef MapRowPrefab;
    engine::TemplateRef RoomRowPrefab;
    engine::Ref<engine::Transform> mapsScrollContent;
    engine::Ref<engine::Transform> avaiableRoomsScrollContent;
    engine::Ref<engine::InputField> newDeathMatchGameNameInput;
    engine::Ref<engine::InputField> newTFGameNameInput;
    engine::Ref<engine::Entity> NewDeathmatchGamePanel;
    engine::Ref<engine::Entity> NewTeamFightGamePanel;
    engine::Ref<engine::Entity> LoadingPanel;
    engine::Ref<engine::Entity> NewGameCreationFailedPanel;
    engine::Ref<engine::Transform> CameraPosForThisScreen;
    engine::Ref<engine::Entity> FailedToJoinRoomWindow;
    engine::Ref<engine::Text> roomsPageIndexLbl;
    engine::Ref<engine::Text> maxRoomsCountLbl;
    // Says what to do while no room is listed.
    engine::Ref<engine::Entity> noRoomsHint;
    // The frames of the team buttons on the team fight name panel: the side chosen.
    engine::Ref<engine::Entity> teamASelection;
    engine::Ref<engine::Entity> teamBSelection;
    bool roomListInitialized = false;
    float prevUpdTime = -1;
    std::int32_t listLength = 17;
    std::vector<engine::Ref<AvaibleRoomRowItem>> avaiableRoomsRowItems;
    std::int32_t pageIndex = 0;
    // A dropped list waits for the end of the interval to be shown.
    bool refreshPending = false;

    // Lists that arrive sooner than this after the last shown one are dropped.
    static constexpr float kRefreshInterval = 7.3f;
    // How long the failure panels stay up.
    static constexpr float kFailurePanelSeconds = 1;

    static void Reflect(engine::TypeBuilder<GameConnectionScreen>& t);
    void OnScreenCreated() override;
    void Start() override;
    void OnDestroy() override;
    void OnShow() override;
    void OnHide() override;
    void OnBackButtonClick() override;

    // IConnectionScreen
    void PrintLog(const std::string& log) override;
    void OnJoinedLobby() override;

    void OnRoomListUpdate();
    void OnJoinRoomFailed();
    void OnConnectionToNetworkFailed();

    void OnMapRowClick(int mapID);
    void PagingNextBtn(int sign);
    void OnLoadSavedGameBtn();
    void OnCreateNewGameBtn();
    void CreateNewGame();
    void CancelNewGameCreation();
    void SetNewGamePlayerTeamID_A();
    void SetNewGamePlayerTeamID_B();
    void OnNewGameCreationFailed();
    void HideNewGameCreationFailedPanel();
    void OnJoinRandomBtn();
    void OnCancelConnectingBtn();
    // Opens the name panel of the game type chosen: PvP's or TeamFight's.
    void OnNameNewGameBtn();

    void ShowAvaiableRooms();
    // The rooms the list would show on every page, in the service's order.
    std::vector<netservice::RoomInfo> ListedRooms() const;
    int PageCount() const;
    int PagesFor(std::size_t rooms) const;
    void JoinListedRoom(const netservice::RoomInfo& room);

private:
    void DestroyRows();
    void CreateMapRows();
    void ShowChosenTeam();
    engine::Routine FailedToJoinRoutine();
    engine::Routine CreationFailedRoutine();
    engine::Routine DeferredRefreshRoutine(float wait);
};

// A second, minimal screen with a log label.
class MultiplayerConnectScreen : public BaseScreen {
    TR_COMPONENT(MultiplayerConnectScreen, BaseScreen)
public:
    static inline engine::Instance<MultiplayerConnectScreen> instance;
    engine::Ref<engine::Text> log_;

    static void Reflect(engine::TypeBuilder<MultiplayerConnectScreen>& t);
    void OnScreenCreated() override;
    void OnDestroy() override;
    void PrintNetworkLog(const std::string& logStr);
};

}  // namespace game
