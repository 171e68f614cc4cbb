#pragma once
// The three-way choice of a new room's mode: free-for-all, two teams or sandbox. The screen that
// uses it sets the one callback that hears the choice.
#include <functional>

#include "core/GameEnums.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class Entity;
}

namespace game {

class GameModeSelectionMenu : public engine::Component {
    TR_COMPONENT(GameModeSelectionMenu, engine::Component)
public:
    std::function<void(GameMode)> OnGameModeSelected;
    engine::Ref<engine::Entity> deathmatchSelect;
    engine::Ref<engine::Entity> TeamFightSelect;
    engine::Ref<engine::Entity> SandboxSelect;

    static void Reflect(engine::TypeBuilder<GameModeSelectionMenu>& t);
    void Start() override;

    void TeamfightSelected();
    void DeathmatchSelected();
    void SandboxSelected();

private:
    void Choose(GameMode mode, engine::Entity* highlight);
};

}  // namespace game
