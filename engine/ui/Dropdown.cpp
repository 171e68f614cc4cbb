/*
 * Keeps a chosen index into options and builds the open list from ordinary entities each time it
 * is shown. Show() puts a full-screen blocker and then the list under the root canvas; a click on
 * an item goes through Choose() to SetValue() and Hide(), a click on the blocker straight to
 * Hide(). The list_ reference doubles as the expanded state.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

TR_REGISTER_COMPONENT(Dropdown)

void Dropdown::SetValueWithoutNotify(int index) {
    // Handled apart because clamping needs an upper bound of at least 0, and an empty list would
    // give -1.
    if (options.empty()) {
        value = 0;
    } else {
        value = std::clamp(index, 0, static_cast<int>(options.size()) - 1);
    }
    RefreshShownValue();
}

void Dropdown::SetValue(int index) {
    int before = value;
    SetValueWithoutNotify(index);
    // Compares after clamping: with three options and value 2, SetValue(9) lands on 2 again and
    // notifies nobody.
    if (value != before) onValueChanged.Invoke(value);
}

std::string Dropdown::Caption() const {
    if (options.empty()) return "";
    // Clamped again because value and options are public and can change without SetValue().
    return options[static_cast<size_t>(std::clamp(value, 0, static_cast<int>(options.size()) - 1))];
}

void Dropdown::RefreshShownValue() {
    if (Text* t = captionText.Get()) t->text = Caption();
}

void Dropdown::AddOptions(const std::vector<std::string>& more) {
    options.insert(options.end(), more.begin(), more.end());
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options.clear();
    value = 0;
    RefreshShownValue();
}

void Dropdown::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    if (IsExpanded())
        Hide();
    else
        Show();
}

void Dropdown::Choose(int index) {
    SetValue(index);
    Hide();
}

void Dropdown::Show() {
    if (IsExpanded() || !IsInteractable()) return;
    auto* rect = GetComponent<RectTransform>();
    Canvas* canvas = rect ? rect->RootCanvas() : nullptr;
    if (!canvas) return;
    World& world = GetWorld();
    Transform* root = &canvas->GetTransform();
    float scale = canvas->ScaleFactor();

    // A full-screen catcher below the list closes it on a click elsewhere.
    Entity* blocker = world.CreateEntity("Blocker", root);
    auto* blockerRect = blocker->AddComponent<RectTransform>();
    blockerRect->Stretch();
    blocker->AddComponent<Image>()->color = Color::Clear();
    blocker->AddComponent<Button>()->onClick.AddListener(this, [this] { Hide(); });
    blocker_ = blocker;

    Rect own = rect->ScreenRect();
    // ScreenRect() is in pixels while sizes under the canvas are in its units: 300 pixels at scale
    // 2 become 150.
    float width = own.width / scale;
    // The extra 8 leaves room above and below the items; three options of height 36 give 116.
    float height = itemHeight * static_cast<float>(options.size()) + 8;
    Entity* list = world.CreateEntity("Dropdown List", root);
    auto* listRect = list->AddComponent<RectTransform>();
    listRect->SetAnchors({0, 0}, {0, 0});
    // With the pivot at its top left corner, the list hangs down from the point set below.
    listRect->SetPivot({0, 1});
    listRect->SetSizeDelta({width, height});
    listRect->SetScreenPosition({own.x, own.y});
    list->AddComponent<Image>()->color = listColor;
    list_ = list;

    Text* caption = captionText.Get();
    for (size_t i = 0; i < options.size(); ++i) {
        Entity* item = world.CreateEntity("Item " + std::to_string(i) + ": " + options[i],
                                          &list->GetTransform());
        auto* itemRect = item->AddComponent<RectTransform>();
        itemRect->SetAnchors({0, 1}, {1, 1});
        itemRect->SetPivot({0.5f, 1});
        // Anchored across the list's width, an item is 8 narrower than it, 4 on each side, and 2
        // shorter than its slot to leave a gap. The third item starts at -4 - 72 = -76.
        itemRect->SetSizeDelta({-8, itemHeight - 2});
        itemRect->SetAnchoredPosition({0, -4 - itemHeight * static_cast<float>(i)});
        auto* image = item->AddComponent<Image>();
        image->color = static_cast<int>(i) == value ? itemColor * 1.35f : itemColor;
        image->color.a = 1;
        // A copy for the listener to capture, as i has moved on by the time of a click.
        int index = static_cast<int>(i);
        item->AddComponent<Button>()->onClick.AddListener(this, [this, index] { Choose(index); });
        Entity* label = world.CreateEntity("Text", &item->GetTransform());
        auto* labelRect = label->AddComponent<RectTransform>();
        labelRect->Stretch();
        labelRect->SetSizeDelta({-20, 0});
        auto* text = label->AddComponent<Text>();
        text->text = options[i];
        text->color = itemTextColor;
        text->fontSize = caption ? caption->fontSize : 16;
        text->alignment = TextAnchor::MiddleLeft;
        // Lets clicks on the label reach the item's button.
        text->raycastTarget = false;
    }
}

void Dropdown::Hide() {
    World& world = GetWorld();
    if (Entity* l = list_.Get()) world.Destroy(l);
    if (Entity* b = blocker_.Get()) world.Destroy(b);
    list_.Reset();
    blocker_.Reset();
}

// The open list hangs under the root canvas, not under this control, so it would stay on screen if
// it were not closed here.
void Dropdown::OnDisable() {
    Selectable::OnDisable();
    Hide();
}

}  // namespace engine
