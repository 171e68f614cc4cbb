#pragma once
// The player's level and a bar that fills with the experience towards the next level.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class PlayerLevelWidget : public engine::Component {
    TR_COMPONENT(PlayerLevelWidget, engine::Component)
public:
    engine::Ref<engine::RectTransform> progressLine;
    engine::Ref<engine::Text> playerLevelLabel;

    static void Reflect(engine::TypeBuilder<PlayerLevelWidget>& t);
    void Start() override;
    void OnExpChanged();
};

}  // namespace game
