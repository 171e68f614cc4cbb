#pragma once
// The white veil the screen wears while the local player comes back into play: it rises to
// three quarters over 0.6 s, holds 0.9 s, and the panel goes away as its fade out starts.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tween.h"

namespace engine {
class Image;
}

namespace game {

class RespawnFadePanel : public engine::Component {
    TR_COMPONENT(RespawnFadePanel, engine::Component)
public:
    static constexpr float kPeakAlpha = 0.75f;
    static constexpr float kFadeInTime = 0.6f;
    static constexpr float kHoldTime = 0.9f;
    static constexpr float kFadeOutTime = 0.3f;

    engine::Ref<engine::Image> fadeImg;
    engine::Tween _tweener;

    static void Reflect(engine::TypeBuilder<RespawnFadePanel>& t);

    void Show();

private:
    engine::Routine ShowCRT();
};

}  // namespace game
