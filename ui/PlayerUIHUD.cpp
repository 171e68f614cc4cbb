/*
 * Fills in one name tag on request and keeps no clock of its own. SetPlayerName has to come before
 * UpdateHP_K, because it measures the health line's full width, which the later calls scale. Text
 * and image references are tested at each use, so a tag without a label or a line still works with
 * the rest.
 */
#include "ui/PlayerUIHUD.h"

#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "match/GameController.h"

namespace game {

TR_REGISTER_COMPONENT(PlayerUIHUD)

void PlayerUIHUD::Reflect(engine::TypeBuilder<PlayerUIHUD>& t) {
    t.Field("id", &PlayerUIHUD::id)
        .Field("playerName", &PlayerUIHUD::playerName)
        .Field("hpLine", &PlayerUIHUD::hpLine)
        .Field("rectTransform", &PlayerUIHUD::rectTransform)
        .Field("initW", &PlayerUIHUD::initW);
}

void PlayerUIHUD::OnCreate() {
    if (!rectTransform) rectTransform = GetComponent<engine::RectTransform>();
}

void PlayerUIHUD::SetPlayerName(const std::string& name) {
    // The line must be at full width when this runs, since the width found here counts as full
    // health.
    if (engine::Text* label = playerName.Get()) label->SetText(name);
    if (engine::Image* line = hpLine.Get())
        if (engine::RectTransform* rect = line->GetRectTransform()) initW = rect->Width();
}

void PlayerUIHUD::SetTeam(TeamID team) {
    GameController* match = GameController::instance;
    // Without a match the tag falls back to opaque white.
    engine::Color colour = match ? match->GetTeamColor(team) : engine::Color(1, 1, 1, 1);
    if (engine::Text* label = playerName.Get()) label->color = colour;
    if (engine::Image* line = hpLine.Get()) line->color = colour;
}

void PlayerUIHUD::UpdateHP_K(float k) {
    engine::Image* line = hpLine.Get();
    engine::RectTransform* rect = line ? line->GetRectTransform() : nullptr;
    if (!rect) return;
    // The share is taken of the full width, not the current one, so repeated calls don't add up:
    // 120 wide at k = 0.25 gives 30. k is not clamped here.
    rect->SetSizeWithCurrentAnchors(0, initW * k);
}

void PlayerUIHUD::ShowHPLine(bool show) {
    engine::Image* line = hpLine.Get();
    // The line's parent is switched, so whatever else hangs under it goes with the line.
    engine::Transform* parent = line ? line->GetTransform().Parent() : nullptr;
    if (parent) parent->GetEntity().SetActive(show);
}

}  // namespace game
