/*
 * Start hangs each glove model on the matching hand pivot of the clothing manager found above the
 * weapon, then runs the base start. From then on the weapon's enable and disable calls reach the
 * models through the two references.
 */
#include "weapons/BoxingGloves.h"

#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "engine/math/Quat.h"
#include "menu/PlayerClothingManager.h"

namespace game {

TR_REGISTER_COMPONENT(BoxingGloves)

void BoxingGloves::Reflect(engine::TypeBuilder<BoxingGloves>& t) {
    t.Field("leftGlove", &BoxingGloves::leftGlove).Field("rightGlove", &BoxingGloves::rightGlove);
}

namespace {
void PutOn(engine::Transform* glove, engine::Transform* hand) {
    // A missing glove or pivot leaves that glove where it was, without affecting the other one.
    if (!glove || !hand) return;
    glove->SetParent(hand, false);
    glove->SetLocalPosition(engine::Vec3{});
    glove->SetLocalRotation(engine::Quat::Identity());
}
}  // namespace

void BoxingGloves::ShowGloves(bool show) {
    for (engine::Transform* glove : {leftGlove.Get(), rightGlove.Get()})
        if (glove) glove->GetEntity().SetActive(show);
}

void BoxingGloves::Start() {
    if (auto* clothing = GetEntity().GetComponentInParent<PlayerClothingManager>(true)) {
        PutOn(leftGlove.Get(), clothing->leftGlovePivot.Get());
        PutOn(rightGlove.Get(), clothing->rightGlovePivot.Get());
    }
    BaseMeleeWeapon::Start();
}

}  // namespace game
