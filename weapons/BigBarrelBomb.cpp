/*
 * Runs a thrown barrel from its fuse to its end: Start sets the timer, and Explode shows the
 * effect, deals damage, clears objects and recycles the barrel, in that order. Collisions are
 * ignored, so the timer alone leads to the explosion here.
 */
#include "weapons/BigBarrelBomb.h"

#include <unordered_set>

#include "core/ISelectable.h"
#include "engine/core/Entity.h"
#include "engine/core/World.h"
#include "engine/net/NetworkService.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "weapons/WeaponsPoolManager.h"

namespace game {

TR_REGISTER_COMPONENT(BigBarrelBomb)

void BigBarrelBomb::Start() {
    BaseGrenade::Start();
    GetTransform().SetRotation(engine::Quat::Identity());
    Invoke("Explode", lifeTime);
}

void BigBarrelBomb::Throw(float) {
    // The velocity is set outright, so the body's mass does not change the throw.
    if (engine::Rigidbody* body = Body()) body->SetVelocity(GetTransform().Forward() * kThrowSpeed);
}

void BigBarrelBomb::OnCollisionEnter(const engine::Collision&) {}

void BigBarrelBomb::Explode() {
    if (WeaponsPoolManager* pool = WeaponsPoolManager::instance)
        pool->ShowBulletHitFX(GetTransform().Position(), engine::Vec3::Up(),
                              BulletType::BigBarrelBomb);
    // Damage goes first, while the objects about to be destroyed can still receive it. OnRecycle
    // comes last because the steps before it use this object's position.
    DamageInRadius();
    DestroyInRadius();
    OnRecycle();
}

void BigBarrelBomb::DestroyInRadius() {
    engine::NetworkView* own = GetEntity().GetComponentInParent<engine::NetworkView>(true);
    engine::NetworkService* net = engine::NetworkService::Of(GetWorld());
    // An object with several colliders in range is still destroyed once.
    std::unordered_set<const engine::Entity*> done;
    for (engine::Collider* c :
         engine::Physics::OverlapSphere(GetTransform().Position(), damageRadius)) {
        // A collider on a child part leads up to the whole selectable object.
        auto* selectable = c->GetEntity().GetComponentInParent<ISelectable>(true);
        if (!selectable) continue;
        auto* component = dynamic_cast<engine::Component*>(selectable);
        if (!component) continue;
        engine::Entity& object = component->GetEntity();
        if (&object == &GetEntity() || object.IsDestroyRequested()) continue;
        if (!done.insert(&object).second) continue;
        engine::NetworkView* view = object.GetComponentInParent<engine::NetworkView>(true);
        // The null test matters: without it, a barrel and an object that both lack a view would
        // count as sharing one.
        if (view && view == own) continue;
        if (selectable->isSelected() || selectable->HasPlayerInside()) continue;
        // The master client decides for the scene's objects, the owner for the rest.
        if (view && !view->IsMine()) continue;
        // Without a view or a network service the object is removed from this world only.
        if (view && net)
            net->Destroy(view);
        else
            GetWorld().Destroy(&object);
    }
}

}  // namespace game
