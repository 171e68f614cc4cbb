/*
 * Generates the built-in shapes as vertex and index lists. Each build function feeds a Builder,
 * whose Done corrects the triangle winding from the vertex normals, so the shape code has to get
 * the normals right but not the corner order. Round shapes go through WithCoarserCopies, which
 * builds the same shape again with fewer segments and records how far each version strays from the
 * true surface. ByName maps content names to these builders at their default sizes.
 */
#include <algorithm>
#include <cmath>

#include "engine/math/MathUtil.h"
#include "engine/render/Mesh.h"

namespace engine {

namespace {

// Collects one mesh. Vertices are added first and triangles refer to them by the index Vertex
// returned; a vertex shared between triangles shares its normal, so hard edges need separate
// vertices at the same position.
class Builder {
public:
    explicit Builder(std::string name) : mesh_(std::make_shared<Mesh>()) {
        mesh_->name = std::move(name);
    }
    std::uint32_t Vertex(Vec3 p, Vec3 n, Vec2 uv) {
        // Normalized here, so callers may pass a normal of any nonzero length.
        mesh_->vertices.push_back({p, n.Normalized(), uv});
        return static_cast<std::uint32_t>(mesh_->vertices.size() - 1);
    }
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        mesh_->indices.insert(mesh_->indices.end(), {a, b, c});
    }
    // Corners go in order around the quad, which is split along the diagonal from a to c. Corners
    // given crosswise would make the two halves overlap.
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    // A flat face from four corners in order around it.
    void Face(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 normal) {
        Quad(Vertex(a, normal, {0, 0}), Vertex(b, normal, {1, 0}), Vertex(c, normal, {1, 1}),
             Vertex(d, normal, {0, 1}));
    }
    // A disc facing `normal` at height `y` (along y) or at `x` (along x).
    void DiscY(float y, float radius, int segments, Vec3 normal) {
        std::uint32_t centre = Vertex({0, y, 0}, normal, {0.5f, 0.5f});
        std::vector<std::uint32_t> ring;
        // The loop includes `segments` itself, so the last ring vertex repeats the first position
        // and the triangles below can use i + 1 without wrapping round.
        for (int i = 0; i <= segments; ++i) {
            float a = 2 * Math::Pi * i / segments;
            ring.push_back(Vertex({std::cos(a) * radius, y, std::sin(a) * radius}, normal,
                                  {0.5f + std::cos(a) * 0.5f, 0.5f + std::sin(a) * 0.5f}));
        }
        for (int i = 0; i < segments; ++i) Triangle(centre, ring[i], ring[i + 1]);
    }
    std::shared_ptr<Mesh> Done() {
        // This also sets the bounds through MarkChanged, which clears the coarser list; copies can
        // be attached only after Done.
        mesh_->FixWinding();
        return mesh_;
    }

private:
    std::shared_ptr<Mesh> mesh_;
};

}  // namespace

// Each face has four vertices of its own, 24 in all, so the normals stay flat and the edges sharp.
std::shared_ptr<Mesh> MeshPrimitives::Box() {
    Builder b("Box");
    const float h = 0.5f;
    b.Face({-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h}, {0, 0, -1});
    b.Face({h, -h, h}, {-h, -h, h}, {-h, h, h}, {h, h, h}, {0, 0, 1});
    b.Face({-h, -h, h}, {-h, -h, -h}, {-h, h, -h}, {-h, h, h}, {-1, 0, 0});
    b.Face({h, -h, -h}, {h, -h, h}, {h, h, h}, {h, h, -h}, {1, 0, 0});
    b.Face({-h, h, -h}, {h, h, -h}, {h, h, h}, {-h, h, h}, {0, 1, 0});
    b.Face({-h, -h, h}, {h, -h, h}, {h, -h, -h}, {-h, -h, -h}, {0, -1, 0});
    return b.Done();
}

