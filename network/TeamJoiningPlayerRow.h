#pragma once
// One player in a side's list on the team joining panel: name and frags.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class Text;
}

namespace game {

class TeamJoiningPlayerRow : public engine::Component {
    TR_COMPONENT(TeamJoiningPlayerRow, engine::Component)
public:
    engine::Ref<engine::Text> playerName;
    engine::Ref<engine::Text> fragsCount;

    static void Reflect(engine::TypeBuilder<TeamJoiningPlayerRow>& t);

    void SetPlayerName(const std::string& name);
    void SetFragsCount(int frags);
};

}  // namespace game
