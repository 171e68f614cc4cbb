#pragma once
// Puts the local player on a side at the start of a two-team match: the side picked on the
// room-creation panel if there was one, team A when alone, otherwise the side with fewer
// players (a coin toss when they are even). The panel lists both sides meanwhile, so the player
// sees who they are joining.
#include <string>

#include "core/GameEnums.h"
#include "engine/core/Component.h"
#include "engine/core/Instance.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class Entity;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

class TeamSelectionPanel : public engine::Component {
    TR_COMPONENT(TeamSelectionPanel, engine::Component)
public:
    // The panel of the map scene, once it has been shown.
    static inline engine::Instance<TeamSelectionPanel> instance;
    static constexpr float kShowDelay = 0.52f;

    engine::Ref<engine::Entity> TeamJoiningPlayerRowPrefab;
    engine::Ref<engine::Transform> TeamAPlayersScrollContent;
    engine::Ref<engine::Transform> TeamBPlayersScrollContent;
    engine::Ref<engine::Text> TeamA_name;
    engine::Ref<engine::Text> TeamB_name;
    engine::Ref<engine::Image> TeamA_icon;
    engine::Ref<engine::Image> TeamB_icon;
    engine::Ref<engine::Entity> loading;
    // How long the two lists stay up before the side is joined, so that they can be read.
    float listsShownFor = 1.2f;

    static void Reflect(engine::TypeBuilder<TeamSelectionPanel>& t);

    void OnCreate() override;
    void OnDestroy() override;

    void Show();
    void ShowTeamAPlayers();
    void JoinToTeam_A();
    void JoinToTeam_B();

    // The side head counts of the last choice (players already on team A and on team B).
    int CountA() const { return countA_; }
    int CountB() const { return countB_; }
    // The side the panel chose; None until it has.
    TeamID Chosen() const { return chosen_; }

    // The balancing rule: the smaller side, or `coin` > 0.5 for team A when they are even.
    static TeamID Balance(int countA, int countB, float coin);

private:
    engine::Routine ShowAfterDelay();
    engine::Routine JoinAfterShowing(TeamID team);
    void Join(TeamID team);
    void AddRow(engine::Transform* container, const std::string& name, int frags);

    int countA_ = 0;
    int countB_ = 0;
    TeamID chosen_ = TeamID::None;
    bool joined_ = false;
};

}  // namespace game
