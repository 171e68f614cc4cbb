#pragma once
// One line of a side's list on the two-team end table: place in the side, name, frags, reward.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class Text;
}

namespace game {

class TeamPlayerRowFinal : public engine::Component {
    TR_COMPONENT(TeamPlayerRowFinal, engine::Component)
public:
    engine::Ref<engine::Text> order;
    engine::Ref<engine::Text> playerName;
    engine::Ref<engine::Text> frags;
    engine::Ref<engine::Text> reward;

    static void Reflect(engine::TypeBuilder<TeamPlayerRowFinal>& t);

    void SetOrder(int value);
    void SetName(const std::string& value);
    void SetFrags(int value);
    void SetReward(int value);
};

}  // namespace game
