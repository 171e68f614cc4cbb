// What the sandbox spawns looks like what it is: every inventory object's model fills its box
// collider, neither sunk into the ground it rests on nor floating inside a larger box (the
// engine's cylinders and capsules are two units tall, and a model that forgot it stood half in
// the floor).
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "core/DataModel.h"
#include "core/InventoryObject.h"
#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/ModelBounds.h"
#include "vehicles/Vehicle.h"

namespace {

constexpr float kTolerance = 0.02f;  // metres

std::string Text(engine::Vec3 v) {
    std::ostringstream out;
    out << v.x << ", " << v.y << ", " << v.z;
    return out.str();
}

TEST(InventoryModels, EveryObjectsModelFillsItsCollider) {
    engine::World world;
    engine::World::Scope scope(world);
    ASSERT_NE(world.InstantiateTemplate("DataModel"), nullptr);
    int checked = 0;
    for (const game::InventoryCategory& category : game::DataModel::instance->InventoryCategories)
        for (const engine::TemplateRef& ref : category.items) {
            engine::Entity* item = world.InstantiateTemplate(ref.Name());
            // A vehicle's wheels and cabin reach past the box of its body, as they should.
            if (!item || !item->GetComponent<game::InventoryObject>() ||
                item->GetComponent<game::Vehicle>())
                continue;
            auto* box = item->GetComponent<engine::BoxCollider>();
            if (!box) continue;
            engine::Vec3 lo, hi;
            // The template stands at the origin: its box is in its own space.
            ASSERT_TRUE(engine::ModelBounds(*item, lo, hi)) << ref.Name() << " has no model";
            engine::Vec3 boxLo = box->Center() - box->Size() * 0.5f;
            engine::Vec3 boxHi = box->Center() + box->Size() * 0.5f;
            for (int axis = 0; axis < 3; ++axis) {
                EXPECT_NEAR(lo[axis], boxLo[axis], kTolerance)
                    << ref.Name() << " axis " << axis << ": model " << Text(lo) << " to "
                    << Text(hi) << ", collider " << Text(boxLo) << " to " << Text(boxHi);
                EXPECT_NEAR(hi[axis], boxHi[axis], kTolerance)
                    << ref.Name() << " axis " << axis << ": model " << Text(lo) << " to "
                    << Text(hi) << ", collider " << Text(boxLo) << " to " << Text(boxHi);
            }
            ++checked;
        }
    EXPECT_GT(checked, 20);
}

}  // namespace
