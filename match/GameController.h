#pragma once
// The match controller of a map scene: it creates the local player's character through the
// networking service, keeps the other players' characters, agrees with the other clients on the
// match start time, runs the match clock that ends a period every 200 seconds of shared network
// time, counts team scores, decides team colours, rebuilds a saved sandbox world and leads back
// to the menu. One per map scene, with a network view of its own for "SyncTeamScore".
#include <cstdint>
#include <vector>

#include "core/GameConfigData.h"
#include "core/GameEnums.h"
#include "core/PlayerConfigData.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Instance.h"
#include "engine/core/Object.h"
#include "engine/core/PerWorld.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Color.h"
#include "engine/math/Vec.h"
#include "match/CameraMode.h"
#include "match/IMatchCharacter.h"
#include "netservice/Records.h"

namespace engine {
class NetworkService;
class NetworkView;
}  // namespace engine

namespace game {

struct TeamsScores {
    int TeamAScore = 0;
    int TeamBScore = 0;
};

class GameController : public engine::Component {
    TR_COMPONENT(GameController, engine::Component)
public:
    static inline engine::Instance<GameController> instance;

    // The template every player's character is network-instantiated from.
    static constexpr const char* PlayerPrefabName = "PlayerPrefab";
    static constexpr const char* MainMenuSceneName = "MainMenu";

    // Outlive the scene: the next match's configuration and the local loadout.
    static inline engine::PerWorld<GameConfigData> gameConfigData;
    static inline engine::PerWorld<PlayerConfigData> playerConfigData;
    // Uniform scale of every character.
    static constexpr float globalScaleKoeff = 0.5f;
    // Touch controls rather than keyboard and mouse.
    static inline engine::PerWorld<bool> isMobile;

    static inline engine::PerWorld<engine::Event<IMatchCharacter*>> NewPlayerJoined;
    static inline engine::PerWorld<engine::Event<IMatchCharacter*>> PlayerDisconnected;
    static inline engine::PerWorld<engine::Event<>> MatchFinidhed;

    std::vector<engine::Ref<IMatchCharacter>> OtherPlayers;
    engine::Ref<IMatchCharacter> OurPlayer;
    double TimeUntilTheEndOfLevel = 0;  // seconds left in the current period
    CameraMode cameraMode = CameraMode::FPS;
    TeamsScores teamScores;
    bool isJoinedRoom = false;  // the match start time is known
    double gameStartTime = 0;   // seconds of network time
    int prevMatchIndex = -1;
    int matchIndex = -1;
    // Periods that have ended on this client since the scene began (every mode with a clock).
    int periodsEnded = 0;

    static void Reflect(engine::TypeBuilder<GameController>& t);

    void OnCreate() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The player has picked a team (or needs none): create the local character.
    void OnCompletlyConnected();
    void OnOtherPlayerConnected(IMatchCharacter& character);
    void OnOtherPlayerDisconnected(IMatchCharacter& character);
    // Credits a frag when `viewId` names the local player's character; nothing elsewhere.
    void IncreaseThisGuyFragsCount(int viewId);
    void OnMakingFrag(TeamID team);
    // Remote call "SyncTeamScore".
    void SyncTeamScore(std::int16_t teamAScore, std::int16_t teamBscore);
    void OnClickPlayAgain();

    static void GoToMainMenu();
    static bool isInMaimMenu();

    bool IsTeamMate(TeamID teamId) const;
    engine::Color GetTeamColor(TeamID teamId) const;

    GameMode Mode() const { return gameConfigData->gameMode(); }

    // The local player's place in the room's order of players (0: the lowest actor number),
    // the same on every client; 0 outside a room.
    int OurSeat() const;
    // Where this client shows the other players' characters.
    std::vector<engine::Vec3> OtherPlayersPositions() const;

private:
    engine::Routine OpeningRoutine();
    engine::Routine OnCompletlyConnectedCRT();
    engine::Routine WaitForStartTime();
    engine::Routine MatchFinishedCRT();
    engine::Routine RebuildSavedWorld();

    void SetUpPlayerConfigData();
    void CreateOurPlayer();
    void CheckMatchEndTime();
    void EndPeriod();
    void SendTeamScores(netservice::CallTarget target);
    void WriteStartTime();
    // Hides the map's sandbox objects; `mapObjectsOnly` spares those that came over the network.
    void DeactivateSceneInventoryObjects(bool mapObjectsOnly = false);
    bool savedWorldRoom_ = false;
    engine::NetworkService* Net() const;
    engine::NetworkView* View() const;

    bool creationStarted_ = false;
    bool startTimeRequested_ = false;
};

}  // namespace game
