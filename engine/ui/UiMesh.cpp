/*
 * Gathers the interface's triangles into shared vertex and index arrays, split into batches of one
 * texture and one clip. The setters only record state; the next shape added compares that state
 * with the last batch and opens a new one if it differs. Shapes are transformed and tinted as they
 * are added, so later changes of matrix or alpha leave them alone. Once everything is in, merging
 * reorders the indices to cut the number of batches, and the vertices stay where they are.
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

// A batch opens only when geometry arrives, so switching texture or clip back and forth without
// drawing costs nothing. The returned reference lasts until the next batch is pushed; callers may
// add vertices and indices while holding it.
UiBatch& UiMesh::CurrentBatch() {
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
    // The current alpha scales the colour's own: 0.5 under an alpha of 0.5 gives 0.25. Clamping
    // comes after, so an out-of-range product never reaches the conversion.
    c.a *= alpha_;
    return Color32(Color{std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f),
                         std::clamp(c.b, 0.0f, 1.0f), std::clamp(c.a, 0.0f, 1.0f)});
}

std::uint32_t UiMesh::AddVertex(Vec2 local, Vec2 uv, Color32 color) {
    Vec3 p = matrix_.MultiplyPoint3x4({local.x, local.y, 0});
    vertices_.push_back({p, uv, color});
    return static_cast<std::uint32_t>(vertices_.size() - 1);
}

void UiMesh::AddQuad(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, Vec2 uv0, Vec2 uv1, Vec2 uv2, Vec2 uv3,
                     Color color) {
    Color32 c = Tint(color);
    // Invisible shapes leave before CurrentBatch, so they neither add vertices nor split a batch.
    if (c.a == 0) return;
    UiBatch& batch = CurrentBatch();
    std::uint32_t a = AddVertex(p0, uv0, c), b = AddVertex(p1, uv1, c);
    std::uint32_t d = AddVertex(p2, uv2, c), e = AddVertex(p3, uv3, c);
    // Two triangles share the diagonal from p0 to p2: on an empty mesh the indices are 0, 1, 2 and
    // 0, 2, 3.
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

// Skips the matrix, since the corners are final, but the current alpha still applies through Tint.
void UiMesh::AddQuad3(const Vec3 (&p)[4], const Vec2 (&uv)[4], const Color (&c)[4]) {
    UiBatch& batch = CurrentBatch();
    std::uint32_t first = static_cast<std::uint32_t>(vertices_.size());
    for (int i = 0; i < 4; ++i) vertices_.push_back({p[i], uv[i], Tint(c[i])});
    indices_.insert(indices_.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    batch.indexCount += 6;
}

namespace {
// Where a run of triangles lies on the screen, a pixel wider each way: rasterising the edges
// of two touching quads must not make them count as apart.
Rect BoundsOf(const std::vector<UiVertex>& vertices, const std::vector<std::uint32_t>& indices,
              const UiBatch& batch) {
    // Inverted limits, so the first vertex sets both ends.
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (std::uint32_t i = batch.firstIndex; i < batch.firstIndex + batch.indexCount; ++i) {
        const Vec3& p = vertices[indices[i]].position;
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return Rect::MinMax(lo - Vec2{1, 1}, hi + Vec2{1, 1});
}
}  // namespace

void UiMesh::MergeBatches() {
    // With fewer than two batches there is nothing to join.
    if (!mergeBatches || batches_.size() < 2) return;
    struct Merged {
        UiBatch key;
        std::vector<size_t> runs;   // the original batches, in drawing order
        std::vector<Rect> bounds;   // where each of them lies
    };
    std::vector<Merged> merged;
    for (size_t i = 0; i < batches_.size(); ++i) {
        const UiBatch& run = batches_[i];
        if (run.indexCount == 0) continue;
        Rect bounds = BoundsOf(vertices_, indices_, run);
        // Back from the last batch: the first of the same kind takes the run, unless something
        // on its way back overlaps it (that must stay drawn under the run).
        Merged* into = nullptr;
        for (auto it = merged.rbegin(); it != merged.rend(); ++it) {
            // The kind is compared before the overlap: a run may overlap its own batch, because it
            // is appended after what is already there.
            if (it->key.texture == run.texture && it->key.clip == run.clip) {
                into = &*it;
                break;
            }
            // Each earlier run is tested by itself, not one box around them all, so a run lying in
            // a gap between them can still pass.
            bool covers = std::any_of(it->bounds.begin(), it->bounds.end(),
                                      [&](const Rect& b) { return b.Overlaps(bounds); });
            if (covers) break;
        }
        if (!into) {
            // The pointer is taken after the push, which may move the elements. The copied key
            // supplies texture and clip; its index range is recomputed below.
            merged.push_back({run, {}, {}});
            into = &merged.back();
        }
        into->runs.push_back(i);
        into->bounds.push_back(bounds);
    }
    std::vector<std::uint32_t> indices;
    indices.reserve(indices_.size());
    std::vector<UiBatch> batches;
    batches.reserve(merged.size());
    for (const Merged& m : merged) {
        UiBatch b = m.key;
        b.firstIndex = static_cast<std::uint32_t>(indices.size());
        for (size_t run : m.runs) {
            const UiBatch& r = batches_[run];
            // Indices refer to the whole vertex array, so they can be copied unchanged. The old
            // arrays are read until the loop ends and replaced only afterwards.
            indices.insert(indices.end(), indices_.begin() + r.firstIndex,
                           indices_.begin() + r.firstIndex + r.indexCount);
        }
        b.indexCount = static_cast<std::uint32_t>(indices.size()) - b.firstIndex;
        batches.push_back(b);
    }
    indices_ = std::move(indices);
    batches_ = std::move(batches);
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
