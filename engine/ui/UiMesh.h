#pragma once
// The triangles of the interface for one frame, in screen pixels, grouped into batches that
// share a texture and a clipping rectangle. Controls add their own geometry in local units; the
// builder maps it through the control's Transform.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Mat4.h"
#include "engine/math/Vec.h"
#include "engine/ui/Rect.h"

namespace engine {

class Texture;

struct UiVertex {
    Vec3 position;  // screen pixels (z unused), or world units on a world canvas
    Vec2 uv;
    Color32 color;
};

struct UiBatch {
    const Texture* texture = nullptr;  // none: plain white
    std::optional<Rect> clip;          // screen pixels
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

class UiMesh {
public:
    // Where the next geometry goes: a local-to-screen matrix, a texture, a clip and a tint.
    void SetMatrix(const Mat4& localToScreen) { matrix_ = localToScreen; }
    void SetTexture(const Texture* texture);
    void SetClip(std::optional<Rect> clip);
    void SetAlpha(float alpha) { alpha_ = alpha; }
    const std::optional<Rect>& Clip() const { return clip_; }

    // Corners in local units, counter-clockwise from the lower left; uv likewise.
    void AddQuad(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, Vec2 uv0, Vec2 uv1, Vec2 uv2, Vec2 uv3,
                 Color color);
    void AddRect(const Rect& rect, const Rect& uv, Color color);
    void AddTriangle(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 uv0, Vec2 uv1, Vec2 uv2, Color color);
    // Corners already in final (world or screen) space, each with its own colour.
    void AddQuad3(const Vec3 (&p)[4], const Vec2 (&uv)[4], const Color (&c)[4]);

    // Puts each batch into the earliest one of the same texture and clip that nothing drawn in
    // between overlaps, so a screen of controls in a few textures costs a few draws and still
    // paints the same pixels. For screen geometry (positions in pixels).
    void MergeBatches();
    // Off: every change of texture or clip stays a draw of its own (for comparing).
    static inline bool mergeBatches = true;

    const std::vector<UiVertex>& Vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& Indices() const { return indices_; }
    const std::vector<UiBatch>& Batches() const { return batches_; }
    void Clear();

private:
    std::uint32_t AddVertex(Vec2 local, Vec2 uv, Color32 color);
    UiBatch& CurrentBatch();
    Color32 Tint(Color c) const;

    std::vector<UiVertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<UiBatch> batches_;
    Mat4 matrix_;
    const Texture* texture_ = nullptr;
    std::optional<Rect> clip_;
    float alpha_ = 1;
};

}  // namespace engine
