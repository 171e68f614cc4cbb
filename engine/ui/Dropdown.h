#pragma once
// A choice among texts: the caption shows the chosen option; a click opens the list over the
// interface, choosing an option closes it, and so does a click anywhere else.
#include <string>
#include <vector>

#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {

class Dropdown : public Selectable, public IPointerClickHandler {
    TR_COMPONENT(Dropdown, Selectable)
public:
    std::vector<std::string> options;
    int value = 0;
    Ref<Text> captionText;
    float itemHeight = 36;
    Color listColor{0.16f, 0.17f, 0.2f, 0.97f};
    Color itemColor{0.26f, 0.28f, 0.33f, 1};
    Color itemTextColor = Color::White();
    UiEvent<int> onValueChanged;

    static void Reflect(TypeBuilder<Dropdown>& t) {
        t.Field("options", &Dropdown::options)
            .Field("value", &Dropdown::value)
            .Field("captionText", &Dropdown::captionText)
            .Field("itemHeight", &Dropdown::itemHeight)
            .Field("listColor", &Dropdown::listColor)
            .Field("itemColor", &Dropdown::itemColor)
            .Field("itemTextColor", &Dropdown::itemTextColor)
            .Field("onValueChanged", &Dropdown::onValueChanged);
        t.Method("SetValue", &Dropdown::SetValue)
            .Method("Show", &Dropdown::Show)
            .Method("Hide", &Dropdown::Hide);
    }

    void SetValue(int index);
    void SetValueWithoutNotify(int index);
    // The text of the chosen option ("" when there are none).
    std::string Caption() const;
    void RefreshShownValue();
    void AddOptions(const std::vector<std::string>& more);
    void ClearOptions();

    void Show();
    void Hide();
    bool IsExpanded() const { return static_cast<bool>(list_); }
    // The open list's item objects are named "Item N: option".
    Entity* ListObject() const { return list_.Get(); }

    void OnPointerClick(PointerEventData& e) override;
    void Start() override { RefreshShownValue(); }
    void OnDisable() override;

private:
    void Choose(int index);
    Ref<Entity> list_;
    Ref<Entity> blocker_;
};

}  // namespace engine
