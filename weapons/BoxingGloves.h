#pragma once
// Fists in boxing gloves: the two glove models move onto the hands of the character's model
// when the weapon starts, so they follow the hands' swings.
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "weapons/BaseMeleeWeapon.h"

namespace engine {
class Transform;
}

namespace game {

class BoxingGloves : public BaseMeleeWeapon {
    TR_COMPONENT(BoxingGloves, BaseMeleeWeapon)
public:
    engine::Ref<engine::Transform> leftGlove;
    engine::Ref<engine::Transform> rightGlove;

    static void Reflect(engine::TypeBuilder<BoxingGloves>& t);

    void Start() override;
    // The gloves sit on the hands, outside the weapon's own object: they show with it.
    void OnEnable() override { ShowGloves(true); }
    void OnDisable() override { ShowGloves(false); }

private:
    void ShowGloves(bool show);
};

}  // namespace game
