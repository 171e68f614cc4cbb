/*
 * Sits between the on-screen buttons and the PlayerInventaryManager of the local character. The
 * manager registers itself here from its Start and reports the beginning and end of a hold through
 * OnItemSelected. The two distance buttons share StartDistance and differ only in the sign they
 * pass.
 */
#pragma once
// The local player's on-screen holding controls: grab, let go, remove, nearer/farther, turn by
// dragging, and throw by holding the throw button.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Instance.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Vec.h"

namespace engine {
class Entity;
}

namespace game {

class LongTapButton;
class PlayerInventaryManager;

class InventoryInputController : public engine::Component {
    TR_COMPONENT(InventoryInputController, engine::Component)
public:
    static inline engine::Instance<InventoryInputController> instance;

    engine::Ref<engine::Entity> selectItemBtn;
    engine::Ref<engine::Entity> deselectItemBtn;
    engine::Ref<engine::Entity> removeItemBtn;
    engine::Ref<engine::Entity> plusMinusButtonsPanel;
    engine::Ref<engine::Entity> rotationPanel;
    engine::Ref<engine::Entity> throwBtn;
    // Filled in by PlayerInventaryManager::Start on the local character, so it can still be empty
    // before that has run.
    engine::Ref<PlayerInventaryManager> inventoryManager;
    engine::Vec2 rotationMouseDelta;
    bool distanceHeld = false;
    std::int32_t fingerID = -1;
    engine::Vec3 prevTouchPos;
    engine::Vec3 curTouchPos;

    static void Reflect(engine::TypeBuilder<InventoryInputController>& t);

    void OnCreate() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void SelectBtnClick();
    void DeselectBtnClick();
    void RemoveSelectedItemBtnClick();
    // The same sign convention as PlayerInventaryManager::UpdateDistance, where +1 pushes the
    // holding point away from the body and -1 draws it in.
    void PlusBtnDown() { StartDistance(+1); }
    void MinusBtnDown() { StartDistance(-1); }
    void PlusBtnUp();
    void MinusBtnUp() { StopDistance(); }
    void RotationAreaDown();
    void RotationAreaUp();
    void OnThrowBtn(float strengthK);

    void ShowSelectBtn(bool show);
    void ShowDeselectBtn(bool show);
    void ShowDistanceButtons(bool show);
    void ShowRemoveItemButton(bool show);
    void ShowRotationPanel(bool show);
    // Must tolerate the same value twice in a row: one grab reports true from SelectItemInFront
    // and again from Selection.
    void OnItemSelected(bool selected);

    void UpdateRotationMouseDeltaMove();

private:
    void StartDistance(int sign);
    void StopDistance();
    engine::Routine DistanceRoutine(int sign);
};

}  // namespace game
