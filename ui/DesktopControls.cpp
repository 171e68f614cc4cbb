/*
 * Turns mouse and keyboard input into the same calls that the on-screen buttons make, for as long
 * as the local player is in play. Update compares this frame's answer from ComputeInPlay with the
 * one kept in inPlay_, acts on a change by taking or giving back the pointer, and reads the mouse
 * and keys only while play goes on. firing_ and flying_ remember presses already passed on, so
 * that a release is sent only to match a press. The panels and the input controller are reached
 * through GameWindow::instance, and without a window Update does nothing.
 */
#include "ui/DesktopControls.h"

#include "character/CharacterMotor.h"
#include "character/GameInputController.h"
#include "character/JetPack.h"
#include "core/ShopItem.h"
#include "engine/core/Entity.h"
#include "engine/input/InputSystem.h"
#include "match/GameController.h"
#include "network/KickOutWindow.h"
#include "network/TeamSelectionPanel.h"
#include "ui/GameWindow.h"
#include "weapons/BaseWeaponScript.h"
#include "weapons/PlayerWeaponManager.h"

namespace game {

TR_REGISTER_COMPONENT(DesktopControls)

void DesktopControls::Reflect(engine::TypeBuilder<DesktopControls>& t) {
    // After the input controller has worked out this frame's look, before the cameras use it.
    t.ExecutionOrder(-190);
}

namespace {
// An unset reference counts as not shown, and so does a panel that is active itself but sits under
// a hidden parent.
bool Shown(const engine::Ref<engine::Entity>& panel) {
    return panel && panel->ActiveInHierarchy();
}
}  // namespace

bool DesktopControls::ComputeInPlay(GameWindow& window) const {
    engine::InputSystem* input = engine::Input::Get();
    CharacterMotor* character = CharacterMotor::Local();
    if (!input || !input->windowFocused || *GameController::isMobile) return false;
    if (!character || !character->IsAlive()) return false;
    // The window hides MainUI while a team is picked and when the match finishes, so this test
    // ends play then too. Without a MainUI there is no play at all.
    if (!Shown(window.MainUI)) return false;
    for (const auto* panel : {&window.PausePanel, &window.NetworkConnectionPanel, &window.FinalTable,
                              &window.teamFightFinalTable, &window.survivalEndPanel})
        if (Shown(*panel)) return false;
    // The team panel and the kick list want the pointer too.
    if (TeamSelectionPanel* teams = window.teamSelectionPanel.Get())
        if (teams->GetEntity().ActiveInHierarchy()) return false;
    // The kick list is judged by the entity in its window field, not by the entity that carries
    // the component.
    if (KickOutWindow* kick = window.kickOutWindow.Get())
        if (Shown(kick->window)) return false;
    return true;
}

void DesktopControls::Update() {
    GameWindow* window = GameWindow::instance;
    if (!window) return;
    bool inPlay = ComputeInPlay(*window);
    // Pointer and trigger are touched only when the answer changes, not on every frame.
    if (inPlay != inPlay_) {
        inPlay_ = inPlay;
        HoldPointer(inPlay);
        // Let go of what the mouse held when play stops (a pause with the trigger down).
        if (!inPlay && firing_)
            if (GameInputController* input = window->gameInputController.Get()) input->ShootBtnUp();
        // Cleared even when there was no controller to tell. Left true, it would make ReadMouse
        // ignore the next press.
        if (!inPlay) firing_ = false;
    }
    if (!inPlay_) return;
    ReadMouse(*window);
    ReadKeys(*window);
}

// Resetting inPlay_ matters as much as freeing the pointer: if it stayed true, Update would see no
// change after the component is enabled again and would not ask for the pointer.
void DesktopControls::OnDisable() {
    HoldPointer(false);
    inPlay_ = false;
}

// This only states a wish; ReadMouse waits for relativeMouseActive before it treats the mouse as
// captured.
void DesktopControls::HoldPointer(bool hold) {
    if (engine::InputSystem* input = engine::Input::Get()) input->relativeMouseWanted = hold;
}

void DesktopControls::ReadMouse(GameWindow& window) {
    engine::InputSystem* input = engine::Input::Get();
    GameInputController* controls = window.gameInputController.Get();
    // Until the window holds the pointer the mouse clicks the controls as a finger would.
    if (!input || !controls || !input->relativeMouseActive) return;
    // Added, not assigned, so motion already gathered in mouseDelta is kept.
    controls->mouseDelta += input->MouseMotion();
    if (input->GetMouseButtonDown(0) && !firing_) {
        firing_ = true;
        controls->ShootBtnDown();
    }
    // A button pressed before the pointer was held never set firing_, so its release is not passed
    // on as the end of a shot.
    if (input->GetMouseButtonUp(0) && firing_) {
        firing_ = false;
        controls->ShootBtnUp();
    }
    if (input->GetMouseButtonDown(1) && Shown(controls->sniperModeBtn))
        controls->EnterSniperModeBtnClick();
    // Only the sign counts: a scroll of 3 in one frame still moves by one weapon.
    float wheel = input->MouseScrollDelta().y;
    if (wheel > 0) window.OnNextWeapon(1);
    if (wheel < 0) window.OnNextWeapon(-1);
}

void DesktopControls::ReadKeys(GameWindow& window) {
    GameInputController* controls = window.gameInputController.Get();
    CharacterMotor* character = CharacterMotor::Local();
    if (!controls || !character) return;
    using engine::Input;
    using engine::KeyCode;
    if (Input::GetKeyDown(kGrenadeKey)) controls->GrenadeThrowBtnClick();
    if (Input::GetKeyDown(kCameraKey)) controls->OnToggleCamerasBtnTap();
    if (Input::GetKeyDown(kZoomKey) && Shown(controls->sniperModeBtn))
        controls->EnterSniperModeBtnClick();
    // One key works both ways. Being inside is tested first, and getting in needs the window's
    // button to be on show, so the key can't enter where a tap could not.
    if (Input::GetKeyDown(kVehicleKey)) {
        if (character->isInCar)
            controls->LeaveCarBtnClick();
        else if (Shown(window.getInCarButton))
            controls->EnterCarBtnClick();
    }
    if (Input::GetKeyDown(kJetpackKey))
        if (JetPack* jetPack = character->myJetPack.Get()) {
            jetPack->StartFlight();
            flying_ = true;
        }
    // The flag is cleared before the jet pack is looked up, so the press is settled even if the
    // pack has gone meanwhile.
    if (Input::GetKeyUp(kJetpackKey) && flying_) {
        flying_ = false;
        if (JetPack* jetPack = character->myJetPack.Get()) jetPack->StopFlight();
    }
    // 1 to 9 pick the guns in the order the player carries them.
    PlayerWeaponManager* weapons = character->playerWeaponManager.Get();
    if (!weapons) return;
    // Relies on the digit key codes being consecutive. Key 3 gives i = 2, and with two guns 2 >= 2
    // ends the loop with nothing picked. If 2 and 5 go down in the same frame, the lower digit
    // wins.
    for (int i = 0; i < 9; ++i) {
        if (!Input::GetKeyDown(static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + i)))
            continue;
        if (i >= static_cast<int>(weapons->ActiveGuns.size())) break;
        BaseWeaponScript* gun = weapons->ActiveGuns[static_cast<size_t>(i)].Get();
        ShopItem* item = gun ? gun->myShopItem() : nullptr;
        // The choice is made by shop id, so a slot with no gun or no shop item leaves the weapon
        // as it is.
        if (item) character->SelectWeapon(item->id);
        break;
    }
}

}  // namespace game
