// The character's side of firing and of the hand grenade: the owner decides, every client shows.
// What a shot does belongs to the current weapon, which hears of these calls once the character
// carries weapons.
#include "character/CharacterMotor.h"
#include "engine/net/NetworkView.h"
#include "core/StatisticsManager.h"
#include "match/GameController.h"

namespace game {

namespace {
using netservice::CallTarget;
}  // namespace

void CharacterMotor::StartShoot(float holdStrength) {
    if (isNowShooting) return;
    GameController* controller = GameController::instance;
    bool thirdPerson = !controller || controller->cameraMode == CameraMode::TPS;
    if (thirdPerson) {
        if (isInRotatingState) return;
        // Face the aim first; the shot follows when the turn ends.
        if (HorizontalDeltaAngleToTarget() > 1.0f) {
            StartTurn([this, holdStrength] { StartShoot(holdStrength); });
            return;
        }
    }
    isNowShooting = true;
    if (!IsMine()) return;
    StartShootRPC();
    if (engine::NetworkView* view = View()) view->Call("StartShootRPC", CallTarget::Others());
}

void CharacterMotor::StopShooting() {
    if (!IsMine()) return;
    StopShootingRPC();
    if (engine::NetworkView* view = View()) view->Call("StopShootingRPC", CallTarget::Others());
}

void CharacterMotor::ThrowGrenade() {
    StartTurn();
    if (engine::NetworkView* view = View()) view->Call("ThrowGrenadeRPC", CallTarget::All());
}

void CharacterMotor::StartShootRPC() {
    // The current weapon starts firing and the attack animation plays here.
}

void CharacterMotor::StopShootingRPC() {
    isNowShooting = false;
}

void CharacterMotor::ThrowGrenadeRPC() {
    // The throw animation plays and the weapon manager is told here.
}

void CharacterMotor::AddExp(int exp) {
    if (IsMine()) StatisticsManager::AddExp(exp);
}

}  // namespace game
