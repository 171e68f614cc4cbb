// The passes drawn from coloured, textured triangles built each frame: blob shadows, particles,
// lines, canvases in the world and debug lines.
#include <cmath>

#include "engine/core/ActiveComponents.h"
#include "engine/core/World.h"
#include "engine/math/MathUtil.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

namespace engine {

// Gathers the blobs into one mesh, so they go out in a single upload with one texture. The quads
// lie flat in the xz plane around the centre that Placement gives; a blob whose Placement returns
// false is left out.
void SceneRenderer::DrawShadows(World& world, Camera& camera, const Mat4& viewProj) {
    scratch_.Clear();
    auto blob = Texture::Find("Blob");
    scratch_.SetTexture(blob.get());
    for (BlobShadow* s : ActiveComponents<BlobShadow>::All(world)) {
        if (!camera.DrawsLayer(s->GetEntity().Layer())) continue;
        Vec3 centre;
        float size = 0, alpha = 0;
        if (!s->Placement(centre, size, alpha)) continue;
        // Placement gives a full width: size 2 puts the corners 1 unit either side of the centre.
        float h = size / 2;
        const Vec3 corners[4] = {centre + Vec3{-h, 0, -h}, centre + Vec3{h, 0, -h},
                                 centre + Vec3{h, 0, h}, centre + Vec3{-h, 0, h}};
        static const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        const Color c{0, 0, 0, alpha};
        const Color colors[4] = {c, c, c, c};
        scratch_.AddQuad3(corners, uv, colors);
    }
    if (scratch_.Indices().empty()) return;
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pulls the quads slightly towards the viewer in depth, so a shadow lying on the ground does
    // not flicker against it. Depth writes are off so overlapping blobs blend instead of hiding
    // one another.
    glPolygonOffset(-1, -1);
    glDepthMask(GL_FALSE);
    SetBlend(static_cast<int>(BlendMode::Transparent));
    DrawSprites(scratch_, viewProj, false, 0);
    glDepthMask(GL_TRUE);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// Builds and draws each system on its own, since texture and blend mode can differ between them.
// The corners are worked out in world space from the camera's right and up axes, so viewProj is
// the one matrix DrawSprites needs.
void SceneRenderer::DrawParticles(World& world, Camera& camera, const Mat4& viewProj) {
    Vec3 right = camera.GetTransform().Right(), up = camera.GetTransform().Up();
    auto dot = Texture::Find("SoftDot");
    glDisable(GL_CULL_FACE);
    static const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (ParticleSystem* ps : ActiveComponents<ParticleSystem>::All(world)) {
        if (ps->ParticleCount() == 0 || !camera.DrawsLayer(ps->GetEntity().Layer())) continue;
        scratch_.Clear();
        Texture* texture = ps->texture.Get();
        scratch_.SetTexture(texture ? texture : dot.get());
        const Mat4& local = ps->GetTransform().LocalToWorldMatrix();
        for (const Particle& p : ps->Particles()) {
            Vec3 centre = ps->worldSpace ? p.position : local.MultiplyPoint3x4(p.position);
            float half = ps->SizeOf(p) / 2;
            float a = p.rotation * Math::Deg2Rad;
            // Facing the camera, turned by the particle's own angle.
            Vec3 r = (right * std::cos(a) + up * std::sin(a)) * half;
            // At 0 degrees r points right and u up; at 90 degrees r points up and u left, a
            // quarter turn anticlockwise on screen with the two still at right angles.
            Vec3 u = (up * std::cos(a) - right * std::sin(a)) * half;
            Color c = ps->ColorOf(p);
            const Vec3 corners[4] = {centre - r - u, centre + r - u, centre + r + u,
                                     centre - r + u};
            const Color colors[4] = {c, c, c, c};
            scratch_.AddQuad3(corners, uv, colors);
        }
        glDepthMask(GL_FALSE);
        // Any mode but Additive is drawn as Transparent. DrawSprites leaves blending alone when
        // its clip flag is false, so it has to be set here first.
        SetBlend(static_cast<int>(ps->blend == BlendMode::Additive ? BlendMode::Additive
                                                                   : BlendMode::Transparent));
        DrawSprites(scratch_, viewProj, false, 0);
    }
    glDepthMask(GL_TRUE);
}

void SceneRenderer::DrawLines(World& world, Camera& camera, const Mat4& viewProj) {
    Vec3 eye = camera.GetTransform().Position();
    glDisable(GL_CULL_FACE);
    for (LineRenderer* line : ActiveComponents<LineRenderer>::All(world)) {
        // A line needs two points: points[1] and the divisions by n - 1 below depend on it.
        if (line->PositionCount() < 2 || !camera.DrawsLayer(line->GetEntity().Layer())) continue;
        std::vector<Vec3> points = line->WorldPositions();
        const Material* m = line->SharedMaterial(0);
        size_t n = points.size();
        std::vector<Vec3> left(n), rightSide(n);
        std::vector<Color> colors(n);
        for (size_t i = 0; i < n; ++i) {
            float t = static_cast<float>(i) / static_cast<float>(n - 1);
            // Inner points take the direction from the previous to the next neighbour. The two
            // segments meeting there share one pair of edge points, so the ribbon bends without a
            // gap.
            Vec3 along = i == 0       ? points[1] - points[0]
                         : i + 1 == n ? points[i] - points[i - 1]
                                      : points[i + 1] - points[i - 1];
            // Broadside to the eye, so the ribbon never shows its edge.
            Vec3 side = Vec3::Cross(along, eye - points[i]).Normalized();
            // With three points and widths 0.2 to 0.4, the middle one has t = 0.5 and width 0.3,
            // so each edge lies 0.15 from the line.
            float halfWidth = Math::Lerp(line->startWidth, line->endWidth, t) / 2;
            left[i] = points[i] - side * halfWidth;
            rightSide[i] = points[i] + side * halfWidth;
            Color c = Color::Lerp(line->startColor, line->endColor, t);
            colors[i] = {c.r * m->color.r, c.g * m->color.g, c.b * m->color.b, c.a * m->color.a};
        }
        scratch_.Clear();
        scratch_.SetTexture(m->texture.Get());
        for (size_t i = 0; i + 1 < n; ++i) {
            // u runs from 0 to 1 along the whole line and v across it: with five points, the
            // second segment covers u 0.25 to 0.5.
            float u0 = static_cast<float>(i) / static_cast<float>(n - 1);
            float u1 = static_cast<float>(i + 1) / static_cast<float>(n - 1);
            const Vec3 corners[4] = {left[i], rightSide[i], rightSide[i + 1], left[i + 1]};
            const Vec2 uv[4] = {{u0, 0}, {u0, 1}, {u1, 1}, {u1, 0}};
            const Color c[4] = {colors[i], colors[i], colors[i + 1], colors[i + 1]};
            scratch_.AddQuad3(corners, uv, c);
        }
        glDepthMask(GL_FALSE);
        SetBlend(static_cast<int>(m->blend == BlendMode::Additive ? BlendMode::Additive
                                                                  : BlendMode::Transparent));
        DrawSprites(scratch_, viewProj, false, 0);
    }
    glDepthMask(GL_TRUE);
}

void SceneRenderer::DrawWorldCanvases(World& world, Camera& camera, const Mat4& viewProj) {
    auto* ui = world.System<UiSystem>();
    if (!ui) return;
    glDisable(GL_CULL_FACE);
    // Canvases go out one by one in the order WorldCanvases lists them. The depth test is still on
    // from RenderCamera, so opaque meshes in front hide them.
    for (Canvas* canvas : ui->WorldCanvases()) {
        if (!camera.DrawsLayer(canvas->GetEntity().Layer())) continue;
        scratch_.Clear();
        ui->BuildCanvasMesh(*canvas, scratch_);
        glDepthMask(GL_FALSE);
        SetBlend(static_cast<int>(BlendMode::Transparent));
        DrawSprites(scratch_, viewProj, false, 0);
    }
    glDepthMask(GL_TRUE);
}

void SceneRenderer::DrawDebugLines(const Mat4& viewProj) {
    if (debugLines_.empty()) return;
    // Over everything, so a collider inside a wall still shows.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    sprite_.Use();
    sprite_.Set("uViewProj", viewProj);
    sprite_.Set("uTexture", 0);
    gpu_.BindTexture(nullptr);
    sprites_.Upload(debugLines_.data(), debugLines_.size() * sizeof(UiVertex), nullptr, 0);
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(debugLines_.size()));
    ++stats_.drawCalls;
    glEnable(GL_DEPTH_TEST);
}

}  // namespace engine
