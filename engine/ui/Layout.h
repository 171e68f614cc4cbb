#pragma once
// Automatic layout: containers that arrange their children in a row, a column or a grid, a
// fitter that sizes a rectangle to its content (a scroll view's list), and per-child size
// preferences. Layout runs once per frame before pointers are handled and before drawing.
#include "engine/core/Component.h"
#include "engine/core/Enums.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/TextLayout.h"

namespace engine {

class RectTransform;

struct RectOffset {
    TR_RECORD(RectOffset)
    int left = 0, right = 0, top = 0, bottom = 0;
    static void Reflect(RecordBuilder<RectOffset>& r) {
        r.Field("left", &RectOffset::left)
            .Field("right", &RectOffset::right)
            .Field("top", &RectOffset::top)
            .Field("bottom", &RectOffset::bottom);
    }
};

// Overrides a child's sizes in its container (negative: not set).
class LayoutElement : public Component {
    TR_COMPONENT(LayoutElement, Component)
public:
    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;
    static void Reflect(TypeBuilder<LayoutElement>& t) {
        t.Field("ignoreLayout", &LayoutElement::ignoreLayout)
            .Field("minWidth", &LayoutElement::minWidth)
            .Field("minHeight", &LayoutElement::minHeight)
            .Field("preferredWidth", &LayoutElement::preferredWidth)
            .Field("preferredHeight", &LayoutElement::preferredHeight)
            .Field("flexibleWidth", &LayoutElement::flexibleWidth)
            .Field("flexibleHeight", &LayoutElement::flexibleHeight);
    }
};

struct AxisSizes {
    float min = 0, preferred = 0, flexible = 0;
};

class LayoutGroup : public Component {
    TR_COMPONENT(LayoutGroup, Component)
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    static void Reflect(TypeBuilder<LayoutGroup>& t) {
        t.Field("padding", &LayoutGroup::padding)
            .Field("childAlignment", &LayoutGroup::childAlignment);
    }
    void OnEnable() override;
    void OnDisable() override;
    // The sizes this container asks for along an axis (0 = x, 1 = y), from its children.
    virtual AxisSizes Calculate(int axis) = 0;
    // Places and sizes the children along an axis inside this container's rectangle.
    virtual void Arrange(int axis) = 0;
    // Active children that take part (not ignoring layout), in order.
    std::vector<RectTransform*> Children() const;
    // What Calculate gave in this frame's layout pass, read while arranging.
    AxisSizes computed[2];

protected:
    float PaddingAlong(int axis) const {
        return axis == 0 ? static_cast<float>(padding.left + padding.right)
                         : static_cast<float>(padding.top + padding.bottom);
    }
    float PaddingStart(int axis) const {
        return static_cast<float>(axis == 0 ? padding.left : padding.top);
    }
    // 0, 0.5 or 1: where spare room goes along an axis (from the left, or from the top).
    float AlignmentFraction(int axis) const;
    float StartOffset(int axis, float requiredWithoutPadding);
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
    TR_COMPONENT(HorizontalOrVerticalLayoutGroup, LayoutGroup)
public:
    float spacing = 0;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool reverseArrangement = false;
    static void Reflect(TypeBuilder<HorizontalOrVerticalLayoutGroup>& t) {
        t.Field("spacing", &HorizontalOrVerticalLayoutGroup::spacing)
            .Field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth)
            .Field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight)
            .Field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth)
            .Field("childForceExpandHeight",
                   &HorizontalOrVerticalLayoutGroup::childForceExpandHeight)
            .Field("reverseArrangement", &HorizontalOrVerticalLayoutGroup::reverseArrangement);
    }
    AxisSizes Calculate(int axis) override;
    void Arrange(int axis) override;

protected:
    virtual bool IsVertical() const = 0;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
    TR_COMPONENT(HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup)

protected:
    bool IsVertical() const override { return false; }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
    TR_COMPONENT(VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup)

protected:
    bool IsVertical() const override { return true; }
};

TR_ENUM(GridConstraint, int, Flexible = 0, FixedColumnCount, FixedRowCount)

// Cells of one size, filled row by row from the upper left.
class GridLayoutGroup : public LayoutGroup {
    TR_COMPONENT(GridLayoutGroup, LayoutGroup)
public:
    Vec2 cellSize{100, 100};
    Vec2 spacing;
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;
    static void Reflect(TypeBuilder<GridLayoutGroup>& t) {
        t.Field("cellSize", &GridLayoutGroup::cellSize)
            .Field("spacing", &GridLayoutGroup::spacing)
            .Field("constraint", &GridLayoutGroup::constraint)
            .Field("constraintCount", &GridLayoutGroup::constraintCount);
    }
    AxisSizes Calculate(int axis) override;
    void Arrange(int axis) override;
    int Columns();
};

TR_ENUM(FitMode, int, Unconstrained = 0, MinSize, PreferredSize)

class ContentSizeFitter : public Component {
    TR_COMPONENT(ContentSizeFitter, Component)
public:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
    static void Reflect(TypeBuilder<ContentSizeFitter>& t) {
        t.Field("horizontalFit", &ContentSizeFitter::horizontalFit)
            .Field("verticalFit", &ContentSizeFitter::verticalFit);
    }
    void OnEnable() override;
    void OnDisable() override;
};

class UiLayout {
public:
    // Lays out every container and fitter under `root`, width first, then height; `laidOut`
    // gets the shown controls that carry one, in tree order.
    static void Rebuild(RectTransform& root, std::vector<RectTransform*>* laidOut = nullptr);
    // The same for those controls alone (tree order), the rest of the tree being unchanged.
    static void Rerun(const std::vector<RectTransform*>& laidOut);
    // What a rectangle asks for along an axis (its container, its graphic, its LayoutElement).
    static AxisSizes SizesOf(RectTransform& rect, int axis);
    // Sets a child's position and size along an axis, measured from its parent's upper-left
    // corner inwards.
    static void SetChildAlongAxis(RectTransform& child, int axis, float position, float size);
};

}  // namespace engine
