/*
 * Turns a collider's triangles into a Bullet collision shape. CreateShape takes the data from
 * Mesh(), checks it with IsValid, and then builds a convex hull or, through the PhysicsWorld, a
 * scaled triangle mesh, as BuildsConvex decides. The setters end in ShapeChanged, and a failure at
 * any step of the build gives a null shape.
 */
#include "engine/physics/MeshCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

TR_REGISTER_COMPONENT(MeshCollider)

bool CollisionMesh::IsValid(std::string* why) const {
    auto fail = [&](std::string text) {
        if (why) *why = std::move(text);
        return false;
    };
    // Seven indices leave a remainder of 1 and fail. An empty list passes, because a hull needs
    // only vertices; CreateShape turns it down later for the concave case.
    if (triangles.size() % 3 != 0) return fail("the triangle list is not a multiple of three");
    for (int i : triangles)
        if (i < 0 || i >= static_cast<int>(vertices.size()))
            return fail("triangle index " + std::to_string(i) + " is out of range");
    return true;
}

void MeshCollider::Reflect(TypeBuilder<MeshCollider>& t) {
    t.Field("convex", &MeshCollider::convex_)
        .Field("mesh", &MeshCollider::mesh_)
        .Field("vertices", &MeshCollider::vertices_)
        .Field("triangles", &MeshCollider::triangles_);
}

void MeshCollider::SetConvex(bool convex) {
    if (convex_ == convex) return;
    convex_ = convex;
    ShapeChanged();
}

// The inline lists and their cached copy go together with the old asset, so Mesh() cannot fall
// back to outdated triangles.
void MeshCollider::SetMesh(std::shared_ptr<CollisionMesh> mesh) {
    mesh_ = AssetRef<CollisionMesh>(std::move(mesh));
    vertices_.clear();
    triangles_.clear();
    inline_.reset();
    ShapeChanged();
}

std::shared_ptr<const CollisionMesh> MeshCollider::Mesh() const {
    if (auto asset = mesh_.Shared()) return asset;
    if (vertices_.empty()) return nullptr;
    // Copied from the lists on first use and then shared by later calls until SetMesh resets it.
    if (!inline_) {
        inline_ = std::make_shared<CollisionMesh>();
        inline_->vertices = vertices_;
        inline_->triangles = triangles_;
    }
    return inline_;
}

// An attached body forces the hull even while Convex() is false.
bool MeshCollider::BuildsConvex() const {
    return convex_ || AttachedRigidbody() != nullptr;
}

std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(const Vec3& scale) const {
    auto mesh = Mesh();
    const std::string& who = GetEntity().name;
    if (!mesh || mesh->vertices.empty()) {
        // Named but not found is an error; no mesh yet (set from code next) is not.
        if (!mesh_.Name().empty())
            Log::Error(Format("Mesh collider of '{0}': mesh '{1}' not found", who, mesh_.Name()));
        return nullptr;
    }
    std::string why;
    if (!mesh->IsValid(&why)) {
        Log::Error(Format("Mesh collider of '{0}': {1}", who, why));
        return nullptr;
    }
    if (BuildsConvex()) {
        auto hull = std::make_unique<btConvexHullShape>();
        // Passing false puts off the bounds update, so recalcLocalAabb runs once after the last
        // point instead of once per point.
        for (const Vec3& v : mesh->vertices) hull->addPoint(ToBt(v), false);
        hull->recalcLocalAabb();
        hull->setLocalScaling(ToBt(scale));
        hull->setMargin(0.01f);
        return hull;
    }
    if (mesh->TriangleCount() == 0) {
        Log::Error(Format("Mesh collider of '{0}' has no triangles", who));
        return nullptr;
    }
    PhysicsWorld* physics = PhysicsWorld::Of(GetWorld());
    if (!physics) return nullptr;
    return physics->ScaledTriangleMesh(mesh, scale);
}

}  // namespace engine
