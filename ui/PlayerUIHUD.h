#pragma once
// One name tag over another player: the name in the team's colour and a health line whose width
// is the share of health left. The tag manager places it on the screen every frame.
#include <string>

#include "core/GameEnums.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace game {

class CharacterMotor;

class PlayerUIHUD : public engine::Component {
    TR_COMPONENT(PlayerUIHUD, engine::Component)
public:
    int id = 0;  // the view identifier of the character (or vehicle) the tag belongs to
    engine::Ref<engine::Text> playerName;
    engine::Ref<engine::Image> hpLine;
    engine::Ref<engine::RectTransform> rectTransform;  // none: the tag's own
    engine::Ref<CharacterMotor> player;
    engine::Ref<engine::Transform> target;  // its loss means the character is gone
    float initW = 0;                        // full width of the health line

    static void Reflect(engine::TypeBuilder<PlayerUIHUD>& t);

    void OnCreate() override;

    void SetPlayerName(const std::string& name);
    void SetTeam(TeamID team);
    void UpdateHP_K(float k);
    void ShowHPLine(bool show);
};

}  // namespace game
