#pragma once
// The two-team end table: the winning side (or a draw), each side's players by frags with their
// rewards (frags + 1, at least 2, and 3 more for the winners), and the local player's reward paid
// in coins and experience each time it shows. Its buttons lead back to the menu or into the next
// period.
#include <vector>

#include "core/GameEnums.h"
#include "engine/core/Component.h"
#include "engine/core/Instance.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class Entity;
class Text;
class Transform;
}  // namespace engine

namespace game {

class TeamFightFinalTable : public engine::Component {
    TR_COMPONENT(TeamFightFinalTable, engine::Component)
public:
    // The panel of the map scene, once it has been shown.
    static inline engine::Instance<TeamFightFinalTable> instance;
    static constexpr int kWinnersBonus = 3;

    engine::Ref<engine::Entity> teamPlayerRowFinal;
    engine::Ref<engine::Transform> teamAPlayersScrollContent;
    engine::Ref<engine::Transform> teamBPlayersScrollContent;
    engine::Ref<engine::Text> WinnerTeamName;
    engine::Ref<engine::Text> winnerTeamRewardLabel;
    engine::Ref<engine::Entity> winnerTeamRewardPanel;
    engine::Ref<engine::Entity> WinnerPanel;
    engine::Ref<engine::Entity> DrawPanel;
    engine::Ref<engine::Text> totalExpLabel;
    engine::Ref<engine::Text> totalCoinsLabel;
    std::vector<engine::Ref<engine::Entity>> rows;
    TeamID winnerTeam = TeamID::None;

    static void Reflect(engine::TypeBuilder<TeamFightFinalTable>& t);

    void OnCreate() override;
    void OnDestroy() override;
    void OnEnable() override;

    // Opens the table; each opening builds it and pays the local player.
    void ShowTable();
    void HideTable();
    // Equal scores, zero or not, are a draw.
    static TeamID Winner(int teamAScore, int teamBScore);
    static int GetRewardByFrag(int frags, TeamID team);
    static int WinnerTeamReward() { return kWinnersBonus; }
    static int WinnerTeamExp() { return kWinnersBonus; }
    // What a player of `team` with `frags` earns when `winner` won.
    static int RewardOf(int frags, TeamID team, TeamID winner);
    void OnLoadMenu();
    void OnPlayAgain();

private:
    void MakeTable();
    engine::Entity* AddRow(engine::Transform* container);
};

}  // namespace game
