/*
 * Shows health by moving a cover: UpdateHP turns the value it is given into a share of the maximum
 * and sets the cover's local x from it.
 */
#include "ui/HipPointsWidget.h"

#include "character/CharacterMotor.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

TR_REGISTER_COMPONENT(HipPointsWidget)

void HipPointsWidget::Reflect(engine::TypeBuilder<HipPointsWidget>& t) {
    t.Field("hitPointsLabel", &HipPointsWidget::hitPointsLabel)
        .Field("initHP", &HipPointsWidget::initHP)
        .Field("darkBack", &HipPointsWidget::darkBack)
        .Method("UpdateHP", &HipPointsWidget::UpdateHP);
}

void HipPointsWidget::OnCreate() {
    instance = this;
    if (!darkBack) engine::Log::Error("HipPointsWidget: no darkBack; the health bar stays as it is");
}

void HipPointsWidget::OnDestroy() {
    if (instance.Get() == this) instance = nullptr;
}

void HipPointsWidget::UpdateHP(float value) {
    engine::RectTransform* cover = darkBack.Get();
    if (!cover) return;
    // The maximum is read again at each update, so a changed max_hp takes effect with the next
    // one; with no local character, initHP keeps its last value.
    if (CharacterMotor* character = CharacterMotor::Local())
        initHP = static_cast<float>(character->playerInfo.max_hp);
    // A broken maximum must not throw the cover to infinity.
    float share = initHP > 0 ? value / initHP : 0;
    engine::Transform& t = cover->GetEntity().GetTransform();
    engine::Vec3 at = t.LocalPosition();
    // With a cover 200 wide and 35 of 70 health, the share is 0.5 and x becomes 100; at 0 health x
    // is 0.
    t.SetLocalPosition({cover->Width() * share, at.y, 0});
}

}  // namespace game
