#include "engine/ui/Layout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Entity.h"
#include "engine/math/MathUtil.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

TR_REGISTER_COMPONENT(LayoutElement)
TR_REGISTER_COMPONENT(LayoutGroup)
TR_REGISTER_COMPONENT(HorizontalOrVerticalLayoutGroup)
TR_REGISTER_COMPONENT(HorizontalLayoutGroup)
TR_REGISTER_COMPONENT(VerticalLayoutGroup)
TR_REGISTER_COMPONENT(GridLayoutGroup)
TR_REGISTER_COMPONENT(ContentSizeFitter)

namespace {

float Along(Vec2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}

LayoutGroup* ActiveGroup(const Entity& e) {
    auto* g = e.GetComponent<LayoutGroup>();
    return g && g->IsActiveAndEnabled() ? g : nullptr;
}

// A container or fitter that comes or goes changes the layout of the whole tree above it.
void MarkRootOf(const Component& c) {
    if (auto* rect = c.GetComponent<RectTransform>()) rect->MarkRootLayoutDirty();
}

ContentSizeFitter* ActiveFitter(const Entity& e) {
    auto* fit = e.GetComponent<ContentSizeFitter>();
    return fit && fit->IsActiveAndEnabled() ? fit : nullptr;
}

// Lists a parent before its children, the order Rebuild relies on in both directions. An inactive
// object, or a child without a RectTransform, leaves out its whole subtree.
void Collect(RectTransform& rect, std::vector<RectTransform*>& out) {
    if (!rect.GetEntity().ActiveInHierarchy()) return;
    out.push_back(&rect);
    for (Transform* child : rect.GetTransform().Children())
        if (auto* r = child->GetEntity().GetComponent<RectTransform>()) Collect(*r, out);
}

}  // namespace

// --- Shared.

void LayoutGroup::OnEnable() {
    MarkRootOf(*this);
}
void LayoutGroup::OnDisable() {
    MarkRootOf(*this);
}
void ContentSizeFitter::OnEnable() {
    MarkRootOf(*this);
}
void ContentSizeFitter::OnDisable() {
    MarkRootOf(*this);
}

std::vector<RectTransform*> LayoutGroup::Children() const {
    std::vector<RectTransform*> out;
    for (Transform* child : GetTransform().Children()) {
        Entity& e = child->GetEntity();
        if (!e.ActiveInHierarchy()) continue;
        auto* rect = e.GetComponent<RectTransform>();
        if (!rect) continue;
        if (auto* le = e.GetComponent<LayoutElement>(); le && le->IsEnabled() && le->ignoreLayout)
            continue;
        out.push_back(rect);
    }
    return out;
}

