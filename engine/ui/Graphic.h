#pragma once
// Base of every visible interface control (image, raw image, text): a colour, whether pointers
// hit it, and the geometry it adds to the interface in its rectangle's local units.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Color.h"
#include "engine/ui/UiMesh.h"

namespace engine {

class RectTransform;
class Canvas;

class Graphic : public Component {
    TR_COMPONENT(Graphic, Component)
public:
    Color color = Color::White();
    bool raycastTarget = true;

    static void Reflect(TypeBuilder<Graphic>& t) {
        t.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
    }

    // Selectables tint their target by state (normal, pressed, disabled) without changing
    // `color`.
    Color stateTint = Color::White();

    float Alpha() const { return color.a; }
    void SetAlpha(float alpha) { color.a = alpha; }
    Color DrawColor() const;

    RectTransform* GetRectTransform() const;
    Canvas* GetCanvas() const;

    // Adds this control's triangles in local units (the mesh's matrix is already set).
    virtual void Populate(UiMesh& mesh) = 0;
    // The size layout containers give this control when they size it; negative when it has no
    // opinion.
    virtual float PreferredWidth() { return -1; }
    virtual float PreferredHeight() { return -1; }

    void OnCreate() override;
};

}  // namespace engine
