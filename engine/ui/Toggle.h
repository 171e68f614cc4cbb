#pragma once
// An on/off control: a click flips it, its graphic (the check mark) shows while it is on.
// Toggles of one group behave as radio buttons.
#include "engine/ui/Selectable.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
    TR_COMPONENT(Toggle, Selectable)
public:
    bool isOn = true;
    Ref<Graphic> graphic;
    Ref<ToggleGroup> group;
    UiEvent<bool> onValueChanged;

    static void Reflect(TypeBuilder<Toggle>& t) {
        t.Field("isOn", &Toggle::isOn)
            .Field("graphic", &Toggle::graphic)
            .Field("group", &Toggle::group)
            .Field("onValueChanged", &Toggle::onValueChanged);
        t.Method("SetIsOn", &Toggle::SetIsOn);
    }

    bool IsOn() const { return isOn; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    void OnPointerClick(PointerEventData& e) override;
    void Start() override;

private:
    void Set(bool on, bool notify);
    void ShowGraphic();
};

class ToggleGroup : public Component {
    TR_COMPONENT(ToggleGroup, Component)
public:
    bool allowSwitchOff = false;
    static void Reflect(TypeBuilder<ToggleGroup>& t) {
        t.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
    }
    // Turns the others off when one turns on.
    void NotifyOn(Toggle& toggle);
    std::vector<Toggle*> Members() const;
};

}  // namespace engine
