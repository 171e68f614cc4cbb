// The game window's full-screen effects: the red flash, the respawn fade, and the fades and
// slides its panels use.
#include "character/CharacterMotor.h"
#include "engine/core/Entity.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/DamageVignette.h"
#include "ui/GameWindow.h"
#include "ui/RespawnFadePanel.h"

namespace game {

// The vignette is a component on the same entity as the damage image, so the image serves only as
// the way to reach it. A missing image or vignette makes the call do nothing.
void GameWindow::ShowDamageFX() {
    engine::Image* panel = damageFXPanel.Get();
    if (DamageVignette* vignette = panel ? panel->GetComponent<DamageVignette>() : nullptr)
        vignette->Show();
}

void GameWindow::ShowRedDamage() {
    if (!redDamagePanel) return;
    StartRoutine(RedDamageCRT(), "RedDamageCRT");
}

// The local reference is tested again after every wait, because the panel may be destroyed while
// the routine is suspended.
engine::Routine GameWindow::RedDamageCRT() {
    engine::Ref<engine::CanvasGroup> panel = redDamagePanel;
    if (!panel) co_return;
    panel->GetEntity().SetActive(true);
    panel->alpha = 0;
    const float T = kRedFlashPhase;
    co_await engine::NextFrame();
    float t = 0;
    while (t < T) {
        t += engine::Time::DeltaTime();
        if (!panel) co_return;
        // Time is added before alpha is written, so the last step may overshoot and is pinned to
        // 1. With 0.2 s frames the 0.4 s rise writes 0.5, then 1.
        panel->alpha = t < T ? t / T : 1;
        co_await engine::NextFrame();
    }
    t = 0;
    while (t < T) {
        if (!panel) co_return;
        // The fall writes before it adds time, so it starts again from full alpha: 0.2 s frames
        // give 1, then 0.5. The loop ends without writing 0, which is why the line after it must.
        panel->alpha = (T - t) / T;
        t += engine::Time::DeltaTime();
        co_await engine::NextFrame();
    }
    if (!panel) co_return;
    panel->alpha = 0;
    panel->GetEntity().SetActive(false);
}

void GameWindow::ShowRespawnWhiteScreen(bool) {
    if (RespawnFadePanel* fade = respawnPanel.Get()) fade->Show();
}

void GameWindow::FollowLocalCharacter() {
    // Every respawn of the local player comes up through the white fade.
    CharacterMotor* local = CharacterMotor::Local();
    // Called repeatedly, this subscribes once per change of local character. A null character is
    // remembered too, so the next one to appear counts as a change.
    if (local == followed_.Get()) return;
    followed_ = local;
    if (!local) return;
    engine::Ref<GameWindow> self(this);
    // The handlers hold a reference instead of a bare pointer, so a call that comes after the
    // window is gone finds null and does nothing.
    local->PlayerRespawned.Add(this, [self](CharacterMotor* who) {
        if (GameWindow* window = self.Get(); window && who && who->IsMine())
            window->ShowRespawnWhiteScreen(true);
    });
    // Nobody looks through a scope while dead.
    local->PlayerCrashed.Add(this, [self](CharacterMotor*) {
        if (GameWindow* window = self.Get()) window->OnEnterSniperMode(false);
    });
}

void GameWindow::ShowPanel(engine::CanvasGroup* panel, float duration, float startAlpha,
                           float endAlpha) {
    if (!panel) return;
    StartRoutine(
        PanelFadeCRT(engine::Ref<engine::CanvasGroup>(panel), duration, startAlpha, endAlpha));
}

engine::Routine GameWindow::PanelFadeCRT(engine::Ref<engine::CanvasGroup> panel, float duration,
                                         float startAlpha, float endAlpha) {
    if (!panel) co_return;
    // The -1 mark is resolved once, when the routine runs, and not on each frame. A duration of 0
    // skips the loop and sets endAlpha directly.
    float from = startAlpha == -1 ? panel->alpha : startAlpha;
    float t = 0;
    while (t < duration) {
        t += engine::Time::DeltaTime();
        if (!panel) co_return;
        float k = t < duration ? t / duration : 1;
        panel->alpha = from + (endAlpha - from) * k;
        if (t >= duration) break;
        co_await engine::NextFrame();
    }
    if (panel) panel->alpha = endAlpha;
}

void GameWindow::AnimatePanel(engine::RectTransform* panel, engine::Vec3 startPos,
                              engine::Vec3 endPos, float duration) {
    if (!panel) return;
    StartRoutine(
        PanelSlideCRT(engine::Ref<engine::RectTransform>(panel), startPos, endPos, duration));
}

engine::Routine GameWindow::PanelSlideCRT(engine::Ref<engine::RectTransform> panel,
                                          engine::Vec3 startPos, engine::Vec3 endPos,
                                          float duration) {
    if (!panel) co_return;
    float t = 0;
    while (t < duration) {
        t += engine::Time::DeltaTime();
        if (!panel) co_return;
        if (t >= duration) break;
        float k = t / duration;
        // The first write is already one frame along: from 0 to 100 over 0.5 s, a 0.1 s frame
        // gives 20. The final step leaves the loop unwritten and the panel lands exactly on endPos
        // below.
        panel->SetAnchoredPosition3D(startPos + (endPos - startPos) * k);
        co_await engine::NextFrame();
    }
    if (panel) panel->SetAnchoredPosition3D(endPos);
}

}  // namespace game
