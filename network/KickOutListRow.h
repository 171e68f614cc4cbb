#pragma once
// One player on the kick list: number and name; its button kicks that player.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class Text;
}

namespace game {

class KickOutListRow : public engine::Component {
    TR_COMPONENT(KickOutListRow, engine::Component)
public:
    engine::Ref<engine::Text> indexText;
    engine::Ref<engine::Text> playerNameText;

    static void Reflect(engine::TypeBuilder<KickOutListRow>& t);

    void SetIndex(int index);
    void SetPlayerName(const std::string& name);
};

}  // namespace game
