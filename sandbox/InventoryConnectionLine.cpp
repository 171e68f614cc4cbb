/*
 * Draws a two-point line from the holder's gun to the held object's grab point, refreshed in every
 * LateUpdate. SetEndPos decides whether there is a line: with no end the renderer is disabled.
 */
#include "sandbox/InventoryConnectionLine.h"

#include "character/CharacterMotor.h"
#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "weapons/PlayerWeaponManager.h"

namespace game {

TR_REGISTER_COMPONENT(InventoryConnectionLine)

void InventoryConnectionLine::Reflect(engine::TypeBuilder<InventoryConnectionLine>& t) {
    t.Field("lineRenderer", &InventoryConnectionLine::lineRenderer)
        .Field("startPos", &InventoryConnectionLine::startPos)
        .Field("endPos", &InventoryConnectionLine::endPos);
}

// The player is looked up once, so the component must already sit under its character here.
void InventoryConnectionLine::Start() {
    myPlayer = GetComponentInParent<CharacterMotor>();
}

// Tries the weapon's first bullet pivot, then startPos, then this component's own position, so
// there is always a point to return.
engine::Vec3 InventoryConnectionLine::StartPoint() const {
    if (CharacterMotor* player = myPlayer.Get()) {
        auto* weapons = player->GetEntity().GetComponent<PlayerWeaponManager>();
        if (engine::Transform* muzzle = weapons ? weapons->FirstBulletPivot() : nullptr)
            return muzzle->Position();
    }
    if (engine::Transform* start = startPos.Get()) return start->Position();
    return GetTransform().Position();
}

engine::Vec3 InventoryConnectionLine::EndPoint() const {
    engine::Transform* end = endPos.Get();
    // Without an end both points coincide, so a direction taken from them is the zero vector.
    return end ? end->Position() : StartPoint();
}

void InventoryConnectionLine::LateUpdate() {
    engine::LineRenderer* line = lineRenderer.Get();
    if (!line) return;
    if (!endPos.Get()) {
        line->SetEnabled(false);
        return;
    }
    line->SetEnabled(true);
    line->SetPositionCount(2);
    line->SetPosition(0, StartPoint());
    line->SetPosition(1, EndPoint());
}

// Switches the renderer's entity, separately from the enabled flag that LateUpdate sets.
void InventoryConnectionLine::Show(bool show) {
    if (engine::LineRenderer* line = lineRenderer.Get()) line->GetEntity().SetActive(show);
}

void InventoryConnectionLine::SetEndPos(engine::Transform* end) {
    endPos = end;
}

}  // namespace game
