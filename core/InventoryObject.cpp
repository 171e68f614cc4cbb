/*
 * Moves a grabbable object between held, released and thrown by switching two flags, kinematic and
 * gravity, on the Rigidbody that OnCreate finds or adds and keeps in rb. Select freezes the body,
 * Deselect and Thow set the flags for letting go, and a collision freezes it again. The network
 * view decides who may simulate: a copy owned by another client starts kinematic. OnCreate also
 * subscribes to the network service's ownership requests, and OnDestroy has to take that
 * subscription back.
 */
#include "core/InventoryObject.h"

#include "core/ShopItem.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/net/NetworkService.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Sprite.h"

namespace game {

TR_REGISTER_COMPONENT(InventoryObject)

void InventoryObject::Reflect(engine::TypeBuilder<InventoryObject>& t) {
    t.Field("shouldDeselectAfterCreation", &InventoryObject::shouldDeselectAfterCreation)
        .Field("isPhysicsObject", &InventoryObject::isPhysicsObject)
        .Field("itemIcon", &InventoryObject::itemIcon)
        .Field("isSelectable", &InventoryObject::isSelectable)
        .Field("raycastGroundForSpawnPoint", &InventoryObject::raycastGroundForSpawnPoint);
}

void InventoryObject::OnCreate() {
    // Set before IsMine() is asked below: with no view the object would count as ours and a copy
    // would simulate itself.
    networkView = GetEntity().GetComponent<engine::NetworkView>();
    engine::Rigidbody* body = GetEntity().GetComponent<engine::Rigidbody>();
    if (isPhysicsObject && !body) body = GetEntity().AddComponent<engine::Rigidbody>();
    rb = body;
    if (body) {
        // Copies only follow the owner's stream.
        bool mine = IsMine();
        // For the owner a physics object gets kinematic off and gravity on; any other object that
        // has a body gets the reverse.
        body->SetKinematic(mine ? !isPhysicsObject : true);
        body->SetUseGravity(mine && isPhysicsObject);
    }
    // The handler captures this and is filed under this, so OnDestroy can remove it before a later
    // request reaches a dead object.
    if (auto* net = engine::NetworkService::Get())
        net->ownershipRequested.Add(this, [this](engine::NetworkView* view, std::int32_t actor) {
            OnOwnershipRequested(view, actor);
        });
    // Announced last, so that listeners find the view and the body already set up.
    CreatedEvent->Invoke(this);
}

void InventoryObject::OnDestroy() {
    if (auto* net = engine::NetworkService::Get()) net->ownershipRequested.RemoveAll(this);
}

// An object without a network view is purely local and counts as ours.
bool InventoryObject::IsMine() const {
    engine::NetworkView* view = networkView.Get();
    return !view || view->IsMine();
}

int InventoryObject::ViewId() const {
    engine::NetworkView* view = networkView.Get();
    return view ? view->ViewId() : 0;
}

void InventoryObject::Select() {
    SetSelected(true);
    if (engine::Rigidbody* body = rb.Get()) {
        body->SetKinematic(true);
        body->SetUseGravity(false);
    }
    collisionsCounter = 0;
}

void InventoryObject::Select(int) {
    Select();
}

void InventoryObject::Deselect() {
    SetSelected(false);
    if (engine::Rigidbody* body = rb.Get()) {
        body->SetKinematic(!isPhysicsObject);
        body->SetUseGravity(isPhysicsObject);
    }
}

// Gravity stays as holding left it: a released object hangs where it was let go until it is
// thrown or touched.
void InventoryObject::Deselect(int) {
    SetSelected(false);
    if (engine::Rigidbody* body = rb.Get(); body && IsMine()) body->SetKinematic(!isPhysicsObject);
}

engine::Sprite* InventoryObject::icon() const {
    // A shop entry without a sprite also falls through to itemIcon.
    if (auto* shop = GetEntity().GetComponent<ShopItem>()) {
        if (engine::Sprite* sprite = shop->icon.Get()) return sprite;
    }
    return itemIcon.Get();
}

engine::Vec3 InventoryObject::Size() const {
    auto* collider = GetEntity().GetComponent<engine::Collider>();
    if (!collider) return {1, 1, 1};
    return collider->GetBounds().Size();
}

void InventoryObject::Thow(const engine::Vec3& vel) {
    engine::Rigidbody* body = rb.Get();
    // An object that is not a physics object may have no body yet; the new one is kept in rb,
    // where OnCollisionEnter looks for it.
    if (!body) rb = body = GetEntity().AddComponent<engine::Rigidbody>();
    collisionsCounter = 0;
    body->SetKinematic(false);
    body->SetUseGravity(true);
    body->SetVelocity(vel);
}

// The kinematic flag stays as OnCreate set it, so an owned physics object floats but can still be
// stopped by a contact.
void InventoryObject::KeepWhereSaved() {
    engine::Rigidbody* body = rb.Get();
    if (!body) return;
    body->SetUseGravity(false);
    body->SetVelocity({});
    body->SetAngularVelocity({});
}

void InventoryObject::OnCollisionEnter(const engine::Collision&) {
    engine::Rigidbody* body = rb.Get();
    if (!body) return;
    // The first contact stops a free or thrown object dead where it touched.
    if (++collisionsCounter >= 1) {
        // The counter goes from 0 to 1 on the first contact, which already passes the test; it is
        // then cleared for the next throw.
        body->SetKinematic(true);
        collisionsCounter = 0;
    }
}

// The event covers every view of the service, so requests for other objects are dropped here. Only
// the current owner answers, and it grants the request to whoever asks.
void InventoryObject::OnOwnershipRequested(engine::NetworkView* view, std::int32_t requester) {
    if (!view || view != networkView.Get() || !view->IsMine()) return;
    auto* net = engine::NetworkService::Get();
    engine::Log::Info("Ownership of " + GetEntity().name + " (view " +
                      std::to_string(view->ViewId()) + ") requested by " +
                      (net ? net->NicknameOf(requester) : std::to_string(requester)));
    view->TransferOwnership(requester);
}

}  // namespace game
