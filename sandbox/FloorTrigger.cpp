#include "sandbox/FloorTrigger.h"

#include "character/CharacterMotor.h"
#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "core/DamageReciver2.h"
#include "engine/net/NetworkService.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/Collider.h"
#include "core/InventoryObject.h"
#include "vehicles/Vehicle.h"

namespace game {

TR_REGISTER_COMPONENT(FloorTrigger)

void FloorTrigger::Reflect(engine::TypeBuilder<FloorTrigger>&) {}

namespace {
constexpr float kWreckingDamage = 10000;
}

void FloorTrigger::OnTriggerEnter(engine::Collider& other) {
    if (TakeFallenCharacter(other)) return;
    // Whatever else a player carries (its pickup volume, its held line) is no sandbox thing.
    if (other.GetEntity().CompareTag("Player")) return;
    if (TakeFallenVehicle(other)) return;
    TakeFallenObject(other);
}

bool FloorTrigger::TakeFallenVehicle(engine::Collider& other) {
    auto* vehicle = other.GetEntity().GetComponentInParent<Vehicle>();
    if (!vehicle) return false;
    if (!vehicle->IsMine()) return true;
    auto* receiver = vehicle->damageReciver.Get();
    if (!receiver) receiver = vehicle->GetEntity().GetComponentInChildren<DamageReciver2>();
    if (receiver && vehicle->Alive()) receiver->Damage(kWreckingDamage, 0);
    return true;
}

bool FloorTrigger::TakeFallenObject(engine::Collider& other) {
    auto* item = other.GetEntity().GetComponentInParent<InventoryObject>();
    if (!item) return false;
    engine::NetworkView* view = item->networkView.Get();
    engine::NetworkService* net = engine::NetworkService::Get();
    if (view && view->IsMine() && net) net->Destroy(view);
    return true;
}

bool FloorTrigger::TakeFallenCharacter(engine::Collider& other) {
    // The capsule and the pickup volume both arrive: the motor sits on the character's root.
    auto* motor = other.GetTransform().Root().GetEntity().GetComponent<CharacterMotor>();
    if (!motor) return false;
    // Copies fall too, a moment after their owner: only the owner decides the death.
    if (motor->IsMine()) motor->DieOfFall();
    return true;
}

}  // namespace game
