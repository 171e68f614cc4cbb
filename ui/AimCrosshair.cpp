/*
 * Tints the crosshair's images with one of two colours: Start, Highlight and DeHighlight all end
 * in Paint, which also records the state that IsHighlighted reports.
 */
#include "ui/AimCrosshair.h"

#include "engine/core/Entity.h"
#include "engine/ui/Image.h"

namespace game {

TR_REGISTER_COMPONENT(AimCrosshair)

void AimCrosshair::Reflect(engine::TypeBuilder<AimCrosshair>& t) {
    t.Field("highlightColor", &AimCrosshair::highlightColor)
        .Field("normalColor", &AimCrosshair::normalColor)
        .Method("Highlight", &AimCrosshair::Highlight)
        .Method("DeHighlight", &AimCrosshair::DeHighlight);
}

void AimCrosshair::Paint(bool highlighted) {
    highlighted_ = highlighted;
    const engine::Color colour = highlighted ? highlightColor : normalColor;
    for (engine::Image* image : GetEntity().GetComponentsInChildren<engine::Image>(true)) {
        // The alpha is saved first because assigning the colour overwrites it: an image at alpha
        // 0.3 takes the new colour and stays at 0.3.
        float alpha = image->color.a;
        image->color = colour;
        image->color.a = alpha;
    }
}

}  // namespace game