float LayoutGroup::AlignmentFraction(int axis) const {
    // Reads the alignment as an index into a 3 by 3 grid, row by row: 5 gives 1 across (right) and
    // 0.5 down (middle).
    int a = static_cast<int>(childAlignment);
    return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

float LayoutGroup::StartOffset(int axis, float required) {
    auto* rect = GetComponent<RectTransform>();
    float size = rect ? Along(rect->Size(), axis) : 0;
    // required leaves out the padding. In a size of 300 with padding 10 on both sides, a centred
    // 100 has a surplus of 180 and starts at 10 + 90 = 100. A negative surplus makes centred
    // content spill equally past both ends.
    float surplus = size - required - PaddingAlong(axis);
    return PaddingStart(axis) + surplus * AlignmentFraction(axis);
}

AxisSizes UiLayout::SizesOf(RectTransform& rect, int axis) {
    AxisSizes s;
    Entity& e = rect.GetEntity();
    if (LayoutGroup* g = ActiveGroup(e)) {
        // Holds the result of the group's last Calculate, so that must have run for this axis
        // first.
        s = g->computed[axis];
    } else {
        for (auto* graphic : e.GetComponents<Graphic>()) {
            if (!graphic->IsEnabled()) continue;
            float p = axis == 0 ? graphic->PreferredWidth() : graphic->PreferredHeight();
            if (p >= 0) s.preferred = std::max(s.preferred, p);
        }
    }
    if (auto* le = e.GetComponent<LayoutElement>(); le && le->IsEnabled()) {
        float min = axis == 0 ? le->minWidth : le->minHeight;
        float preferred = axis == 0 ? le->preferredWidth : le->preferredHeight;
        float flexible = axis == 0 ? le->flexibleWidth : le->flexibleHeight;
        // A negative value means not set, while zero is a real override.
        if (min >= 0) s.min = min;
        if (preferred >= 0) s.preferred = preferred;
        if (flexible >= 0) s.flexible = flexible;
    }
    s.preferred = std::max(s.preferred, s.min);
    return s;
}

void UiLayout::SetChildAlongAxis(RectTransform& child, int axis, float position, float size) {
    Vec2 anchor = child.anchorMin;
    (axis == 0 ? anchor.x : anchor.y) = axis == 0 ? 0.0f : 1.0f;
    Vec2 anchorMax = child.anchorMax;
    (axis == 0 ? anchorMax.x : anchorMax.y) = axis == 0 ? 0.0f : 1.0f;
    if (anchor != child.anchorMin || anchorMax != child.anchorMax)
        child.SetAnchors(anchor, anchorMax);
    Vec2 delta = child.sizeDelta;
    (axis == 0 ? delta.x : delta.y) = size;
    if (delta != child.sizeDelta) child.SetSizeDelta(delta);
    // Positions count from the left or the top edge, and y points up, hence the minus signs.
    // Position 10 and size 40 with a centred pivot give x = 30 or y = -30.
    Vec2 pos = child.AnchoredPosition();
    (axis == 0 ? pos.x : pos.y) =
        axis == 0 ? position + size * child.pivot.x : -position - size * (1 - child.pivot.y);
    if (pos != child.anchoredPosition) child.SetAnchoredPosition(pos);
}

void UiLayout::Rebuild(RectTransform& root, std::vector<RectTransform*>* laidOut) {
    std::vector<RectTransform*> all;
    Collect(root, all);
    std::erase_if(all, [](RectTransform* rect) {
        return !ActiveGroup(rect->GetEntity()) && !ActiveFitter(rect->GetEntity());
    });
    Rerun(all);
    if (laidOut) *laidOut = std::move(all);
}

void UiLayout::Rerun(const std::vector<RectTransform*>& all) {
    for (int axis = 0; axis < 2; ++axis) {
        // Children ask first, then their containers.
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            if (LayoutGroup* g = ActiveGroup((*it)->GetEntity()))
                g->computed[axis] = g->Calculate(axis);
        // Sizes go down from the outside in.
        for (RectTransform* rect : all) {
            Entity& e = rect->GetEntity();
            if (ContentSizeFitter* fit = ActiveFitter(e)) {
                FitMode mode = axis == 0 ? fit->horizontalFit : fit->verticalFit;
                if (mode != FitMode::Unconstrained) {
                    AxisSizes s = SizesOf(*rect, axis);
                    float size = mode == FitMode::MinSize ? s.min : s.preferred;
                    if (std::abs(Along(rect->Size(), axis) - size) > 1e-3f)
                        rect->SetSizeWithCurrentAnchors(axis, size);
                }
            }
            if (LayoutGroup* g = ActiveGroup(e)) g->Arrange(axis);
        }
    }
}

// --- Rows and columns.

namespace {
AxisSizes ChildSizes(RectTransform& child, int axis, bool control, bool expand) {
    AxisSizes s;
    if (control) {
        s = UiLayout::SizesOf(child, axis);
    } else {
        // A child whose size is not controlled offers its current size as both minimum and
        // preferred, so it never counts as shrinkable.
        float size = axis == 0 ? child.Width() : child.Height();
        s = {size, size, 0};
    }
    // Forced expansion gives a child at least one share of the spare space, but keeps a larger
    // share it asked for.
    if (expand) s.flexible = std::max(s.flexible, 1.0f);
    return s;
}
}  // namespace

AxisSizes HorizontalOrVerticalLayoutGroup::Calculate(int axis) {
    bool main = (axis == 1) == IsVertical();
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float pad = PaddingAlong(axis);
    AxisSizes total{pad, pad, 0};
    auto children = Children();
    for (RectTransform* c : children) {
        AxisSizes s = ChildSizes(*c, axis, control, expand);
        if (main) {
            total.min += s.min + spacing;
            total.preferred += s.preferred + spacing;
            total.flexible += s.flexible;
        } else {
            total.min = std::max(total.min, s.min + pad);
            total.preferred = std::max(total.preferred, s.preferred + pad);
            total.flexible = std::max(total.flexible, s.flexible);
        }
    }
    // The loop added a gap after each child, one too many. Children of 50 and 70 with spacing 10
    // and total padding 20 come to 160, then 150.
    if (main && !children.empty()) {
        total.min -= spacing;
        total.preferred -= spacing;
    }
    total.preferred = std::max(total.preferred, total.min);
    return total;
}

void HorizontalOrVerticalLayoutGroup::Arrange(int axis) {
    auto* rect = GetComponent<RectTransform>();
    if (!rect) return;
    bool main = (axis == 1) == IsVertical();
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float size = Along(rect->Size(), axis);
    float inner = size - PaddingAlong(axis);
    auto children = Children();
    if (reverseArrangement) std::reverse(children.begin(), children.end());
    if (!main) {
        for (RectTransform* c : children) {
            AxisSizes s = ChildSizes(*c, axis, control, expand);
            // Across the main axis a child fills the inner size only if it is flexible; otherwise
            // it stops at its preferred size. With 200 inside, a preferred 80 stays 80, and a
            // flexible child gets 200.
            float required = control
                                 ? Math::Clamp(inner, s.min, s.flexible > 0 ? size : s.preferred)
                                 : Along(c->Size(), axis);
            UiLayout::SetChildAlongAxis(*c, axis, StartOffset(axis, required), required);
        }
        return;
    }
    const AxisSizes& total = computed[axis];
    float position = PaddingStart(axis);
    float flexMultiplier = 0;
    // The total already includes padding, so it is taken off again for StartOffset, which adds its
    // own. Without flexible children the block is aligned as a whole; otherwise they share the
    // surplus: 150 over shares of 1 and 2 adds 50 and 100.
    float surplus = size - total.preferred;
    if (surplus > 0) {
        if (total.flexible == 0)
            position = StartOffset(axis, total.preferred - PaddingAlong(axis));
        else
            flexMultiplier = surplus / total.flexible;
    }
    // When space is short, children shrink together: 120 between a minimum of 80 and a preferred
    // 160 gives 0.5, halfway for each. Below the minimum the blend stays 0 and the children
    // overflow.
    float blend = total.min != total.preferred
                      ? Math::Clamp01((size - total.min) / (total.preferred - total.min))
                      : 0.0f;
    for (RectTransform* c : children) {
        AxisSizes s = ChildSizes(*c, axis, control, expand);
        float childSize = Math::Lerp(s.min, s.preferred, blend) + s.flexible * flexMultiplier;
        if (!control) childSize = Along(c->Size(), axis);
        UiLayout::SetChildAlongAxis(*c, axis, position, childSize);
        position += childSize + spacing;
    }
}

// --- Grid.

int GridLayoutGroup::Columns() {
    int n = static_cast<int>(Children().size());
    if (constraint == GridConstraint::FixedColumnCount) return std::max(1, constraintCount);
    // Division rounded up: 10 children in 4 rows need (10 + 3) / 4 = 3 columns.
    if (constraint == GridConstraint::FixedRowCount)
        return std::max(1, (n + std::max(1, constraintCount) - 1) / std::max(1, constraintCount));
    auto* rect = GetComponent<RectTransform>();
    float width = rect ? rect->Width() - PaddingAlong(0) : 0;
    // The last column needs no gap after it, so one gap is added to the width: 320 with cells of
    // 100 and gaps of 10 gives 330 / 110 = 3. The small extra keeps an exact fit from rounding
    // down to 2.
    int fits = static_cast<int>(std::floor((width + spacing.x + 1e-3f) / (cellSize.x + spacing.x)));
    return std::max(1, fits);
}

AxisSizes GridLayoutGroup::Calculate(int axis) {
    int n = static_cast<int>(Children().size());
    float pad = PaddingAlong(axis);
    if (axis == 0) {
        // The final width is not known yet, so a flexible grid asks for a roughly square shape: 10
        // children prefer 4 columns, with one column as the minimum.
        int columns =
            constraint == GridConstraint::Flexible
                ? std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n)))))
                : Columns();
        float preferred = pad + columns * cellSize.x + (columns - 1) * spacing.x;
        float min = constraint == GridConstraint::Flexible ? pad + cellSize.x : preferred;
        return {min, std::max(min, preferred), 0};
    }
    // Rebuild has set the width by now, so a flexible grid counts the columns that really fit.
    int columns = Columns();
    int rows = std::max(1, (n + columns - 1) / columns);
    float height = pad + rows * cellSize.y + (rows - 1) * spacing.y;
    return {height, height, 0};
}

void GridLayoutGroup::Arrange(int axis) {
    auto children = Children();
    int columns = Columns();
    int rows = std::max(1, (static_cast<int>(children.size()) + columns - 1) / columns);
    // A single row that is not full is aligned by the cells it has: 2 children in 4 columns are
    // centred as 2.
    int used = axis == 0 ? std::min(columns, static_cast<int>(children.size())) : rows;
    float cell = axis == 0 ? cellSize.x : cellSize.y;
    float gap = axis == 0 ? spacing.x : spacing.y;
    float start = StartOffset(axis, used * cell + (used - 1) * gap);
    for (size_t i = 0; i < children.size(); ++i) {
        // Cells fill row by row: with 4 columns, child 5 (counting from 0) lands in column 1, row
        // 1.
        int index = axis == 0 ? static_cast<int>(i) % columns : static_cast<int>(i) / columns;
        UiLayout::SetChildAlongAxis(*children[i], axis, start + index * (cell + gap), cell);
    }
}

}  // namespace engine
