/*
 * Takes a thrown body from its start to its blast. Start makes it pass through its thrower's
 * colliders, Throw gives it speed, and Explode ends it, at a contact if explodeOnContact is set.
 * The thrower's view has to be known before Start, since SpareThrower reads it there, and neither
 * DamageInRadius nor a contact does anything without it.
 */
#include "weapons/BaseGrenade.h"

#include "core/GameEnums.h"
#include "core/IDamageReciver.h"
#include "engine/core/Entity.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "match/GameController.h"
#include "weapons/ProjectileHits.h"

namespace game {

TR_REGISTER_COMPONENT(BaseGrenade)

void BaseGrenade::Reflect(engine::TypeBuilder<BaseGrenade>& t) {
    t.Field("explodeOnContact", &BaseGrenade::explodeOnContact)
        .Field("damageRadius", &BaseGrenade::damageRadius)
        .Field("damage", &BaseGrenade::damage)
        .Field("parentNetworkView", &BaseGrenade::parentNetworkView)
        .Method("Explode", &BaseGrenade::Explode);
}

void BaseGrenade::Start() {
    SpareThrower();
}

void BaseGrenade::SpareThrower() {
    engine::NetworkView* thrower = parentNetworkView.Get();
    if (!thrower) return;
    std::vector<engine::Collider*> mine =
        GetEntity().GetComponentsInChildren<engine::Collider>(true);
    for (engine::Collider* body :
         thrower->GetEntity().GetComponentsInChildren<engine::Collider>(true)) {
        for (engine::Collider* own : mine) {
            engine::Physics::IgnoreCollision(*own, *body);
            // Remembered so that OnDestroy can switch collisions back on for the same pairs.
            spared_.emplace_back(own, body);
        }
    }
}

void BaseGrenade::OnDestroy() {
    // The physics world keeps the pairs until they are given back.
    for (auto& [own, body] : spared_)
        if (own && body) engine::Physics::IgnoreCollision(*own, *body, false);
    spared_.clear();
}

void BaseGrenade::Explode() {
    OnRecycle();
}

engine::Rigidbody* BaseGrenade::Body() const {
    return GetEntity().GetComponent<engine::Rigidbody>();
}

int BaseGrenade::ThrowerViewId() const {
    return parentNetworkView ? parentNetworkView->ViewId() : 0;
}

bool BaseGrenade::DealsDamage() const {
    return parentNetworkView && parentNetworkView->IsMine();
}

// Only the thrower's client deals the damage, while the fun-physics push runs on any client that
// knows the thrower.
void BaseGrenade::DamageInRadius() {
    if (!parentNetworkView) return;
    const int fromWhom = parentNetworkView->ViewId();
    // Each client's hit would reach the victim's owner: one client decides.
    const bool hurts = DealsDamage();
    const engine::Vec3 centre = GetTransform().Position();
    const bool push = GameController::gameConfigData->gameMode() == GameMode::FunPhysics;
    for (engine::Collider* c : engine::Physics::OverlapSphere(centre, damageRadius)) {
        // The thrower is not spared by the blast.
        if (IDamageReciver* receiver = hurts ? ReceiverOf(*c) : nullptr)
            receiver->Damage(damage, fromWhom);
        if (!push) continue;
        if (engine::Rigidbody* body = c->AttachedRigidbody()) {
            engine::Vec3 away = (body->Position() - centre).Normalized();
            // Scaling by mass gives light and heavy bodies the same change of speed: mass 4 gets
            // an impulse of 100, and 100 / 4 = 25.
            body->AddForce(away * (body->Mass() * kFunPhysicsPush), engine::ForceMode::Impulse);
        }
    }
}

void BaseGrenade::Throw(float strength) {
    // Sets the velocity outright, so strength is the speed whatever the mass.
    if (engine::Rigidbody* body = Body()) body->SetVelocity(GetTransform().Forward() * strength);
}

void BaseGrenade::OnCollisionEnter(const engine::Collision&) {
    if (parentNetworkView && explodeOnContact) {
        // Stops a fuse still running, which would call Explode a second time.
        CancelInvoke("Explode");
        Explode();
    }
}

}  // namespace game
