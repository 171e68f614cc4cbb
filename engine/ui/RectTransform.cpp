#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/Entity.h"
#include "engine/ui/Canvas.h"

namespace engine {

TR_REGISTER_COMPONENT(RectTransform)

void RectTransform::OnCreate() {
    MarkLayoutChanged();
    MarkRootLayoutDirty();
}

void RectTransform::OnDestroy() {
    MarkLayoutChanged();
    MarkRootLayoutDirty();
}

void RectTransform::OnTransformParentChanged() {
    MarkLayoutChanged();
    MarkRootLayoutDirty();
}

void RectTransform::MarkRootLayoutDirty() {
    if (Canvas* root = RootCanvas()) root->MarkLayoutDirty();
}

void RectTransform::SyncTree() {
    SyncSelf();
    for (Transform* child : GetTransform().Children())
        if (auto* r = child->GetEntity().GetComponent<RectTransform>()) r->SyncTree();
}

void RectTransform::SizeChanging() {
    WriteTransform();
    for (Transform* child : GetTransform().Children())
        if (auto* r = child->GetEntity().GetComponent<RectTransform>()) r->SyncTree();
    MarkRootLayoutDirty();
}

void RectTransform::SetAnchorMin(Vec2 v) {
    if (v != anchorMin) SizeChanging();
    anchorMin = v;
    MarkLayoutChanged();
    Sync();
}
void RectTransform::SetAnchorMax(Vec2 v) {
    if (v != anchorMax) SizeChanging();
    anchorMax = v;
    MarkLayoutChanged();
    Sync();
}
void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    if (min != anchorMin || max != anchorMax) SizeChanging();
    anchorMin = min;
    anchorMax = max;
    MarkLayoutChanged();
    Sync();
}
void RectTransform::SetPivot(Vec2 v) {
    if (v != pivot) SizeChanging();
    pivot = v;
    MarkLayoutChanged();
    Sync();
}
void RectTransform::SetAnchoredPosition(Vec2 v) {
    Sync();
    anchoredPosition = v;
    WriteTransform();
}
Vec2 RectTransform::AnchoredPosition() {
    Sync();
    return anchoredPosition;
}
Vec3 RectTransform::AnchoredPosition3D() {
    Sync();
    return {anchoredPosition.x, anchoredPosition.y, GetTransform().LocalPosition().z};
}
void RectTransform::SetAnchoredPosition3D(const Vec3& v) {
    Sync();
    anchoredPosition = v.xy();
    Vec3 local = GetTransform().LocalPosition();
    GetTransform().SetLocalPosition({local.x, local.y, v.z});
    written_.z = v.z;
    WriteTransform();
}
void RectTransform::SetSizeDelta(Vec2 v) {
    if (v != sizeDelta) SizeChanging();
    sizeDelta = v;
    MarkLayoutChanged();
    Sync();
}
void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    RectTransform* parent = ParentRect();
    float parentSize = parent ? (axis == 0 ? parent->Width() : parent->Height()) : 0.0f;
    float anchorSpan = axis == 0 ? anchorMax.x - anchorMin.x : anchorMax.y - anchorMin.y;
    Vec2 delta = sizeDelta;
    (axis == 0 ? delta.x : delta.y) = size - parentSize * anchorSpan;
    SetSizeDelta(delta);
}
void RectTransform::Stretch() {
    SizeChanging();
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    anchoredPosition = {0, 0};
    MarkLayoutChanged();
    hasWritten_ = false;
    Sync();
}

