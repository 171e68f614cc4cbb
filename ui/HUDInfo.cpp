/*
 * Shows a car's name and remaining armour, both pushed in by the caller, since nothing here polls
 * the car. One share of armour, worked out in UpdateView, sets both the strip's position and its
 * colour.
 */
#include "ui/HUDInfo.h"

#include "engine/core/Entity.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

TR_REGISTER_COMPONENT(HUDInfo)

void HUDInfo::Reflect(engine::TypeBuilder<HUDInfo>& t) {
    t.Field("item_name", &HUDInfo::item_name)
        .Field("armorCountImage", &HUDInfo::armorCountImage)
        .Method("SetName", &HUDInfo::SetName)
        .Method("Show", &HUDInfo::Show);
}

// The bounds are strict, so exactly 0.25 is orange and exactly 0.5 is green.
engine::Color HUDInfo::ArmorColor(float k) {
    if (k < 0.25f) return {0.9f, 0, 0, 1};
    if (k < 0.5f) return {0.9f, 0.6f, 0, 1};
    return {0.1f, 0.9f, 0, 1};
}

void HUDInfo::UpdateView(float curHP, float maxHP) {
    engine::Image* strip = armorCountImage.Get();
    engine::RectTransform* rect = strip ? strip->GetRectTransform() : nullptr;
    if (!rect) return;
    // A car without armour to lose shows an empty strip rather than none at all.
    float k = maxHP > 0 ? curHP / maxHP : 0;
    float w = rect->Width();
    // The width stays fixed and only x moves: at width 200, a share of 0.75 gives -50, full gives
    // 0 and empty gives -200.
    rect->SetAnchoredPosition({k * w - w, rect->AnchoredPosition().y});
    strip->color = ArmorColor(k);
}

void HUDInfo::SetName(const std::string& name) {
    if (engine::Text* label = item_name.Get()) label->SetText(name);
}

void HUDInfo::Show(bool show) {
    GetEntity().SetActive(show);
}

}  // namespace game
