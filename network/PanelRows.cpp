/*
 * Copies a template entity into a list's container and switches parts of a panel on or off,
 * ignoring null entities.
 */
#include "network/PanelRows.h"

#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace game {

engine::Entity* AddPanelRow(engine::World& world, engine::Entity* prototype,
                            engine::Transform* container) {
    if (!prototype || !container) return nullptr;
    engine::InstantiateParams params;
    params.parent = container;
    engine::Entity* row = world.Instantiate(*prototype, params);
    if (!row) return nullptr;
    row->GetTransform().SetLocalScale(engine::Vec3::One());
    // A copy of a hidden template would otherwise stay hidden.
    row->SetActive(true);
    return row;
}

void ShowPanelPart(engine::Entity* part, bool shown) {
    // An entity already in the wanted state is left alone.
    if (part && part->ActiveSelf() != shown) part->SetActive(shown);
}

}  // namespace game
