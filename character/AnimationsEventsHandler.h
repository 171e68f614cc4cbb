#pragma once
// Sits on the animated model and turns the events placed in the character's clips into calls on
// the character and its weapon: the moment a bullet leaves, a melee blow lands, a shooting cycle
// or a reload ends, and the grenade's release and the end of its throw.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class CharacterAnimation;
class CharacterMotor;

class AnimationsEventsHandler : public engine::Component {
    TR_COMPONENT(AnimationsEventsHandler, engine::Component)
public:
    engine::Ref<CharacterMotor> characterMotor;  // found among the parents when left empty

    static void Reflect(engine::TypeBuilder<AnimationsEventsHandler>& t);

    void ShootEvent();
    void MeleeAttackEvent();
    void ShootCycleEnded();
    void OnReloadFinished();
    // The character's own events, passed on from the model to the character.
    void ThrowGrenadeAnimEvent();
    void ThrowGrenadeFinished();

    void OnCreate() override;

private:
    CharacterMotor* Motor();
    CharacterAnimation* Animation();
};

}  // namespace game
