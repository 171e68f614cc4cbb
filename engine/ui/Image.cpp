/*
 * Turns a picture's rectangle into quads and triangles for the interface mesh. Image::Populate
 * sets the texture, works out UVs and colour, shrinks the rectangle to the sprite's aspect if
 * asked, then hands over to a builder chosen by type. The fills take their UVs from position
 * through UvAt, so a part-filled image shows the matching part of the picture instead of squeezing
 * it.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/math/MathUtil.h"
#include "engine/ui/RectTransform.h"

namespace engine {

TR_REGISTER_COMPONENT(Image)
TR_REGISTER_COMPONENT(RawImage)

namespace {

// The texture coordinate of a local point, mapping `rect` onto `uv`.
Vec2 UvAt(const Rect& rect, const Rect& uv, Vec2 p) {
    // A rectangle without width or height maps to the low edge of the UVs instead of dividing by
    // zero.
    float u = rect.width != 0 ? (p.x - rect.x) / rect.width : 0;
    float v = rect.height != 0 ? (p.y - rect.y) / rect.height : 0;
    return {uv.x + u * uv.width, uv.y + v * uv.height};
}

// Where a ray from the centre at `degrees` leaves the rectangle.
Vec2 EdgePoint(const Rect& r, float degrees) {
    float rad = degrees * Math::Deg2Rad;
    Vec2 d{std::cos(rad), std::sin(rad)};
    float hw = r.width / 2, hh = r.height / 2;
    // Distances along the ray to the side edges and to the top or bottom edge; it leaves at the
    // nearer. In a 200 by 100 rectangle at 45 degrees they are about 141 and 71, giving (50, 50)
    // from the centre. A ray almost parallel to an edge gets a huge distance, so the other wins.
    float tx = std::abs(d.x) > 1e-6f ? hw / std::abs(d.x) : 1e30f;
    float ty = std::abs(d.y) > 1e-6f ? hh / std::abs(d.y) : 1e30f;
    float t = std::min(tx, ty);
    return r.Center() + d * t;
}

}  // namespace

void Image::SetSprite(std::shared_ptr<Sprite> s) {
    // The name is taken before s is moved from, as s may be empty after that.
    std::string n = s ? s->name : std::string();
    sprite = AssetRef<Sprite>(std::move(s), n);
}

void Image::SetFillAmount(float amount) {
    fillAmount = Math::Clamp01(amount);
}

float Image::PreferredWidth() {
    Sprite* s = sprite.Get();
    // A sprite 64 pixels wide at 200 pixels per unit asks for 32.
    return s ? s->rect.width * (100.0f / s->pixelsPerUnit) : -1;
}

float Image::PreferredHeight() {
    Sprite* s = sprite.Get();
    return s ? s->rect.height * (100.0f / s->pixelsPerUnit) : -1;
}

void Image::Populate(UiMesh& mesh) {
    RectTransform* rt = GetRectTransform();
    if (!rt) return;
    engine::Rect rect = rt->LocalRect();
    Sprite* s = sprite.Get();
    mesh.SetTexture(s && s->texture ? s->texture.get() : nullptr);
    engine::Rect uv = s ? s->UvRect() : engine::Rect{0, 0, 1, 1};
    Color c = DrawColor();
    // Cuts the side that is too long and shares the freed space by the pivot: a square sprite in a
    // 200 by 100 rectangle becomes 100 wide, moved right by 50 when pivot.x is 0.5. The height
    // checks guard the two divisions.
    if (preserveAspect && s && s->rect.height > 0 && rect.height > 0 && type != ImageType::Sliced) {
        float aspect = s->rect.width / s->rect.height;
        if (rect.width / rect.height > aspect) {
            float w = rect.height * aspect;
            rect.x += (rect.width - w) * rt->pivot.x;
            rect.width = w;
        } else {
            float h = rect.width / aspect;
            rect.y += (rect.height - h) * rt->pivot.y;
            rect.height = h;
        }
    }
    switch (type) {
        case ImageType::Sliced:
            if (s && s->HasBorder()) {
                PopulateSliced(mesh, rect, uv, c);
                return;
            }
            break;
        case ImageType::Filled:
            if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical)
                PopulateLinearFill(mesh, rect, uv, c);
            else
                PopulateRadialFill(mesh, rect, uv, c);
            return;
        default:
            break;
    }
    PopulateSimple(mesh, rect, uv, c);
}

void Image::PopulateSimple(UiMesh& mesh, const engine::Rect& rect, const engine::Rect& uv,
                           Color c) {
    mesh.AddRect(rect, uv, c);
}

void Image::PopulateSliced(UiMesh& mesh, const engine::Rect& rect, const engine::Rect& uv,
                           Color c) {
    Sprite* s = sprite.Get();
    float unit = 100.0f / s->pixelsPerUnit;
    // Borders in local units, shrunk together when the rectangle is smaller than they are.
    float left = s->border.x * unit, bottom = s->border.y * unit;
    float right = s->border.z * unit, top = s->border.w * unit;
    // Borders of 10 and 30 in a width of 20 scale by 0.5 to 5 and 15, so the sides meet without
    // overlapping and the empty middle column is skipped below.
    float sx = left + right > rect.width && left + right > 0 ? rect.width / (left + right) : 1;
    float sy = bottom + top > rect.height && bottom + top > 0 ? rect.height / (bottom + top) : 1;
    left *= sx, right *= sx, bottom *= sy, top *= sy;
    float xs[4] = {rect.x, rect.x + left, rect.x + rect.width - right, rect.x + rect.width};
    float ys[4] = {rect.y, rect.y + bottom, rect.y + rect.height - top, rect.y + rect.height};
    float tw = static_cast<float>(s->texture->Width()),
          th = static_cast<float>(s->texture->Height());
    // The UV cuts use the unscaled border in texture pixels, so a shrunk corner still shows its
    // whole artwork.
    float us[4] = {uv.x, uv.x + s->border.x / tw, uv.x + uv.width - s->border.z / tw,
                   uv.x + uv.width};
    float vs[4] = {uv.y, uv.y + s->border.y / th, uv.y + uv.height - s->border.w / th,
                   uv.y + uv.height};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            if (x == 1 && y == 1 && !fillCenter) continue;
            if (xs[x + 1] <= xs[x] || ys[y + 1] <= ys[y]) continue;
            mesh.AddRect(engine::Rect::MinMax({xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}),
                         engine::Rect::MinMax({us[x], vs[y]}, {us[x + 1], vs[y + 1]}), c);
        }
}

void Image::PopulateLinearFill(UiMesh& mesh, const engine::Rect& rect, const engine::Rect& uv,
                               Color c) {
    // fillAmount is a public, reflected field, so it can be set without the clamp in
    // SetFillAmount.
    float amount = Math::Clamp01(fillAmount);
    if (amount <= 0) return;
    engine::Rect part = rect;
    bool horizontal = fillMethod == FillMethod::Horizontal;
    if (horizontal) {
        part.width = rect.width * amount;
        // Origin 1 keeps the far edge fixed: a quarter of a 200 wide rectangle is 50 wide, starts
        // 150 in and shows the last quarter of the UVs.
        if (fillOrigin == 1) part.x = rect.x + rect.width - part.width;
    } else {
        part.height = rect.height * amount;
        if (fillOrigin == 1) part.y = rect.y + rect.height - part.height;
    }
    Vec2 lo = UvAt(rect, uv, part.Min()), hi = UvAt(rect, uv, part.Max());
    mesh.AddRect(part, engine::Rect::MinMax(lo, hi), c);
}

void Image::PopulateRadialFill(UiMesh& mesh, const engine::Rect& rect, const engine::Rect& uv,
                               Color c) {
    float amount = Math::Clamp01(fillAmount);
    if (amount <= 0) return;
    static const float originAngles[4] = {-90, 0, 90, 180};  // bottom, right, top, left
    float start = originAngles[std::clamp(fillOrigin, 0, 3)];
    // Angles grow counter-clockwise with y up, so a clockwise fill has a negative sweep.
    float sweep = 360.0f * amount * (fillClockwise ? -1.0f : 1.0f);
    // Angles along the sweep: its ends and every corner of the rectangle in between, so the
    // outline follows the rectangle's edges exactly.
    std::vector<float> angles{0.0f, sweep};
    float hw = rect.width / 2, hh = rect.height / 2;
    for (float corner :
         {std::atan2(hh, hw), std::atan2(hh, -hw), std::atan2(-hh, -hw), std::atan2(-hh, hw)}) {
        float deg = corner * Math::Rad2Deg;
        // Whole turns are tried because offsets can reach 360 either way while atan2 stays within
        // 180. Half a square, clockwise from the top, starts at 90 and sweeps -180, picking up
        // corners at -45 and -135. The strict comparisons leave out corners on the sweep's ends,
        // which would add empty triangles.
        for (int turn = -2; turn <= 2; ++turn) {
            float offset = deg + 360.0f * turn - start;
            if ((sweep > 0 && offset > 0 && offset < sweep) ||
                (sweep < 0 && offset < 0 && offset > sweep))
                angles.push_back(offset);
        }
    }
    // Neighbouring angles bound one triangle of a fan around the centre, so -180, -135, -45, 0
    // gives three.
    std::sort(angles.begin(), angles.end());
    Vec2 centre = rect.Center();
    Vec2 centreUv = UvAt(rect, uv, centre);
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        Vec2 a = EdgePoint(rect, start + angles[i]);
        Vec2 b = EdgePoint(rect, start + angles[i + 1]);
        // Counter-clockwise winding whatever the sweep direction.
        mesh.AddTriangle(centre, a, b, centreUv, UvAt(rect, uv, a), UvAt(rect, uv, b), c);
    }
}

void RawImage::Populate(UiMesh& mesh) {
    RectTransform* rt = GetRectTransform();
    if (!rt) return;
    Texture* t = texture.Get();
    mesh.SetTexture(t);
    mesh.AddRect(rt->LocalRect(), {uvRect.x, uvRect.y, uvRect.z, uvRect.w}, DrawColor());
}

}  // namespace engine
