#pragma once
// A heart pickup (tagged "Life"): it grows from nothing to its full size over two seconds when
// it appears, so a heart never pops into view.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class LifeHeart : public engine::Component {
    TR_COMPONENT(LifeHeart, engine::Component)
public:
    static constexpr float growSeconds = 2;

    static void Reflect(engine::TypeBuilder<LifeHeart>&) {}
    void Start() override;

private:
    engine::Routine GrowIntoView(float fullScale);
};

}  // namespace game
