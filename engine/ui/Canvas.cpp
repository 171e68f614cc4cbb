/*
 * Fits a root screen canvas to the screen: UpdateRoot sets its rectangle in canvas units and its
 * transform to scale them back to pixels. The factor comes from ScaleFactor, which nested canvases
 * take from their root. Enabling marks the layout dirty, and LayoutDone clears that.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/ActiveComponents.h"
#include "engine/core/Entity.h"
#include "engine/math/MathUtil.h"
#include "engine/platform/Screen.h"
#include "engine/ui/RectTransform.h"

namespace engine {

TR_REGISTER_COMPONENT(Canvas)

void Canvas::OnCreate() {
    if (!GetComponent<RectTransform>()) GetEntity().AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    ActiveComponents<Canvas>::Add(this);
    layoutDirty_ = true;
}

void Canvas::LayoutDone(std::vector<Ref<RectTransform>> laidOut) {
    laidOut_ = std::move(laidOut);
    layoutDirty_ = false;
}

void Canvas::OnDisable() {
    ActiveComponents<Canvas>::Remove(this);
}

float Canvas::ScaleFactor() const {
    if (!IsRootCanvas()) {
        Canvas* root =
            GetComponent<RectTransform>() ? GetComponent<RectTransform>()->RootCanvas() : nullptr;
        if (root && root != this) return root->ScaleFactor();
    }
    // A zero or negative factor becomes 1, because UpdateRoot divides by the result.
    if (scaleMode == CanvasScaleMode::ConstantPixelSize || !IsScreenSpace())
        return scaleFactor > 0 ? scaleFactor : 1.0f;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
    float logWidth = std::log2(static_cast<float>(Screen::Width()) / referenceResolution.x);
    float logHeight = std::log2(static_cast<float>(Screen::Height()) / referenceResolution.y);
    float match = Math::Clamp01(matchWidthOrHeight);
    // Blending logarithms lets opposite ratios cancel: 1600x300 against 800x600 gives 1 and -1, so
    // a match of 0.5 yields 2^0 = 1.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

bool Canvas::IsRootCanvas() const {
    // Starts at the parent, so this canvas does not count itself.
    for (Transform* t = GetTransform().Parent(); t; t = t->Parent())
        if (t->GetEntity().GetComponent<Canvas>()) return false;
    return true;
}

void Canvas::UpdateRoot() {
    if (!IsScreenSpace() || !IsRootCanvas()) return;
    auto* rect = GetComponent<RectTransform>();
    if (!rect) return;
    float scale = ScaleFactor();
    float width = static_cast<float>(Screen::Width());
    float height = static_cast<float>(Screen::Height());
    Vec2 size{width / scale, height / scale};
    if (rect->anchorMin != Vec2{} || rect->anchorMax != Vec2{}) rect->SetAnchors({}, {});
    if (rect->pivot != Vec2{0.5f, 0.5f}) rect->SetPivot({0.5f, 0.5f});
    if (rect->sizeDelta != size) rect->SetSizeDelta(size);
    Transform& t = GetTransform();
    Vec3 centre{width / 2, height / 2, 0};
    // The pivot is the middle, so the position is the screen's centre in pixels.
    if (t.Position() != centre) t.SetPosition(centre);
    Vec3 parentScale = t.Parent() ? t.Parent()->LossyScale() : Vec3::One();
    // Cancels the parent's scale: a scale of 2 under a parent of 4 needs a local 0.5.
    Vec3 local{scale / parentScale.x, scale / parentScale.y, 1 / parentScale.z};
    if (t.LocalScale() != local) t.SetLocalScale(local);
    if (t.Rotation() != Quat::Identity()) t.SetRotation(Quat::Identity());
}

}  // namespace engine