// A grid of rings from the top pole (phi 0) to the bottom (phi pi), each ring holding segments + 1
// vertices. The extra column repeats the first position with u = 1 instead of 0; without it the
// texture would run backwards across the last segment.
static std::shared_ptr<Mesh> BuildSphere(int segments, int rings) {
    Builder b("Sphere");
    std::vector<std::uint32_t> grid;
    for (int r = 0; r <= rings; ++r) {
        float phi = Math::Pi * r / rings;
        for (int s = 0; s <= segments; ++s) {
            float theta = 2 * Math::Pi * s / segments;
            Vec3 n{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
            // On a sphere about the origin the normal is the direction to the point, so scaling it
            // by the radius 0.5 gives the position.
            grid.push_back(
                b.Vertex(n * 0.5f, n,
                         {static_cast<float>(s) / segments, 1 - static_cast<float>(r) / rings}));
        }
    }
    // Vertices per ring, used to flatten (ring, segment) into one index: with 24 segments, ring 2,
    // segment 3 is 2 * 25 + 3 = 53.
    int row = segments + 1;
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            std::uint32_t a = grid[r * row + s], c = grid[(r + 1) * row + s];
            std::uint32_t bb = grid[r * row + s + 1], d = grid[(r + 1) * row + s + 1];
            // At the top pole a and bb are the same point, and at the bottom pole c and d are, so
            // those halves would have no area and are left out. With 24 segments and 16 rings this
            // leaves 720 triangles.
            if (r != 0) b.Triangle(a, c, bb);
            if (r != rings - 1) b.Triangle(bb, c, d);
        }
    return b.Done();
}

// Builds two half spheres moved apart by one unit and joins them as one grid. The equator occurs
// twice, at y 0.5 and y -0.5, and the strip between those two rows becomes the straight side.
static std::shared_ptr<Mesh> BuildCapsule(int segments) {
    Builder b("Capsule");
    // Rings per half sphere, at least two so that few segments still give a curved end: 20
    // segments give 5, making 12 rows in all.
    int half = std::max(2, segments / 4);
    std::vector<std::uint32_t> grid;
    int rows = 0;
    for (int part = 0; part < 2; ++part)
        for (int r = 0; r <= half; ++r) {
            // The upper half runs from 0 to pi / 2 and the lower from pi / 2 to pi, so the rows go
            // steadily from top to bottom.
            float phi =
                Math::Pi * 0.5f *
                (part == 0 ? static_cast<float>(r) / half : 1 + static_cast<float>(r) / half);
            float offset = part == 0 ? 0.5f : -0.5f;
            for (int s = 0; s <= segments; ++s) {
                float theta = 2 * Math::Pi * s / segments;
                Vec3 n{std::sin(phi) * std::cos(theta), std::cos(phi),
                       std::sin(phi) * std::sin(theta)};
                Vec3 p = n * 0.5f + Vec3{0, offset, 0};
                // Here v follows height rather than angle: y from -1 to 1 maps to 0 to 1, which
                // spreads the texture evenly along the straight side.
                grid.push_back(b.Vertex(p, n, {static_cast<float>(s) / segments, (p.y + 1) / 2}));
            }
            ++rows;
        }
    int row = segments + 1;
    for (int r = 0; r + 1 < rows; ++r)
        for (int s = 0; s < segments; ++s) {
            std::uint32_t a = grid[r * row + s], c = grid[(r + 1) * row + s];
            std::uint32_t bb = grid[r * row + s + 1], d = grid[(r + 1) * row + s + 1];
            if (r != 0) b.Triangle(a, c, bb);
            if (r != rows - 2) b.Triangle(bb, c, d);
        }
    return b.Done();
}

// Neighbouring side quads do not share vertices, yet the side shades smoothly because both use the
// same radial normal where they meet. The caps add their own vertices with vertical normals, which
// keeps the rims sharp.
static std::shared_ptr<Mesh> BuildCylinder(int segments) {
    Builder b("Cylinder");
    for (int s = 0; s < segments; ++s) {
        float a0 = 2 * Math::Pi * s / segments, a1 = 2 * Math::Pi * (s + 1) / segments;
        Vec3 n0{std::cos(a0), 0, std::sin(a0)}, n1{std::cos(a1), 0, std::sin(a1)};
        float u0 = static_cast<float>(s) / segments, u1 = static_cast<float>(s + 1) / segments;
        b.Quad(b.Vertex(n0 * 0.5f + Vec3{0, -1, 0}, n0, {u0, 0}),
               b.Vertex(n1 * 0.5f + Vec3{0, -1, 0}, n1, {u1, 0}),
               b.Vertex(n1 * 0.5f + Vec3{0, 1, 0}, n1, {u1, 1}),
               b.Vertex(n0 * 0.5f + Vec3{0, 1, 0}, n0, {u0, 1}));
    }
    b.DiscY(1, 0.5f, segments, {0, 1, 0});
    b.DiscY(-1, 0.5f, segments, {0, -1, 0});
    return b.Done();
}

