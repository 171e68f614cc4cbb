/*
 * Turns the touch buttons and rotation area into calls on the registered PlayerInventaryManager.
 * Start wires the clicks and holds; a held distance button runs one named routine that calls
 * UpdateDistance every frame, and Update sends the rotation finger's movement while its panel is
 * active. OnItemSelected switches the controls between the empty-handed and holding sets. Calls to
 * the manager are skipped while none is registered.
 */
#include "sandbox/InventoryInputController.h"

#include "character/LongTapButton.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEvents.h"
#include "sandbox/PlayerInventaryManager.h"

namespace game {

TR_REGISTER_COMPONENT(InventoryInputController)

void InventoryInputController::Reflect(engine::TypeBuilder<InventoryInputController>& t) {
    t.Field("selectItemBtn", &InventoryInputController::selectItemBtn)
        .Field("deselectItemBtn", &InventoryInputController::deselectItemBtn)
        .Field("removeItemBtn", &InventoryInputController::removeItemBtn)
        .Field("plusMinusButtonsPanel", &InventoryInputController::plusMinusButtonsPanel)
        .Field("rotationPanel", &InventoryInputController::rotationPanel)
        .Field("throwBtn", &InventoryInputController::throwBtn)
        .Method("SelectBtnClick", &InventoryInputController::SelectBtnClick)
        .Method("DeselectBtnClick", &InventoryInputController::DeselectBtnClick)
        .Method("RemoveSelectedItemBtnClick", &InventoryInputController::RemoveSelectedItemBtnClick)
        .Method("PlusBtnDown", &InventoryInputController::PlusBtnDown)
        .Method("PlusBtnUp", &InventoryInputController::PlusBtnUp)
        .Method("MinusBtnDown", &InventoryInputController::MinusBtnDown)
        .Method("MinusBtnUp", &InventoryInputController::MinusBtnUp)
        .Method("RotationAreaDown", &InventoryInputController::RotationAreaDown)
        .Method("RotationAreaUp", &InventoryInputController::RotationAreaUp);
}

// The newest controller takes over the shared instance.
void InventoryInputController::OnCreate() {
    instance = this;
}

// Clears the instance only if it still points here, so destroying an older controller does not
// unregister a newer one.
void InventoryInputController::OnDestroy() {
    if (instance.Get() == this) instance = nullptr;
}

namespace {
// Does nothing when the reference is empty or the entity has no Button, so a layout may leave
// controls out.
void OnClick(const engine::Ref<engine::Entity>& ref, engine::Object* owner,
             std::function<void()> f) {
    if (engine::Entity* e = ref.Get())
        if (auto* button = e->GetComponent<engine::Button>())
            button->onClick.AddListener(owner, std::move(f));
}
// Reports press and release separately, which a click listener could not do; needs a
// PointerEventTrigger on the entity.
void OnHold(engine::Entity* e, engine::Object* owner, std::function<void()> down,
            std::function<void()> up) {
    auto* trigger = e ? e->GetComponent<engine::PointerEventTrigger>() : nullptr;
    if (!trigger) return;
    trigger->onPointerDown.AddListener(owner, std::move(down));
    trigger->onPointerUp.AddListener(owner, std::move(up));
}
}  // namespace

void InventoryInputController::Start() {
    OnClick(selectItemBtn, this, [this] { SelectBtnClick(); });
    OnClick(deselectItemBtn, this, [this] { DeselectBtnClick(); });
    OnClick(removeItemBtn, this, [this] { RemoveSelectedItemBtnClick(); });
    if (engine::Entity* panel = plusMinusButtonsPanel.Get()) {
        engine::Transform& t = panel->GetTransform();
        if (engine::Transform* plus = t.Find("Plus"))
            OnHold(
                &plus->GetEntity(), this, [this] { PlusBtnDown(); }, [this] { PlusBtnUp(); });
        if (engine::Transform* minus = t.Find("Minus"))
            OnHold(
                &minus->GetEntity(), this, [this] { MinusBtnDown(); }, [this] { MinusBtnUp(); });
    }
    OnHold(
        rotationPanel.Get(), this, [this] { RotationAreaDown(); }, [this] { RotationAreaUp(); });
    // The throw button reports on release, and the value it passes goes on to ThrowItem as the
    // strength.
    if (engine::Entity* btn = throwBtn.Get()) {
        if (auto* hold = btn->GetComponent<LongTapButton>())
            hold->OnLongTapUpIncomplete.AddListener(this, [this](float k) { OnThrowBtn(k); });
    }
    // Nothing is held at the start, so there is nothing to let go of.
    ShowDeselectBtn(false);
    // The local character registers itself when it starts.
    if (PlayerInventaryManager* local = PlayerInventaryManager::Local()) inventoryManager = local;
}

void InventoryInputController::Update() {
    UpdateRotationMouseDeltaMove();
}

void InventoryInputController::SelectBtnClick() {
    if (PlayerInventaryManager* m = inventoryManager.Get()) m->SelectItemInFront();
}

// The two buttons are swapped here directly, even when no manager is registered to let go of the
// item.
void InventoryInputController::DeselectBtnClick() {
    if (PlayerInventaryManager* m = inventoryManager.Get()) m->DeselectCurrentItem();
    ShowSelectBtn(true);
    ShowDeselectBtn(false);
}

void InventoryInputController::RemoveSelectedItemBtnClick() {
    if (PlayerInventaryManager* m = inventoryManager.Get()) m->RemoveSelectedItem();
}

void InventoryInputController::PlusBtnUp() {
    engine::Log::Info("PlusBtnUp");
    StopDistance();
}

// Stopping first keeps a single routine alive: a second press replaces the running direction and
// the two signs never add up.
void InventoryInputController::StartDistance(int sign) {
    StopDistance();
    StartRoutine(DistanceRoutine(sign), "DistanceRoutine");
}

void InventoryInputController::StopDistance() {
    StopRoutine("DistanceRoutine");
}

// Endless by design, it ends only through StopRoutine. The first step comes a frame after the
// start, so a press released before then changes nothing.
engine::Routine InventoryInputController::DistanceRoutine(int sign) {
    co_await engine::NextFrame();
    while (true) {
        if (PlayerInventaryManager* m = inventoryManager.Get()) m->UpdateDistance(sign);
        co_await engine::NextFrame();
    }
}

void InventoryInputController::RotationAreaDown() {
    engine::Log::Info("GeneralListenerAreaTouchDown");
    engine::InputSystem* input = engine::Input::Get();
    if (!input) return;
    engine::Vec2 at = input->MousePosition();
    // Without a touch that has just begun, the drag follows the mouse under id 1; what matters is
    // that it differs from -1, which means no drag.
    fingerID = 1;
    for (const engine::Touch& touch : input->Touches()) {
        // If several touches begin in the same frame, the last one in the list is taken.
        if (touch.phase == engine::TouchPhase::Began) {
            fingerID = touch.fingerId;
            at = touch.position;
        }
    }
    // Both positions start at the press point, so the first delta does not include the jump from
    // where the last drag ended.
    curTouchPos = prevTouchPos = {at.x, at.y, 0.0f};
}

// Levelling the two positions makes the next delta zero.
void InventoryInputController::RotationAreaUp() {
    fingerID = -1;
    prevTouchPos = curTouchPos;
}

// Runs each frame, but only while the panel is active. The old position has to be saved before the
// new one is read, or the delta would be lost.
void InventoryInputController::UpdateRotationMouseDeltaMove() {
    engine::Entity* panel = rotationPanel.Get();
    if (!panel || !panel->ActiveSelf()) return;
    engine::InputSystem* input = engine::Input::Get();
    prevTouchPos = curTouchPos;
    if (fingerID != -1 && input) {
        // The mouse position is the fallback; a touch with the remembered id replaces it, so other
        // fingers on the screen do not turn the object.
        engine::Vec2 at = input->MousePosition();
        for (const engine::Touch& touch : input->Touches())
            if (touch.fingerId == fingerID) at = touch.position;
        curTouchPos = {at.x, at.y, 0.0f};
    }
    // From (100, 50) to (110, 50) the delta is (10, 0). A resting or lifted finger sends (0, 0),
    // so the manager is not left with the previous frame's movement.
    engine::Vec3 delta = curTouchPos - prevTouchPos;
    rotationMouseDelta = {delta.x, delta.y};
    if (PlayerInventaryManager* m = inventoryManager.Get())
        m->SetRotationDelta(rotationMouseDelta.x, rotationMouseDelta.y);
}

void InventoryInputController::OnThrowBtn(float strengthK) {
    if (PlayerInventaryManager* m = inventoryManager.Get()) m->ThrowItem(strengthK);
}

namespace {
void ShowEntity(const engine::Ref<engine::Entity>& ref, bool show) {
    if (engine::Entity* e = ref.Get()) e->SetActive(show);
}
}  // namespace

void InventoryInputController::ShowSelectBtn(bool show) {
    ShowEntity(selectItemBtn, show);
}
void InventoryInputController::ShowDeselectBtn(bool show) {
    ShowEntity(deselectItemBtn, show);
}
void InventoryInputController::ShowDistanceButtons(bool show) {
    ShowEntity(plusMinusButtonsPanel, show);
}
// The throw button goes with the remove button, since both act on a held item.
void InventoryInputController::ShowRemoveItemButton(bool show) {
    ShowEntity(removeItemBtn, show);
    ShowEntity(throwBtn, show);
}
void InventoryInputController::ShowRotationPanel(bool show) {
    ShowEntity(rotationPanel, show);
}

// Select is the inverse of the rest: it shows only with empty hands, and the other controls only
// while an item is held.
void InventoryInputController::OnItemSelected(bool selected) {
    ShowSelectBtn(!selected);
    ShowDeselectBtn(selected);
    ShowDistanceButtons(selected);
    ShowRotationPanel(selected);
    ShowRemoveItemButton(selected);
}

}  // namespace game