// Looks at the immediate parent only: a plain Transform in between ends the chain of rectangles.
RectTransform* RectTransform::ParentRect() const {
    Transform* parent = GetTransform().Parent();
    return parent ? parent->GetEntity().GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::GetCanvas() const {
    for (const Transform* t = &GetTransform(); t; t = t->Parent())
        if (auto* c = t->GetEntity().GetComponent<Canvas>()) return c;
    return nullptr;
}

// Keeps climbing after a match, so the topmost canvas wins, where GetCanvas stops at the nearest.
Canvas* RectTransform::RootCanvas() const {
    Canvas* found = nullptr;
    for (const Transform* t = &GetTransform(); t; t = t->Parent())
        if (auto* c = t->GetEntity().GetComponent<Canvas>()) found = c;
    return found;
}

// The origin is the pivot. In a parent 200 wide, anchors 0 and 1 with a delta of -20 give a width
// of 180, and a pivot of 0.5 puts the left edge at -90.
Rect RectTransform::ComputeLocalRect() {
    Vec2 size = sizeDelta;
    if (RectTransform* parent = ParentRect()) {
        Vec2 parentSize = parent->LocalRect().Size();
        size = {parentSize.x * (anchorMax.x - anchorMin.x) + sizeDelta.x,
                parentSize.y * (anchorMax.y - anchorMin.y) + sizeDelta.y};
    }
    return {-size.x * pivot.x, -size.y * pivot.y, size.x, size.y};
}

Rect RectTransform::LocalRect() {
    if (cachedEpoch_ != epoch_) {
        cachedRect_ = ComputeLocalRect();
        cachedEpoch_ = epoch_;
    }
    return cachedRect_;
}

// The point, in the parent's local space, that the anchored position is measured from: the pivot's
// fraction of the way between the two anchors. With equal anchors it is the anchor itself.
Vec2 RectTransform::AnchorReference() {
    RectTransform* parent = ParentRect();
    if (!parent) return {};
    Rect parentRect = parent->LocalRect();
    Vec2 lo = parentRect.PointAt(anchorMin);
    Vec2 hi = parentRect.PointAt(anchorMax);
    return {lo.x + (hi.x - lo.x) * pivot.x, lo.y + (hi.y - lo.y) * pivot.y};
}

void RectTransform::WriteTransform() {
    Transform& t = GetTransform();
    Vec3 local = t.LocalPosition();
    if (!ParentRect()) {
        // With no rectangle above (a canvas placed in the world) the Transform places it at
        // first; later the anchored position moves it, unless the Transform moved last.
        if (!hasWritten_ || local.x != written_.x || local.y != written_.y) {
            anchoredPosition = local.xy();
        } else if (local.xy() != anchoredPosition) {
            local = {anchoredPosition.x, anchoredPosition.y, local.z};
            t.SetLocalPosition(local);
        }
        written_ = local;
        hasWritten_ = true;
        return;
    }
    Vec2 reference = AnchorReference();
    // Someone placed the Transform directly since we last wrote it: that placement wins.
    if (hasWritten_ && (local.x != written_.x || local.y != written_.y))
        anchoredPosition = local.xy() - reference;
    Vec3 target{reference.x + anchoredPosition.x, reference.y + anchoredPosition.y, local.z};
    // The Transform is set only when the position really differs.
    if (target != local) t.SetLocalPosition(target);
    // Must match what the Transform now holds, since the next call takes a difference in x or y
    // for a direct move.
    written_ = target;
    hasWritten_ = true;
}

// A canvas with no rectangle above it is updated before its position is written.
void RectTransform::SyncSelf() {
    if (Canvas* canvas = GetComponent<Canvas>(); canvas && !ParentRect()) canvas->UpdateRoot();
    WriteTransform();
}

// Goes up to the topmost rectangle and works back down, because each position depends on the
// parent's rectangle.
void RectTransform::Sync() {
    if (RectTransform* parent = ParentRect()) parent->Sync();
    SyncSelf();
}

// Corners run from lower left to upper left, upper right and lower right, in the rectangle's own
// axes.
std::array<Vec3, 4> RectTransform::WorldCorners() {
    Sync();
    Rect r = LocalRect();
    const Mat4& m = GetTransform().LocalToWorldMatrix();
    return {m.MultiplyPoint3x4({r.x, r.y, 0}), m.MultiplyPoint3x4({r.x, r.y + r.height, 0}),
            m.MultiplyPoint3x4({r.x + r.width, r.y + r.height, 0}),
            m.MultiplyPoint3x4({r.x + r.width, r.y, 0})};
}

// The upright box around the four corners, so for a rotated control it is larger than the control
// itself.
Rect RectTransform::ScreenRect() {
    auto corners = WorldCorners();
    Vec2 lo = corners[0].xy(), hi = corners[0].xy();
    for (const auto& c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    return Rect::MinMax(lo, hi);
}

bool RectTransform::ScreenPointToLocal(Vec2 screenPoint, Vec2& local) {
    Sync();
    const Mat4& m = GetTransform().LocalToWorldMatrix();
    // The control's plane is spanned by its local x and y axes; solve the 2D affine part.
    Vec3 ax = m.MultiplyVector({1, 0, 0});
    Vec3 ay = m.MultiplyVector({0, 1, 0});
    Vec3 origin = m.MultiplyPoint3x4({0, 0, 0});
    float det = ax.x * ay.y - ay.x * ax.y;
    // The axes have collapsed in x and y, as with a zero scale or a plane seen edge-on, so no
    // single answer exists and `local` is left untouched.
    if (std::abs(det) < 1e-12f) return false;
    float dx = screenPoint.x - origin.x;
    float dy = screenPoint.y - origin.y;
    // Cramer's rule: at scale 2 without rotation the determinant is 4, and a dx of 10 gives 10 * 2
    // / 4 = 5.
    local = {(dx * ay.y - ay.x * dy) / det, (ax.x * dy - dx * ax.y) / det};
    return true;
}

bool RectTransform::ContainsScreenPoint(Vec2 screenPoint) {
    Vec2 local;
    if (!ScreenPointToLocal(screenPoint, local)) return false;
    return LocalRect().Contains(local);
}

// Moves the Transform, then lets WriteTransform turn that move into an anchored position. The Sync
// before it matters: under a parent rectangle, a Transform not yet written would have its new
// place overwritten.
void RectTransform::SetScreenPosition(Vec2 screenPoint) {
    Sync();
    Transform& t = GetTransform();
    t.SetPosition({screenPoint.x, screenPoint.y, t.Position().z});
    WriteTransform();
}

Vec2 RectTransform::ScreenPosition() {
    Sync();
    return GetTransform().Position().xy();
}

}  // namespace engine