static std::shared_ptr<Mesh> BuildCone(int segments) {
    Builder b("Cone");
    const float radius = 0.5f, height = 1;
    // The side rises 1 over a run of 0.5, so its length is about 1.118. Dividing by it gives a
    // unit normal perpendicular to the side, about 0.894 outward and 0.447 up.
    float slant = std::hypot(radius, height);
    for (int s = 0; s < segments; ++s) {
        float a0 = 2 * Math::Pi * s / segments, a1 = 2 * Math::Pi * (s + 1) / segments,
              am = (a0 + a1) / 2;
        auto normal = [&](float a) {
            return Vec3{std::cos(a) * height / slant, radius / slant, std::sin(a) * height / slant};
        };
        // The tip is a separate vertex for each segment, with the normal of the segment's middle
        // angle, because no single normal suits all sides there.
        b.Triangle(b.Vertex({std::cos(a0) * radius, -0.5f, std::sin(a0) * radius}, normal(a0),
                            {static_cast<float>(s) / segments, 0}),
                   b.Vertex({std::cos(a1) * radius, -0.5f, std::sin(a1) * radius}, normal(a1),
                            {static_cast<float>(s + 1) / segments, 0}),
                   b.Vertex({0, 0.5f, 0}, normal(am), {(s + 0.5f) / segments, 1}));
    }
    b.DiscY(-0.5f, radius, segments, {0, -1, 0});
    return b.Done();
}

std::shared_ptr<Mesh> MeshPrimitives::Plane(int cells) {
    Builder b("Plane");
    // At least one cell, which also keeps the divisions below from dividing by zero. The size
    // stays 10 x 10 whatever the count; 10 cells give 121 vertices and 200 triangles.
    cells = std::max(1, cells);
    std::vector<std::uint32_t> grid;
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x) {
            float u = static_cast<float>(x) / cells, v = static_cast<float>(z) / cells;
            grid.push_back(b.Vertex({(u - 0.5f) * 10, 0, (v - 0.5f) * 10}, {0, 1, 0}, {u, v}));
        }
    int row = cells + 1;
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x)
            b.Quad(grid[z * row + x], grid[z * row + x + 1], grid[(z + 1) * row + x + 1],
                   grid[(z + 1) * row + x]);
    return b.Done();
}

std::shared_ptr<Mesh> MeshPrimitives::Quad() {
    Builder b("Quad");
    b.Face({-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0, -1});
    return b.Done();
}

