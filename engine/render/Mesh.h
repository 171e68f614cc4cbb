#pragma once
// Triangles with positions, normals and texture coordinates. Built-in shapes come by name
// ("Box", "Sphere", "Capsule", "Cylinder", "Cone", "Plane", "Quad", "Wheel", "Ramp"); our own
// mesh files live in content/meshes/NAME.json.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vec.h"

namespace engine {

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
};

class Mesh;

// A coarser copy of a mesh, and how far (in the mesh's own units) its surface strays from the
// true shape at most.
struct MeshDetail {
    std::shared_ptr<Mesh> mesh;
    float deviation = 0;
};

class Mesh {
public:
    Mesh() = default;
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    std::string name;
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    // Round shapes carry coarser copies of themselves, each coarser than the one before, and
    // how far this one strays from the true shape; the renderer draws the coarsest whose
    // error stays under a pixel on screen.
    float deviation = 0;
    std::vector<MeshDetail> coarser;

    Vec3 BoundsMin() const { return boundsMin_; }
    Vec3 BoundsMax() const { return boundsMax_; }
    int TriangleCount() const { return static_cast<int>(indices.size() / 3); }
    // Call after changing vertices or indices.
    void MarkChanged();
    void RecalculateNormals();
    // Orders every triangle so its front faces the way its vertex normals point.
    void FixWinding();
    std::uint64_t Version() const { return version_; }

    // Owned by the renderer: handles in the context numbered `gpuContext`.
    mutable unsigned vertexArray = 0, vertexBuffer = 0, indexBuffer = 0;
    mutable std::uint64_t gpuVersion = 0;
    mutable std::uint64_t gpuContext = 0;
    static inline void (*releaseGpu)(unsigned vao, unsigned vbo, unsigned ibo) = nullptr;

    static std::shared_ptr<Mesh> Find(const std::string& name);

private:
    Vec3 boundsMin_, boundsMax_;
    std::uint64_t version_ = 1;
};

// Builders of the shapes the content needs, each about one unit across.
class MeshPrimitives {
public:
    static std::shared_ptr<Mesh> Box();                                      // 1 x 1 x 1
    static std::shared_ptr<Mesh> Sphere(int segments = 24, int rings = 16);  // diameter 1
    static std::shared_ptr<Mesh> Capsule(int segments = 20);   // diameter 1, height 2, along y
    static std::shared_ptr<Mesh> Cylinder(int segments = 24);  // diameter 1, height 2, along y
    static std::shared_ptr<Mesh> Cone(int segments = 24);      // diameter 1, height 1, tip up
    static std::shared_ptr<Mesh> Plane(int cells = 10);        // 10 x 10 on x and z, facing up
    static std::shared_ptr<Mesh> Quad();                       // 1 x 1 facing -z
    static std::shared_ptr<Mesh> Wheel(int segments = 24);     // diameter 1, width 0.4, axle x
    static std::shared_ptr<Mesh> Ramp();                       // a 1 x 1 x 1 wedge rising to +z
    // The named built-in; none when the name is not one of them.
    static std::shared_ptr<Mesh> ByName(const std::string& name);
};

}  // namespace engine
