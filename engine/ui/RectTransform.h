#pragma once
// The rectangle of an interface control inside its parent's rectangle: anchors (fractions of the
// parent), a pivot (fraction of itself), a size beyond the anchors and a position of the pivot
// from the anchors. It keeps the entity's Transform in step, so on a screen canvas a control's
// world position is its pivot in screen pixels. Moving the Transform directly is understood too.
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;

class RectTransform : public Component {
    TR_COMPONENT(RectTransform, Component)
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100, 100};

    static void Reflect(TypeBuilder<RectTransform>& t) {
        t.Field("anchorMin", &RectTransform::anchorMin)
            .Field("anchorMax", &RectTransform::anchorMax)
            .Field("pivot", &RectTransform::pivot)
            .Field("anchoredPosition", &RectTransform::anchoredPosition)
            .Field("sizeDelta", &RectTransform::sizeDelta);
    }

    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 v);
    void SetAnchoredPosition(Vec2 v);
    Vec2 AnchoredPosition();
    // The anchored position with the Transform's local z.
    Vec3 AnchoredPosition3D();
    void SetAnchoredPosition3D(const Vec3& v);
    void SetSizeDelta(Vec2 v);
    // Sets the size along one axis (0 = x, 1 = y) whatever the anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);
    // Fills the parent: anchors 0..1, no size delta, centred.
    void Stretch();

    // In local units relative to the pivot.
    Rect LocalRect();
    Vec2 Size() { return LocalRect().Size(); }
    float Width() { return LocalRect().width; }
    float Height() { return LocalRect().height; }

    // Corners in world space (screen pixels on a screen canvas): lower left, upper left, upper
    // right, lower right.
    std::array<Vec3, 4> WorldCorners();
    // The bounds of the world corners (screen pixels on a screen canvas).
    Rect ScreenRect();
    bool ContainsScreenPoint(Vec2 screenPoint);
    // The point in local units relative to the pivot; false when it cannot be mapped.
    bool ScreenPointToLocal(Vec2 screenPoint, Vec2& local);
    // Places the pivot at a screen point (keeps the depth).
    void SetScreenPosition(Vec2 screenPoint);
    Vec2 ScreenPosition();

    RectTransform* ParentRect() const;
    Canvas* GetCanvas() const;  // nearest canvas at or above
    Canvas* RootCanvas() const;

    // Brings anchoredPosition and the Transform into agreement for this control and its
    // ancestors (a Transform moved directly wins).
    void Sync();
    // The same for this control alone, its parent being in agreement already.
    void SyncSelf();
    // This control and everything below it, parents first.
    void SyncTree();
    void OnCreate() override;
    void OnDestroy() override;
    void OnTransformParentChanged() override;

    // Bumped by every change of any rectangle; cached sizes compare against it.
    static std::uint64_t LayoutEpoch() { return epoch_; }
    static void MarkLayoutChanged() { ++epoch_; }

    // Asks the root canvas above for a whole layout pass.
    void MarkRootLayoutDirty();

private:
    // Before a change of size: controls below that were placed by their Transform keep where
    // they were put, measured against the size they were put in.
    void SizeChanging();
    Vec2 AnchorReference();
    void WriteTransform();
    Rect ComputeLocalRect();

    Vec3 written_;
    bool hasWritten_ = false;
    Rect cachedRect_;
    std::uint64_t cachedEpoch_ = 0;
    static inline std::uint64_t epoch_ = 1;
};

}  // namespace engine
