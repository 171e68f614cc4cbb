#pragma once
// A health bar standing in the world over an object, turned about the vertical to face the
// camera: the object's name, its team's name and icon, and a line as long as its health.
#include <string>

#include "core/GameEnums.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class CharacterMotor;

class HPBar : public engine::Component {
    TR_COMPONENT(HPBar, engine::Component)
public:
    engine::Ref<engine::Text> playerName;
    engine::Ref<engine::RectTransform> HPLine;
    engine::Ref<engine::Text> teamName;
    engine::Ref<engine::Image> teamIcon;
    engine::Ref<CharacterMotor> characterMotor;
    float initWidth = 0;

    static void Reflect(engine::TypeBuilder<HPBar>& t);

    void Start() override;
    void Update() override;

    void SetPlayerName(const std::string& name);
    void SetTeamName(TeamID team);
    void UpdateHP();
    void Show(bool show);
};

}  // namespace game
