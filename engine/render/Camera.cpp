/*
 * Turns a camera's transform, lens settings and rect into matrices and maps points between world,
 * viewport and pixels. PixelRect is the base: aspect, projection and pixel conversions take the
 * drawn area from it, computed afresh on each call, so a new window or target size counts at once.
 * Enabled cameras enter a shared list, from which Main and AllCameras choose those of the current
 * world.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ActiveComponents.h"
#include "engine/core/World.h"
#include "engine/math/MathUtil.h"
#include "engine/platform/Screen.h"

namespace engine {

TR_REGISTER_COMPONENT(Camera)

void Camera::OnEnable() {
    ActiveComponents<Camera>::Add(this);
}

void Camera::OnDisable() {
    ActiveComponents<Camera>::Remove(this);
}

Camera* Camera::Main() {
    World* w = World::Current();
    if (!w) return nullptr;
    return ActiveComponents<Camera>::Find(
        *w, [](Camera& c) { return c.GetEntity().tag == "MainCamera"; });
}

std::vector<Camera*> Camera::AllCameras() {
    World* w = World::Current();
    std::vector<Camera*> out;
    if (!w) return out;
    out = ActiveComponents<Camera>::All(*w);
    // Stable, so cameras of equal depth keep their order in the active list.
    std::stable_sort(out.begin(), out.end(),
                     [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return out;
}

void Camera::SetTargetTexture(std::shared_ptr<RenderTexture> target) {
    // Copied first, because the next line moves the target away.
    std::string n = target ? target->name : std::string();
    targetTexture = AssetRef<RenderTexture>(std::move(target), n);
}

Vec4 Camera::PixelRect() const {
    float w, h;
    if (RenderTexture* t = targetTexture.Get()) {
        w = static_cast<float>(t->Width());
        h = static_cast<float>(t->Height());
    } else {
        w = static_cast<float>(Screen::Width());
        h = static_cast<float>(Screen::Height());
    }
    // The edges are clamped, not the size, so a rect reaching outside is cut off: x -0.25 with
    // width 0.5 leaves 0 to 0.25, which is 320 of 1280 pixels.
    float x0 = std::clamp(rect.x, 0.0f, 1.0f), y0 = std::clamp(rect.y, 0.0f, 1.0f);
    float x1 = std::clamp(rect.x + rect.z, 0.0f, 1.0f),
          y1 = std::clamp(rect.y + rect.w, 0.0f, 1.0f);
    return {x0 * w, y0 * h, (x1 - x0) * w, (y1 - y0) * h};
}

int Camera::PixelWidth() const {
    // At least 1, even for an empty rect.
    return std::max(1, static_cast<int>(std::lround(PixelRect().z)));
}

int Camera::PixelHeight() const {
    return std::max(1, static_cast<int>(std::lround(PixelRect().w)));
}

float Camera::Aspect() const {
    Vec4 r = PixelRect();
    return r.w > 0 ? r.z / r.w : 1.0f;
}

Mat4 Camera::WorldToCameraMatrix() const {
    const Transform& t = GetTransform();
    // Built with unit scale, so the object's own scale does not affect the view.
    return Mat4::TRS(t.Position(), t.Rotation(), Vec3::One()).Inverse();
}

Mat4 Camera::ProjectionMatrix() const {
    // A near plane at zero, or a far plane not beyond the near one, would make the projection
    // degenerate.
    float n = std::max(nearClipPlane, 1e-4f);
    float f = std::max(farClipPlane, n + 1e-3f);
    if (orthographic) {
        // The size is half the height: 5 at aspect 2 spans -10 to 10 across and -5 to 5 up.
        float h = orthographicSize, w = h * Aspect();
        return Mat4::Orthographic(-w, w, -h, h, n, f);
    }
    return Mat4::Perspective(fieldOfView, Aspect(), n, f);
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
    Vec3 view = WorldToCameraMatrix().MultiplyPoint3x4(world);
    Vec4 clip = ProjectionMatrix() * Vec4(view, 1);
    // w is near zero for a point in the camera's own plane under perspective; the small substitute
    // avoids dividing by zero.
    float w = std::abs(clip.w) > 1e-8f ? clip.w : 1e-8f;
    // Maps -1..1 to 0..1, so 0.5 becomes 0.75. z is the view depth, not the clip depth, which lets
    // ViewportToWorldPoint reverse the conversion; it is negative behind the camera.
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, view.z};
}

Vec3 Camera::ViewportToScreenPoint(const Vec3& v) const {
    Vec4 r = PixelRect();
    return {r.x + v.x * r.z, r.y + v.y * r.w, v.z};
}

Vec3 Camera::ScreenToViewportPoint(const Vec3& s) const {
    Vec4 r = PixelRect();
    // An empty area yields 0 instead of a division by zero.
    return {r.z > 0 ? (s.x - r.x) / r.z : 0, r.w > 0 ? (s.y - r.y) / r.w : 0, s.z};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& v) const {
    float x = v.x * 2 - 1, y = v.y * 2 - 1;
    Vec3 view;
    if (orthographic) {
        view = {x * orthographicSize * Aspect(), y * orthographicSize, v.z};
    } else {
        float tanHalf = std::tan(fieldOfView * 0.5f * Math::Deg2Rad);
        // Half the visible height grows with depth: 60 degrees at depth 10 gives about 5.77. At
        // depth 0 every viewport point falls on the camera's position.
        view = {x * tanHalf * Aspect() * v.z, y * tanHalf * v.z, v.z};
    }
    const Transform& t = GetTransform();
    return t.Position() + t.Rotation() * view;
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& s) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(s));
}

Ray Camera::ViewportPointToRay(const Vec3& v) const {
    float n = std::max(nearClipPlane, 1e-4f);
    // The depth must be above zero, or the perspective direction below, from camera to near point,
    // would have no length.
    Vec3 nearPoint = ViewportToWorldPoint({v.x, v.y, n});
    // Orthographic rays run parallel; only their origins differ.
    if (orthographic) return Ray(nearPoint, GetTransform().Forward());
    return Ray(nearPoint, nearPoint - GetTransform().Position());
}

Ray Camera::ScreenPointToRay(const Vec3& s) const {
    return ViewportPointToRay(ScreenToViewportPoint(s));
}

}  // namespace engine
