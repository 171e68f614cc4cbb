/*
 * A press starts a routine that fills progress frame by frame; the release reports that progress,
 * stops the routine and resets the indicator. The routine's progress and the clock time in
 * holdTime are separate measures of the same hold.
 */
#include "character/LongTapButton.h"

#include "engine/core/Entity.h"
#include "engine/core/Time.h"

namespace game {

TR_REGISTER_COMPONENT(LongTapButton)

void LongTapButton::Reflect(engine::TypeBuilder<LongTapButton>& t) {
    t.Field("OnLongTapUpIncomplete", &LongTapButton::OnLongTapUpIncomplete)
        .Field("OnLongTapComplete", &LongTapButton::OnLongTapComplete)
        .Field("PeriodTime", &LongTapButton::PeriodTime)
        .Method("OnTouchDown", &LongTapButton::OnTouchDown)
        .Method("OnTouchUp", &LongTapButton::OnTouchUp);
}

void LongTapButton::Start() {
    progressListener = GetEntity().GetComponentInChildren<ILongBtnTapUIUpdater>();
    ShowProgress(0);
}

void LongTapButton::OnDestroy() {
    OnLongTapUpIncomplete.RemoveAllListeners();
}

void LongTapButton::ShowProgress(float value) {
    if (ILongBtnTapUIUpdater* listener = progressListener.Get()) listener->SetValue(value);
}

void LongTapButton::OnTouchDown() {
    holdTime = engine::Time::TimeSinceStart();
    if (TouchDown) TouchDown();
    // Ends a fill left from an earlier press, so two never run at once.
    StopRoutine(touchCRT);
    touchCRT = StartRoutine(FillRoutine(), "touchCRT");
}

engine::Routine LongTapButton::FillRoutine() {
    float t = 0;
    while (t < PeriodTime) {
        t += engine::Time::DeltaTime();
        progress = t / PeriodTime;
        ShowProgress(progress);
        co_await engine::NextFrame();
    }
    OnLongTapComplete.Invoke();
}

void LongTapButton::OnTouchUp() {
    // Sent before progress is cleared, and also after a completed hold, when the value is about 1
    // or slightly more.
    OnLongTapUpIncomplete.Invoke(progress);
    StopRoutine(touchCRT);
    float held = engine::Time::TimeSinceStart() - holdTime;
    // Not capped: with a period of 1.8, holding 0.9 seconds gives 0.5 and 3.6 seconds gives 2.
    if (TouchUp && PeriodTime > 0) TouchUp(held / PeriodTime);
    ShowProgress(0);
    progress = 0;
}

}  // namespace game
