#pragma once
// A body thrown under physics: grenades, bottles, the molotov, the barrel bomb, and the mine and
// mega bomb of the sandbox. It deals no damage until it knows its thrower (`parentNetworkView`),
// whose view identifier is the credit for every hit. Every client throws its own copy and shows
// its blast, but only the thrower's client deals the damage, so one blast hurts once however
// many players watch it. It never touches its thrower's own body: it leaves the hand from
// inside it.
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/PhysicsListeners.h"
#include "weapons/PooledObject.h"

namespace engine {
class Collider;
class NetworkView;
class Rigidbody;
}  // namespace engine

namespace game {

class BaseGrenade : public PooledObject, public engine::ICollisionListener {
    TR_COMPONENT(BaseGrenade, PooledObject)
public:
    // The impulse per unit of mass that pushes bodies away in the fun-physics game.
    static constexpr float kFunPhysicsPush = 25;

    bool explodeOnContact = false;
    float damageRadius = 5;
    float damage = 40;
    engine::Ref<engine::NetworkView> parentNetworkView;

    static void Reflect(engine::TypeBuilder<BaseGrenade>& t);

    // Subclasses call it first from their own start: it keeps the body clear of its thrower.
    void Start() override;
    void OnDestroy() override;
    virtual void Explode();
    virtual void DamageInRadius();
    virtual void Throw(float strength);
    void OnCollisionEnter(const engine::Collision& collision) override;

protected:
    engine::Rigidbody* Body() const;
    // The thrower's view identifier; 0 without a thrower.
    int ThrowerViewId() const;
    // This client deals the damage: it is the thrower's own.
    bool DealsDamage() const;

private:
    // The body and the thrower's colliders pass through each other.
    void SpareThrower();
    std::vector<std::pair<engine::Ref<engine::Collider>, engine::Ref<engine::Collider>>> spared_;
};

}  // namespace game