// Each segment adds a tread quad and, on both sides, a sidewall, a rim edge, a hub ring and a
// slice of the cap. Parts do not share vertices, so every step in the profile keeps a sharp edge.
static std::shared_ptr<Mesh> BuildWheel(int segments) {
    Builder b("Wheel");
    const float outer = 0.5f, hub = 0.3f, cap = 0.2f, halfWidth = 0.2f, recess = 0.12f;
    // A point at distance r from the x axis, the axle; with x 0 and r 1 it doubles as the unit
    // outward direction used for the normals.
    auto at = [](float x, float r, float a) { return Vec3{x, std::cos(a) * r, std::sin(a) * r}; };
    for (int s = 0; s < segments; ++s) {
        float a0 = 2 * Math::Pi * s / segments, a1 = 2 * Math::Pi * (s + 1) / segments;
        float u0 = static_cast<float>(s) / segments, u1 = static_cast<float>(s + 1) / segments;
        Vec3 r0 = at(0, 1, a0), r1 = at(0, 1, a1);
        // Tread.
        b.Quad(b.Vertex(at(-halfWidth, outer, a0), r0, {u0, 0}),
               b.Vertex(at(halfWidth, outer, a0), r0, {u0, 1}),
               b.Vertex(at(halfWidth, outer, a1), r1, {u1, 1}),
               b.Vertex(at(-halfWidth, outer, a1), r1, {u1, 0}));
        // Both sides use the same corner order, so one of them comes out mirrored; Done turns its
        // triangles to match the normals. The rim edge faces the axle, hence the negated radial
        // normals.
        for (float side : {-1.0f, 1.0f}) {
            Vec3 n{side, 0, 0};
            // Sidewall from the tread in to the rim.
            b.Quad(b.Vertex(at(side * halfWidth, outer, a0), n, {u0, 1}),
                   b.Vertex(at(side * halfWidth, hub, a0), n, {u0, 0.6f}),
                   b.Vertex(at(side * halfWidth, hub, a1), n, {u1, 0.6f}),
                   b.Vertex(at(side * halfWidth, outer, a1), n, {u1, 1}));
            // The rim's inner edge down to the recessed hub.
            b.Quad(b.Vertex(at(side * halfWidth, hub, a0), -r0, {u0, 0.6f}),
                   b.Vertex(at(side * recess, hub, a0), -r0, {u0, 0.5f}),
                   b.Vertex(at(side * recess, hub, a1), -r1, {u1, 0.5f}),
                   b.Vertex(at(side * halfWidth, hub, a1), -r1, {u1, 0.6f}));
            // Hub face with a raised cap ring.
            b.Quad(b.Vertex(at(side * recess, hub, a0), n, {u0, 0.5f}),
                   b.Vertex(at(side * recess, cap, a0), n, {u0, 0.3f}),
                   b.Vertex(at(side * recess, cap, a1), n, {u1, 0.3f}),
                   b.Vertex(at(side * recess, hub, a1), n, {u1, 0.5f}));
            // The cap's centre sits at 0.15 against 0.12 for its edge, still inside the sidewall
            // at 0.2. Its normals point straight along the axle, so the shallow cone shades as if
            // flat.
            b.Triangle(b.Vertex({side * (recess + 0.03f), 0, 0}, n, {0.5f, 0.5f}),
                       b.Vertex(at(side * recess, cap, a0), n, {u0, 0.3f}),
                       b.Vertex(at(side * recess, cap, a1), n, {u1, 0.3f}));
        }
    }
    return b.Done();
}

std::shared_ptr<Mesh> MeshPrimitives::Ramp() {
    Builder b("Ramp");
    const float h = 0.5f;
    // Bottom, back and the slope between the front lower edge and the back upper edge.
    b.Face({-h, -h, h}, {h, -h, h}, {h, -h, -h}, {-h, -h, -h}, {0, -1, 0});
    b.Face({h, -h, h}, {-h, -h, h}, {-h, h, h}, {h, h, h}, {0, 0, 1});
    // The slope climbs equally along y and z, so its normal has equal parts up and toward -z.
    Vec3 slope = Vec3{0, 1, -1}.Normalized();
    b.Face({-h, -h, -h}, {h, -h, -h}, {h, h, h}, {-h, h, h}, slope);
    for (float side : {-1.0f, 1.0f}) {
        Vec3 n{side, 0, 0};
        b.Triangle(b.Vertex({side * h, -h, -h}, n, {0, 0}), b.Vertex({side * h, -h, h}, n, {1, 0}),
                   b.Vertex({side * h, h, h}, n, {1, 1}));
    }
    return b.Done();
}

