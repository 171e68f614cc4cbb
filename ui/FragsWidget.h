#pragma once
// The frag counter at the top of the screen: the local player's frags in PvP, the two team
// scores in TeamFight; in the other modes neither panel shows.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class Entity;
class Text;
}  // namespace engine

namespace game {

class FragsWidget : public engine::Component {
    TR_COMPONENT(FragsWidget, engine::Component)
public:
    engine::Ref<engine::Entity> DeathMatchPanel;
    engine::Ref<engine::Entity> TeamFightPanel;
    engine::Ref<engine::Text> fragsCount;
    engine::Ref<engine::Text> TeamA_fragsCount;
    engine::Ref<engine::Text> TeamB_fragsCount;

    static void Reflect(engine::TypeBuilder<FragsWidget>& t);

    void Start() override;
    void UpdateFragsCount();
};

}  // namespace game
