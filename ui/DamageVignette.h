#pragma once
// The red vignette that flashes round the edges of the screen when the local player is hurt:
// it fades in almost fully over 0.93 s, out again over 0.3 s, and then hides. A hit during a
// flash starts a second one from where the first has got to; each hides the vignette as it ends.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class Image;
}

namespace game {

class DamageVignette : public engine::Component {
    TR_COMPONENT(DamageVignette, engine::Component)
public:
    static constexpr float kPeakAlpha = 0.96f;
    static constexpr float kFadeInTime = 0.93f;
    static constexpr float kFadeOutTime = 0.3f;

    engine::Ref<engine::Image> image;  // none: the image on this object

    static void Reflect(engine::TypeBuilder<DamageVignette>& t);

    void Show();

private:
    engine::Image* Target() const;
};

}  // namespace game
