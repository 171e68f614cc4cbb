/*
 * Flattens the colliders of a physics world into one world-space triangle list with its bounds.
 * FromColliders filters the colliders and turns them into boxes or mesh triangles; both routes end
 * in AddTriangle, which grows vertices, indices and bounds together. Hash reads the arrays as they
 * stand, so it has to be taken after the last triangle was added.
 */
#include "engine/nav/NavGeometry.h"

#include <cstring>

#include "engine/core/Entity.h"
#include "engine/math/Mat4.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void NavGeometry::AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c) {
    // Triangles share no vertices: the second one added has base 3 and the indices 3, 4, 5.
    int base = VertexCount();
    for (const Vec3* v : {&a, &b, &c}) {
        vertices.insert(vertices.end(), {v->x, v->y, v->z});
        // The very first vertex sets both bounds, so they cannot stretch to a point outside the
        // geometry.
        if (base == 0 && v == &a) {
            min = max = *v;
        } else {
            min = Vec3::Min(min, *v);
            max = Vec3::Max(max, *v);
        }
    }
    triangles.insert(triangles.end(), {base, base + 1, base + 2});
}

void NavGeometry::AddBox(const Vec3& centre, const Vec3& half, const Quat& rotation) {
    Vec3 corner[8];
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i pick the sign on x, y and z: corner 5 (binary 101) is +x, -y, +z.
        Vec3 local((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y,
                   (i & 4) ? half.z : -half.z);
        corner[i] = centre + rotation * local;
    }
    // Corners run round the rim of a face, so the fan (0, 1, 2), (0, 2, 3) covers it without
    // overlap.
    static const int faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1},
                                    {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    for (const auto& f : faces) {
        Vec3 faceCentre = (corner[f[0]] + corner[f[1]] + corner[f[2]] + corner[f[3]]) * 0.25f;
        for (int t = 0; t < 2; ++t) {
            Vec3 a = corner[f[0]], b = corner[f[1 + t]], c = corner[f[2 + t]];
            // Wind so that (b - a) x (c - a) points out of the box.
            if (Vec3::Dot(Vec3::Cross(b - a, c - a), faceCentre - centre) < 0) std::swap(b, c);
            AddTriangle(a, b, c);
        }
    }
}

NavGeometry NavGeometry::FromColliders(PhysicsWorld& physics, LayerMask layers) {
    NavGeometry g;
    for (Collider* c : physics.Colliders()) {
        if (c->IsTrigger() || c->IsController() || c->AttachedRigidbody()) continue;
        if (!layers.Contains(c->GetEntity().Layer())) continue;
        const Transform& t = c->GetTransform();
        Vec3 scale = t.LossyScale();
        if (auto* box = dynamic_cast<BoxCollider*>(c)) {
            Vec3 half = Vec3::Scale(box->Size(), scale) * 0.5f;
            // A mirrored scale makes half sizes negative; a box is symmetric, so the sign can be
            // dropped.
            half = {std::fabs(half.x), std::fabs(half.y), std::fabs(half.z)};
            g.AddBox(t.Position() + t.Rotation() * c->ScaledCenter(scale), half, t.Rotation());
        } else if (auto* mesh = dynamic_cast<MeshCollider*>(c)) {
            auto data = mesh->Mesh();
            if (!data || !data->IsValid()) continue;
            const Mat4& m = t.LocalToWorldMatrix();
            // Added before the matrix is applied, so the offset is scaled and rotated along with
            // the vertices.
            Vec3 offset = c->Center();
            // An incomplete triple at the end is ignored: 7 indices give two triangles.
            for (size_t i = 0; i + 2 < data->triangles.size(); i += 3)
                g.AddTriangle(m.MultiplyPoint3x4(data->vertices[data->triangles[i]] + offset),
                              m.MultiplyPoint3x4(data->vertices[data->triangles[i + 1]] + offset),
                              m.MultiplyPoint3x4(data->vertices[data->triangles[i + 2]] + offset));
        } else {
            // Round volumes stand in as their bounds: they only block the way.
            Bounds b = c->GetBounds();
            // The bounds are aligned to the world axes, hence no rotation.
            g.AddBox(b.center, b.extents, Quat::Identity());
        }
    }
    return g;
}

std::uint64_t NavGeometry::Hash() const {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        // Byte order counts: the same triangles gathered in another order give another hash.
        for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
    };
    mix(vertices.data(), vertices.size() * sizeof(float));
    mix(triangles.data(), triangles.size() * sizeof(int));
    return h;
}

}  // namespace engine
