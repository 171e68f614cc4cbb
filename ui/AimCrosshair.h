#pragma once
// The crosshair in the middle of the screen: grey while it points at nothing in particular, red
// while its ray rests on an enemy. Every image of the crosshair takes the colour, each keeping
// its own alpha.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Color.h"

namespace game {

class AimCrosshair : public engine::Component {
    TR_COMPONENT(AimCrosshair, engine::Component)
public:
    engine::Color highlightColor{0.8f, 0, 0, 1};
    engine::Color normalColor{0.8f, 0.8f, 0.8f, 1};

    static void Reflect(engine::TypeBuilder<AimCrosshair>& t);

    void Start() override { DeHighlight(); }
    void Highlight() { Paint(true); }
    void DeHighlight() { Paint(false); }
    bool IsHighlighted() const { return highlighted_; }

private:
    void Paint(bool highlighted);
    bool highlighted_ = false;
};

}  // namespace game
