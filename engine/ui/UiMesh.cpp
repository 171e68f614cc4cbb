/*
 * Collects tinted triangles in shared vertex and index arrays and divides them into batches for
 * drawing. Matrix, texture, clip and alpha are sticky: callers set them before adding geometry,
 * and they hold until changed or until Clear resets them.
 */
#include "engine/ui/UiMesh.h"

#include <algorithm>

namespace engine {

void UiMesh::SetTexture(const Texture* texture) {
    texture_ = texture;
}

void UiMesh::SetClip(std::optional<Rect> clip) {
    clip_ = clip;
}

UiBatch& UiMesh::CurrentBatch() {
    // Only the last batch can be extended. Joining an earlier one with the same texture would
    // change the drawing order, so textures A, B, A give three batches.
    if (batches_.empty() || batches_.back().texture != texture_ || batches_.back().clip != clip_) {
        UiBatch b;
        b.texture = texture_;
        b.clip = clip_;
        b.firstIndex = static_cast<std::uint32_t>(indices_.size());
        batches_.push_back(b);
    }
    return batches_.back();
}

Color32 UiMesh::Tint(Color c) const {
    c.a *= alpha_;
    return Color32(Color{std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f),
                         std::clamp(c.b, 0.0f, 1.0f), std::clamp(c.a, 0.0f, 1.0f)});
}

// The matrix is applied right away, so a later SetMatrix doesn't move vertices already added.
std::uint32_t UiMesh::AddVertex(Vec2 local, Vec2 uv, Color32 color) {
    Vec3 p = matrix_.MultiplyPoint3x4({local.x, local.y, 0});
    vertices_.push_back({p, uv, color});
    return static_cast<std::uint32_t>(vertices_.size() - 1);
}

void UiMesh::AddQuad(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, Vec2 uv0, Vec2 uv1, Vec2 uv2, Vec2 uv3,
                     Color color) {
    Color32 c = Tint(color);
    // Leaves before CurrentBatch, so invisible geometry doesn't open a batch.
    if (c.a == 0) return;
    UiBatch& batch = CurrentBatch();
    std::uint32_t a = AddVertex(p0, uv0, c), b = AddVertex(p1, uv1, c);
    std::uint32_t d = AddVertex(p2, uv2, c), e = AddVertex(p3, uv3, c);
    // Two triangles share the diagonal from p0 to p2: with a first vertex of 0 the indices are 0,
    // 1, 2 and 0, 2, 3.
    indices_.insert(indices_.end(), {a, b, d, a, d, e});
    batch.indexCount += 6;
}

void UiMesh::AddRect(const Rect& r, const Rect& uv, Color color) {
    AddQuad({r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height},
            {r.x, r.y + r.height}, {uv.x, uv.y}, {uv.x + uv.width, uv.y},
            {uv.x + uv.width, uv.y + uv.height}, {uv.x, uv.y + uv.height}, color);
}

void UiMesh::AddTriangle(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 uv0, Vec2 uv1, Vec2 uv2, Color color) {
    Color32 c = Tint(color);
    if (c.a == 0) return;
    UiBatch& batch = CurrentBatch();
    std::uint32_t a = AddVertex(p0, uv0, c), b = AddVertex(p1, uv1, c), d = AddVertex(p2, uv2, c);
    indices_.insert(indices_.end(), {a, b, d});
    batch.indexCount += 3;
}

// Skips the matrix because the corners are already in final space, but the alpha, texture and clip
// still apply.
void UiMesh::AddQuad3(const Vec3 (&p)[4], const Vec2 (&uv)[4], const Color (&c)[4]) {
    UiBatch& batch = CurrentBatch();
    std::uint32_t first = static_cast<std::uint32_t>(vertices_.size());
    for (int i = 0; i < 4; ++i) vertices_.push_back({p[i], uv[i], Tint(c[i])});
    indices_.insert(indices_.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    batch.indexCount += 6;
}

void UiMesh::Clear() {
    vertices_.clear();
    indices_.clear();
    batches_.clear();
    texture_ = nullptr;
    clip_.reset();
    alpha_ = 1;
    matrix_ = Mat4{};
}

}  // namespace engine
