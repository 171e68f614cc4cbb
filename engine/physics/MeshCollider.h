#pragma once
// A collider made of triangles: a map's static geometry, or (with `convex`) the convex hull of a
// movable prop. The triangles come from a mesh asset by name (`mesh`, loaded through the
// AssetLoaders registered for CollisionMesh), from `vertices`/`triangles` written in content, or
// from code with SetMesh. A concave mesh never moves with a rigid body: under a body it is
// treated as convex.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/physics/Collider.h"
#include "engine/physics/CollisionMesh.h"

namespace engine {

class MeshCollider : public Collider {
    TR_COMPONENT(MeshCollider, Collider)
public:
    bool Convex() const { return convex_; }
    void SetConvex(bool convex);
    void SetMesh(std::shared_ptr<CollisionMesh> mesh);
    // The triangles in use (asset, else inline lists); none when there are none.
    std::shared_ptr<const CollisionMesh> Mesh() const;

    std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) const override;
    static void Reflect(TypeBuilder<MeshCollider>& t);

    // Set by the physics layer when the collider is part of a rigid body.
    bool BuildsConvex() const;

private:
    bool convex_ = false;
    AssetRef<CollisionMesh> mesh_;
    std::vector<Vec3> vertices_;
    std::vector<int> triangles_;
    mutable std::shared_ptr<CollisionMesh> inline_;  // built once from the inline lists
};

}  // namespace engine