namespace {

// How far a chord across `angle` of a circle of `radius` lies inside the arc.
float Sagitta(float radius, float angle) {
    // The chord's middle lies radius * cos(angle / 2) from the centre. For radius 0.5 and 24
    // segments the angle is 15 degrees and the gap about 0.0043; at 8 segments it is about 0.038.
    return radius * (1 - std::cos(angle / 2));
}

// Fewer segments than this and a round shape no longer reads as round.
constexpr int kFewestSegments = 8;

// The same round shape at three quarters of the segments, nine sixteenths, ... as its coarser
// copies: steps fine enough that the copy drawn is seldom much finer than a pixel needs.
template <class Build, class Deviation>
std::shared_ptr<Mesh> WithCoarserCopies(int segments, Build build, Deviation deviation) {
    // The full shape has to be finished first, since building it clears the list the copies go
    // into. A later MarkChanged on it drops them again.
    std::shared_ptr<Mesh> mesh = build(segments);
    mesh->deviation = deviation(segments);
    // Integer division rounds down: 24 gives copies of 18, 13 and 9 segments, and the next step,
    // 6, ends the loop. Ten segments or fewer give no copies.
    for (int s = segments * 3 / 4; s >= kFewestSegments; s = s * 3 / 4)
        mesh->coarser.push_back({build(s), deviation(s)});
    return mesh;
}

// How far a round shape's faces sink in between its corners: a cell of its surface by both of
// its edges' arcs at its middle, so those of round shapes with rings add up.
float AroundDeviation(int segments) {
    // Uses radius 0.5, the widest radius of the round shapes here; narrower parts stray less.
    return Sagitta(0.5f, 2 * Math::Pi / static_cast<float>(segments));
}

}  // namespace

std::shared_ptr<Mesh> MeshPrimitives::Sphere(int segments, int rings) {
    // Rings shrink with the segments, so the copies keep the shape's proportions.
    auto ringsFor = [=](int s) { return std::max(2, rings * s / std::max(segments, 1)); };
    // For 24 segments and 16 rings the copies of 18, 13 and 9 segments get 12, 8 and 6 rings.
    // BuildSphere and the deviation both ask ringsFor, so the recorded error matches the mesh
    // built.
    return WithCoarserCopies(
        segments, [&](int s) { return BuildSphere(s, ringsFor(s)); },
        [&](int s) {
            // Rings divide half a circle, hence pi rather than 2 pi. At 24 by 16 the two parts are
            // about 0.0043 and 0.0024, together 0.0067.
            return AroundDeviation(s) + Sagitta(0.5f, Math::Pi / static_cast<float>(ringsFor(s)));
        });
}

std::shared_ptr<Mesh> MeshPrimitives::Capsule(int segments) {
    return WithCoarserCopies(segments, BuildCapsule, [](int s) {
        // Must stay equal to the ring count in BuildCapsule, or the recorded deviation would
        // describe another mesh. Each half sphere spans a quarter circle from pole to equator,
        // hence pi / 2.
        int half = std::max(2, s / 4);
        return AroundDeviation(s) + Sagitta(0.5f, Math::Pi / 2 / static_cast<float>(half));
    });
}

std::shared_ptr<Mesh> MeshPrimitives::Cylinder(int segments) {
    // The side is straight along its length, so only the arc around it adds error.
    return WithCoarserCopies(segments, BuildCylinder, AroundDeviation);
}

std::shared_ptr<Mesh> MeshPrimitives::Cone(int segments) {
    // The gap is widest at the base and shrinks toward the tip, so the base radius gives the upper
    // limit.
    return WithCoarserCopies(segments, BuildCone, AroundDeviation);
}

std::shared_ptr<Mesh> MeshPrimitives::Wheel(int segments) {
    return WithCoarserCopies(segments, BuildWheel, AroundDeviation);
}

// Builds a new mesh on each call; sharing comes from the cache behind Mesh::Find. "Cube" is a
// second name for the box, whose mesh is still named "Box". Null tells MakeMesh to look for a file
// instead.
std::shared_ptr<Mesh> MeshPrimitives::ByName(const std::string& name) {
    if (name == "Box" || name == "Cube") return Box();
    if (name == "Sphere") return Sphere();
    if (name == "Capsule") return Capsule();
    if (name == "Cylinder") return Cylinder();
    if (name == "Cone") return Cone();
    if (name == "Plane") return Plane();
    if (name == "Quad") return Quad();
    if (name == "Wheel") return Wheel();
    if (name == "Ramp") return Ramp();
    return nullptr;
}

}  // namespace engine
