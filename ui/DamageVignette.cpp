/*
 * Flashes an image by chaining two fades: Show activates the image's object and fades it to
 * kPeakAlpha, the first callback fades it back to 0, and the second hides the object.
 */
#include "ui/DamageVignette.h"

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

namespace game {

TR_REGISTER_COMPONENT(DamageVignette)

void DamageVignette::Reflect(engine::TypeBuilder<DamageVignette>& t) {
    t.Field("image", &DamageVignette::image).Method("Show", &DamageVignette::Show);
}

engine::Image* DamageVignette::Target() const {
    if (engine::Image* own = image.Get()) return own;
    return GetComponent<engine::Image>();
}

void DamageVignette::Show() {
    engine::Image* vignette = Target();
    if (!vignette) {
        engine::Log::Error("DamageVignette: no image to flash on " + GetEntity().name);
        return;
    }
    // The callbacks run once Show has returned, so they hold a Ref and look the image up again
    // instead of keeping the raw pointer; if it is gone, the chain stops.
    engine::Ref<engine::Image> target(vignette);
    vignette->GetEntity().SetActive(true);
    engine::Tweens::Fade(*vignette, kPeakAlpha, kFadeInTime).OnComplete([target] {
        engine::Image* faded = target.Get();
        if (!faded) return;
        engine::Tweens::Fade(*faded, 0, kFadeOutTime).OnComplete([target] {
            if (engine::Image* done = target.Get()) done->GetEntity().SetActive(false);
        });
    });
}

}  // namespace game
