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
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace {

constexpr float kTolerance = 0.02f;  // metres

// The box round the meshes of `root`, in the root's own space (the template stands at the origin).
bool ModelBounds(engine::Entity& root, engine::Vec3& lo, engine::Vec3& hi) {
    bool any = false;
    for (engine::MeshRenderer* r : root.GetComponentsInChildren<engine::MeshRenderer>()) {
        engine::Mesh* mesh = r->mesh.Get();
        if (!mesh) continue;
        engine::Vec3 a = mesh->BoundsMin(), b = mesh->BoundsMax();
        for (int k = 0; k < 8; ++k) {
            engine::Vec3 p = r->GetTransform().TransformPoint(
                {k & 1 ? b.x : a.x, k & 2 ? b.y : a.y, k & 4 ? b.z : a.z});
            if (!any) lo = hi = p;
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
            any = true;
        }
    }
    return any;
}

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
            if (!item || !item->GetComponent<game::InventoryObject>()) continue;
            auto* box = item->GetComponent<engine::BoxCollider>();
            if (!box) continue;
            engine::Vec3 lo, hi;
            ASSERT_TRUE(ModelBounds(*item, lo, hi)) << ref.Name() << " has no model";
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
