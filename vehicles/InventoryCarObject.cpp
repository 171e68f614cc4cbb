/*
 * Ties the sandbox's select and deselect actions to the vehicle on the same object. The calls
 * without a view id change only the selected mark; those with one also switch the vehicle's
 * physics and hold its body still, provided the sender's view is found. An occupied vehicle reads
 * as selected whatever its own mark says.
 */
#include "vehicles/InventoryCarObject.h"

#include "engine/core/Entity.h"
#include "engine/net/NetworkService.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/Rigidbody.h"
#include "vehicles/Vehicle.h"

namespace game {

TR_REGISTER_COMPONENT(InventoryCarObject)
TR_REGISTER_COMPONENT(InventoryMotoObject)

void InventoryCarObject::Start() {
    MyCar();
}

Vehicle* InventoryCarObject::MyCar() {
    // Looks the vehicle up on first use, so callers need not wait for Start.
    if (!myCar) myCar = GetEntity().GetComponent<Vehicle>();
    return myCar.Get();
}

bool InventoryCarObject::HasPlayerInside() const {
    // A const method cannot fill the myCar cache, so before MyCar has run this searches the entity
    // on each call.
    Vehicle* car = myCar.Get() ? myCar.Get() : GetEntity().GetComponent<Vehicle>();
    return car && (car->isBusyByPlayer || car->Driver());
}

bool InventoryCarObject::isSelected() const {
    return HasPlayerInside() || _isSelected;
}

void InventoryCarObject::Select() {
    if (isSelectable) SetSelected(true);
}

void InventoryCarObject::Select(int senderViewId) {
    if (!isSelectable) return;
    SetSelected(true);
    engine::NetworkService* net = engine::NetworkService::Get();
    // An unknown sender leaves the car marked as selected but its physics untouched.
    if (!net || !net->Find(senderViewId)) return;
    if (Vehicle* car = MyCar()) car->EnablePhysics(false);
    if (engine::Rigidbody* body = rb.Get()) {
        body->SetKinematic(true);
        body->SetUseGravity(false);
    }
}

void InventoryCarObject::Deselect() {
    SetSelected(false);
}

// A car let go of gets its driving back on the client that held it, yet stays where it was put
// until somebody drives it.
void InventoryCarObject::Deselect(int senderViewId) {
    SetSelected(false);
    engine::NetworkService* net = engine::NetworkService::Get();
    engine::NetworkView* sender = net ? net->Find(senderViewId) : nullptr;
    if (!sender) return;
    // Driving returns only on the client that owns the sender's view; the body below is made
    // kinematic on each client that gets this far.
    if (Vehicle* car = MyCar(); car && sender->IsMine()) car->EnablePhysics(true);
    if (engine::Rigidbody* body = rb.Get()) {
        body->SetKinematic(true);
        body->SetUseGravity(false);
    }
}

void InventoryCarObject::KeepWhereSaved() {
    if (Vehicle* car = MyCar()) car->ParkWhereSaved();
}

}  // namespace game
