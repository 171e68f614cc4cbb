/*
 * Stores and converts the points of a line, and works out where a blob shadow lies under its
 * object. Both components sit in an active list while enabled. Placement asks the world's
 * BlobShadowGround for a probe and otherwise uses the shadow's own groundHeight.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/ActiveComponents.h"
#include "engine/core/World.h"
#include "engine/math/MathUtil.h"

namespace engine {

TR_REGISTER_COMPONENT(LineRenderer)
TR_REGISTER_COMPONENT(BlobShadow)

namespace {
RegisterWorldSystem<BlobShadowGround> blobShadowGroundRegistration(960);
}

void LineRenderer::OnEnable() {
    ActiveComponents<LineRenderer>::Add(this);
}

void LineRenderer::OnDisable() {
    ActiveComponents<LineRenderer>::Remove(this);
}

void BlobShadow::OnEnable() {
    ActiveComponents<BlobShadow>::Add(this);
}

void BlobShadow::OnDisable() {
    ActiveComponents<BlobShadow>::Remove(this);
}

void LineRenderer::SetPosition(int index, const Vec3& p) {
    if (index < 0) return;
    // Setting index 4 of a two-point list makes it five long, with default points at 2 and 3.
    if (static_cast<size_t>(index) >= positions.size())
        positions.resize(static_cast<size_t>(index) + 1);
    positions[static_cast<size_t>(index)] = p;
}

Vec3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= positions.size()) return {};
    return positions[static_cast<size_t>(index)];
}

std::vector<Vec3> LineRenderer::WorldPositions() const {
    if (useWorldSpace) return positions;
    std::vector<Vec3> out;
    out.reserve(positions.size());
    for (const Vec3& p : positions) out.push_back(GetTransform().TransformPoint(p));
    return out;
}

bool BlobShadow::Placement(Vec3& centre, float& size, float& alpha) const {
    Vec3 p = GetTransform().Position();
    float ground = groundHeight;
    auto* finder = GetWorld().System<BlobShadowGround>();
    // A probe that reports no ground hides the shadow; groundHeight is not a fallback in that
    // case.
    if (finder && finder->probe && !finder->probe(p, ground)) return false;
    float height = p.y - ground;
    // An object up to half a unit below the ground still casts; the clamp then gives it full
    // strength.
    if (height < -0.5f || height > fadeHeight) return false;
    // With radius 0.6, opacity 0.5 and fadeHeight 6, a height of 3 gives fade 0.5, size 1.02 and
    // alpha 0.25. The lower limit on the divisor avoids dividing by zero.
    float fade = 1 - Math::Clamp01(height / std::max(fadeHeight, 1e-3f));
    centre = {p.x, ground + 0.02f, p.z};
    size = radius * 2 * (0.7f + 0.3f * fade);
    alpha = opacity * fade;
    return alpha > 0.001f;
}

}  // namespace engine
