/*
 * Plays the swing's sound and probes the space ahead with short line tests until one meets a
 * collider. A receiver found there takes damagePerHit, credited to parentViewID; a swing that
 * meets nothing does no more than sound.
 */
#include "weapons/BaseMeleeWeapon.h"

#include "core/IDamageReciver.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace game {

TR_REGISTER_COMPONENT(BaseMeleeWeapon)

void BaseMeleeWeapon::Reflect(engine::TypeBuilder<BaseMeleeWeapon>& t) {
    t.Field("damagePerHit", &BaseMeleeWeapon::damagePerHit);
}

void BaseMeleeWeapon::ApplyDamege() {
    if (auto* audio = GetEntity().GetComponent<engine::AudioSource>()) audio->Play();
    const engine::Transform& me = GetTransform();
    engine::Vec3 forward = me.Forward();
    engine::Vec3 from = me.Position() + forward * kReachStart;
    engine::Vec3 side = me.Position() + forward * kSideReach;
    // Order matters: the middle segment is tried before right, left and up, so a target straight
    // ahead wins over one at the side.
    const engine::Vec3 ends[] = {me.Position() + forward * kReach,
                                 side + me.Right() * kSideOffset, side - me.Right() * kSideOffset,
                                 side + me.Up() * kSideOffset};
    for (const engine::Vec3& to : ends) {
        engine::RaycastHit hit;
        // Pickups and vehicle sensors are volumes, not things to hit.
        if (!engine::Physics::Linecast(from, to, &hit, engine::Layers::DefaultRaycastMask(),
                                       engine::QueryTriggerInteraction::Ignore))
            continue;
        if (!hit.collider) return;
        if (auto* receiver = hit.collider->GetEntity().GetComponent<IDamageReciver>())
            receiver->Damage(damagePerHit, parentViewID());
        // Ends the swing even when the thing met takes no damage, so a wall shields what the later
        // segments would reach, and one swing hurts at most one receiver.
        return;
    }
}

}  // namespace game
