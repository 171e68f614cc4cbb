/*
 * Keeps an on/off control, its graphic and its group in step. Clicks and calls from code go
 * through Set, which may refuse to switch off, then stores the state, updates the graphic, lets
 * the group turn its other members off and raises the event last.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/World.h"

namespace engine {

TR_REGISTER_COMPONENT(Toggle)
TR_REGISTER_COMPONENT(ToggleGroup)

void Toggle::Start() {
    // isOn can be loaded from content without passing through Set, so the graphic is matched to it
    // here.
    ShowGraphic();
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.Get()) g->SetEnabled(isOn);
}

void Toggle::Set(bool on, bool notify) {
    if (on == isOn) return;
    ToggleGroup* g = group.Get();
    // The last toggle of a group that may not be switched off stays on.
    if (!on && g && !g->allowSwitchOff) {
        bool otherOn = false;
        for (Toggle* t : g->Members()) otherOn = otherOn || (t != this && t->isOn);
        if (!otherOn) return;
    }
    isOn = on;
    ShowGraphic();
    if (on && g) g->NotifyOn(*this);
    if (notify) onValueChanged.Invoke(isOn);
}

void Toggle::SetIsOn(bool on) {
    Set(on, true);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    SetIsOn(!isOn);
}

// Membership is looked up from the toggles' own group references, so there is no list to maintain.
std::vector<Toggle*> ToggleGroup::Members() const {
    std::vector<Toggle*> out;
    for (Toggle* t : GetWorld().FindObjectsOfType<Toggle>(true))
        if (t->group.Get() == this) out.push_back(t);
    return out;
}

void ToggleGroup::NotifyOn(Toggle& toggle) {
    for (Toggle* t : Members())
        if (t != &toggle && t->isOn) {
            t->isOn = false;
            if (Graphic* g = t->graphic.Get()) g->SetEnabled(false);
            t->onValueChanged.Invoke(false);
        }
}

}  // namespace engine
