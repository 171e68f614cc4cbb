#pragma once
// The frag counter at the top of the screen: the local player's frags in PvP, the two team
// scores with the sides' names in TeamFight, in ZombieSurvival the local player's survival score
// beside the best one kept (and the zombie wave), and in Sandbox the button of the player list,
// which only the master client may use.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class Entity;
class Image;
class Text;
}  // namespace engine

namespace game {

class FragsWidget : public engine::Component {
    TR_COMPONENT(FragsWidget, engine::Component)
public:
    engine::Ref<engine::Entity> DeathMatchPanel;
    engine::Ref<engine::Entity> TeamFightPanel;
    engine::Ref<engine::Entity> ZombieSurvPanel;
    engine::Ref<engine::Text> fragsCount;
    engine::Ref<engine::Text> TeamA_fragsCount;
    engine::Ref<engine::Text> TeamB_fragsCount;
    engine::Ref<engine::Text> teamA_name;
    engine::Ref<engine::Text> teamB_name;
    engine::Ref<engine::Image> teamA_icon;
    engine::Ref<engine::Image> teamB_icon;
    engine::Ref<engine::Entity> OtherPlayersListBtn;
    engine::Ref<engine::Text> curZWave;
    engine::Ref<engine::Text> survivalScoreLabel;
    engine::Ref<engine::Text> bestSurvivalScoreLabel;

    static void Reflect(engine::TypeBuilder<FragsWidget>& t);

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void UpdateFragsCount();
    void UpdateTeamsCustomNames();
    void OnMasterClientChanged();
    void OnZWaveChanged(int wave);

private:
    void ShowListButtonToMaster();
    void ShowSurvivalScores();

    int shownScore_ = -1;
    int shownBest_ = -1;
};

}  // namespace game
