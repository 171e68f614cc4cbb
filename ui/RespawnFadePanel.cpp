/*
 * Runs the veil as a routine of two fades with a timed wait between, keeping the running tween in
 * _tweener so that the next Show can finish it first.
 */
#include "ui/RespawnFadePanel.h"

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"

namespace game {

TR_REGISTER_COMPONENT(RespawnFadePanel)

void RespawnFadePanel::Reflect(engine::TypeBuilder<RespawnFadePanel>& t) {
    t.Field("fadeImg", &RespawnFadePanel::fadeImg).Method("Show", &RespawnFadePanel::Show);
}

void RespawnFadePanel::Show() {
    if (!fadeImg) {
        engine::Log::Error("RespawnFadePanel: no fadeImg on " + GetEntity().name);
        return;
    }
    GetEntity().SetActive(true);
    StartRoutine(ShowCRT(), "ShowCRT");
}

engine::Routine RespawnFadePanel::ShowCRT() {
    // A respawn during the last fade starts from where that one would have ended.
    if (_tweener) _tweener.Complete();
    if (!fadeImg) co_return;
    _tweener = engine::Tweens::Fade(*fadeImg, kPeakAlpha, kFadeInTime);
    // The wait counts from the start of the fade in: of its 0.9 s, 0.6 s are the rise and about
    // 0.3 s remain at the peak.
    co_await engine::WaitSeconds(kHoldTime);
    // The image may have gone during the wait, so it is tested again before use.
    if (!fadeImg) co_return;
    _tweener = engine::Tweens::Fade(*fadeImg, 0, kFadeOutTime);
    GetEntity().SetActive(false);
}

}  // namespace game
