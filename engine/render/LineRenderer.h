#pragma once
// A ribbon through a list of points that always faces the camera (the sandbox's connection
// line), its width and colour blending from the first point to the last.
#include <functional>
#include <vector>

#include "engine/core/WorldSystem.h"
#include "engine/render/Renderer.h"

namespace engine {

class LineRenderer : public Renderer {
    TR_COMPONENT(LineRenderer, Renderer)
public:
    std::vector<Vec3> positions;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor = Color::White();
    Color endColor = Color::White();
    bool useWorldSpace = true;

    static void Reflect(TypeBuilder<LineRenderer>& t) {
        t.Field("positions", &LineRenderer::positions)
            .Field("startWidth", &LineRenderer::startWidth)
            .Field("endWidth", &LineRenderer::endWidth)
            .Field("startColor", &LineRenderer::startColor)
            .Field("endColor", &LineRenderer::endColor)
            .Field("useWorldSpace", &LineRenderer::useWorldSpace);
    }

    int PositionCount() const { return static_cast<int>(positions.size()); }
    void SetPositionCount(int count) { positions.resize(static_cast<size_t>(std::max(0, count))); }
    void SetPosition(int index, const Vec3& p);
    Vec3 GetPosition(int index) const;
    void SetPositions(std::vector<Vec3> points) { positions = std::move(points); }
    // The points in world space.
    std::vector<Vec3> WorldPositions() const;

    void OnEnable() override;
    void OnDisable() override;
};

// A soft dark disc on the ground under an object: cheap shadows that read well from above.
// The ground is found by `groundProbe` when set (a ray cast down), else at `groundHeight`.
class BlobShadow : public Component {
    TR_COMPONENT(BlobShadow, Component)
public:
    float radius = 0.6f;
    float opacity = 0.5f;
    float groundHeight = 0;
    float fadeHeight = 6;  // gone at this height above the ground

    static void Reflect(TypeBuilder<BlobShadow>& t) {
        t.Field("radius", &BlobShadow::radius)
            .Field("opacity", &BlobShadow::opacity)
            .Field("groundHeight", &BlobShadow::groundHeight)
            .Field("fadeHeight", &BlobShadow::fadeHeight);
    }

    // Where the disc lies now and how dark it is (0 when out of reach).
    bool Placement(Vec3& centre, float& size, float& alpha) const;

    void OnEnable() override;
    void OnDisable() override;
};

// How a world finds the ground under its blob shadows: a probe that the physics glue sets (a
// ray cast down), or nothing (each shadow's groundHeight).
class BlobShadowGround : public WorldSystem {
public:
    // Fills `groundY` below `from`; false when there is no ground there.
    std::function<bool(const Vec3& from, float& groundY)> probe;
};

}  // namespace engine
