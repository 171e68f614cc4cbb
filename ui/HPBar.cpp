/*
 * Drives a health bar that stands in the world, keeping it level while it turns with the main
 * camera. The facing is renewed every frame, but the health line changes only when UpdateHP is
 * called, which reads the health from the linked CharacterMotor. Name and team are pushed in by
 * the setters, and each widget may be absent.
 */
#include "ui/HPBar.h"

#include "character/CharacterMotor.h"
#include "core/DataModel.h"
#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "match/GameController.h"
#include "network/MultiplayerController.h"

namespace game {

TR_REGISTER_COMPONENT(HPBar)

void HPBar::Reflect(engine::TypeBuilder<HPBar>& t) {
    t.Field("playerName", &HPBar::playerName)
        .Field("HPLine", &HPBar::HPLine)
        .Field("teamName", &HPBar::teamName)
        .Field("teamIcon", &HPBar::teamIcon)
        .Field("characterMotor", &HPBar::characterMotor)
        .Field("initWidth", &HPBar::initWidth)
        .Method("UpdateHP", &HPBar::UpdateHP)
        .Method("Show", &HPBar::Show);
}

void HPBar::Start() {
    if (engine::RectTransform* line = HPLine.Get()) initWidth = line->Width();
}

// Only the camera's yaw is copied, so the bar stays upright when the camera looks up or down.
void HPBar::Update() {
    engine::Camera* cam = engine::Camera::Main();
    if (!cam) return;
    float yaw = cam->GetTransform().EulerAngles().y;
    GetTransform().SetRotation(engine::Quat::Euler(0, yaw, 0));
}

void HPBar::SetPlayerName(const std::string& name) {
    if (engine::Text* label = playerName.Get()) label->SetText(name);
}

// TeamID::None hides the label and icon and leaves their old text and sprite in place.
void HPBar::SetTeamName(TeamID team) {
    engine::Text* label = teamName.Get();
    engine::Image* icon = teamIcon.Get();
    bool hasTeam = team != TeamID::None;
    if (label) {
        label->GetEntity().SetActive(hasTeam);
        if (hasTeam) label->SetText(MultiplayerController::GetTeamCustomName(team));
        if (GameController* match = GameController::instance)
            label->color = match->GetTeamColor(team);
    }
    if (icon) {
        icon->GetEntity().SetActive(hasTeam);
        if (hasTeam)
            if (DataModel* data = DataModel::instance) icon->sprite = data->TeamIcon(team);
    }
}

void HPBar::UpdateHP() {
    CharacterMotor* motor = characterMotor.Get();
    engine::RectTransform* line = HPLine.Get();
    if (!motor || !line) return;
    // The full length is taken afresh from the parent rect when there is one; the width measured
    // in Start serves otherwise.
    if (engine::RectTransform* back = line->ParentRect()) initWidth = back->Width();
    float maxHp = static_cast<float>(motor->playerInfo.max_hp);
    // Axis 0 is the width. With a parent 200 wide, 50 of 100 hit points give a line of 100; a
    // maximum of 0 gives an empty line instead of a division by zero.
    line->SetSizeWithCurrentAnchors(0, maxHp > 0 ? initWidth * motor->HP() / maxHp : 0);
}

void HPBar::Show(bool show) {
    GetEntity().SetActive(show);
}

}  // namespace game
