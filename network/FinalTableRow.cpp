/*
 * Writes one player's result into the labels of an end table row and can tint the row's
 * background. FinalTable calls Fill on each row it creates and Highlight on the local player's.
 */
#include "network/FinalTableRow.h"

#include "engine/core/Entity.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

TR_REGISTER_COMPONENT(FinalTableRow)

void FinalTableRow::Reflect(engine::TypeBuilder<FinalTableRow>& t) {
    t.Field("orderLabel", &FinalTableRow::orderLabel)
        .Field("nameLabel", &FinalTableRow::nameLabel)
        .Field("fragsLabel", &FinalTableRow::fragsLabel)
        .Field("rewardLabel", &FinalTableRow::rewardLabel)
        .Field("icon", &FinalTableRow::icon)
        .Field("highlightColor", &FinalTableRow::highlightColor);
}

// Labels are filled independently, so a row prefab may leave one unassigned.
void FinalTableRow::Fill(int order, const std::string& name, int frags, int reward) {
    if (engine::Text* label = orderLabel.Get()) label->SetText(std::to_string(order));
    if (engine::Text* label = nameLabel.Get()) label->SetText(name);
    if (engine::Text* label = fragsLabel.Get()) label->SetText(std::to_string(frags));
    if (engine::Text* label = rewardLabel.Get()) label->SetText(std::to_string(reward));
}

void FinalTableRow::Highlight() {
    // The background is the Image on the row's own entity, not the icon field; without one the row
    // keeps its look.
    if (engine::Image* background = GetEntity().GetComponent<engine::Image>())
        background->color = highlightColor;
}

}  // namespace game
