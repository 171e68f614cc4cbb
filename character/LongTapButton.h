#pragma once
// A press-and-hold button: while held it fills its progress indicator over `PeriodTime` and
// then reports completion once; every release reports how far the hold got. It hears the
// presses of the control it sits on; OnTouchDown and OnTouchUp can also be bound in content.
#include <functional>

#include "character/ILongBtnTapUIUpdater.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiEvent.h"

namespace game {

class LongTapButton : public engine::Component,
                      public engine::IPointerDownHandler,
                      public engine::IPointerUpHandler {
    TR_COMPONENT(LongTapButton, engine::Component)
public:
    engine::UiEvent<float> OnLongTapUpIncomplete;  // every release, with `progress`
    engine::Ref<ILongBtnTapUIUpdater> progressListener;
    engine::UiEvent<> OnLongTapComplete;
    std::function<void()> TouchDown;
    std::function<void(float)> TouchUp;  // the time held as a fraction of the period
    float holdTime = 0;                  // when the press began
    float PeriodTime = 1.8f;
    float progress = 0;
    engine::RoutineHandle touchCRT;

    static void Reflect(engine::TypeBuilder<LongTapButton>& t);

    void Start() override;
    void OnDestroy() override;

    void OnTouchDown();
    void OnTouchUp();
    void OnPointerDown(engine::PointerEventData&) override { OnTouchDown(); }
    void OnPointerUp(engine::PointerEventData&) override { OnTouchUp(); }

private:
    engine::Routine FillRoutine();
    void ShowProgress(float value);
};

}  // namespace game
