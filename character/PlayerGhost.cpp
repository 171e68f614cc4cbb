/*
 * Dresses the ghost once, in Start: copies of the clothes go onto the pivots, then the renderers
 * found below the ghost turn grey. After that Update only lifts it until the timed destruction set
 * up in Start. clothingManager has to be set before Start runs, because the clothes are not looked
 * up again.
 */
#include "character/PlayerGhost.h"

#include <vector>

#include "engine/core/Entity.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "menu/PlayerClothingManager.h"

namespace game {

TR_REGISTER_COMPONENT(PlayerGhost)

void PlayerGhost::Reflect(engine::TypeBuilder<PlayerGhost>& t) {
    t.Field("hatPivot", &PlayerGhost::hatPivot)
        .Field("leftShoesPivot", &PlayerGhost::leftShoesPivot)
        .Field("rightShoesPivot", &PlayerGhost::rightShoesPivot)
        .Field("grayMat", &PlayerGhost::grayMat);
}

void PlayerGhost::Start() {
    GetWorld().Destroy(&GetEntity(), kLifeSeconds);
    if (PlayerClothingManager* clothing = clothingManager.Get()) {
        Wear(clothing->Hat.Get(), hatPivot.Get(), false);
        Wear(clothing->ShoesLeft.Get(), leftShoesPivot.Get(), false);
        Wear(clothing->ShoesRight.Get(), rightShoesPivot.Get(), true);
    }
    // After the clothes, so that they turn grey too.
    for (engine::Renderer* r : GetEntity().GetComponentsInChildren<engine::Renderer>(true)) {
        if (InCrashedEyes(r->GetTransform())) continue;
        // The slot count is kept: a renderer with three materials gets grayMat three times.
        r->materials.assign(r->materials.size(), grayMat);
    }
}

// Climbs from the renderer through its parents and stops at the ghost's own transform, whose name
// is not checked.
bool PlayerGhost::InCrashedEyes(const engine::Transform& t) const {
    // The eyes keep their colours, and so does every stroke they are drawn with.
    for (const engine::Transform* p = &t; p && p != &GetTransform(); p = p->Parent())
        if (p->GetEntity().name == kKeptRendererName) return true;
    return false;
}

void PlayerGhost::Wear(const engine::Entity* item, engine::Transform* pivot, bool mirrored) {
    if (!item || !pivot) return;
    engine::Entity* copy = GetWorld().Instantiate(*item);
    if (!copy) return;
    copy->SetActive(true);
    engine::Transform& t = copy->GetTransform();
    t.SetParent(pivot, false);
    // Set after parenting, so scale, position and rotation are relative to the pivot and replace
    // what the copy brought along. The -1 on x mirrors the right shoe.
    t.SetLocalScale({mirrored ? -1.0f : 1.0f, 1, 1});
    t.SetLocalPosition(engine::Vec3{});
    t.SetLocalRotation(engine::Quat::Identity());
}

void PlayerGhost::Update() {
    GetTransform().Translate(engine::Vec3::Up() * (kRiseSpeed * engine::Time::DeltaTime()), engine::Space::World);
}

}  // namespace game
