#pragma once
// A picture in a rectangle: a sprite (or plain colour), drawn whole, sliced around the sprite's
// border, or filled part way (horizontally, vertically or radially) by `fillAmount`.
#include <memory>

#include "engine/core/Assets.h"
#include "engine/core/Enums.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

TR_ENUM(ImageType, int, Simple = 0, Sliced, Tiled, Filled)
TR_ENUM(FillMethod, int, Horizontal = 0, Vertical, Radial90, Radial180, Radial360)

class Image : public Graphic {
    TR_COMPONENT(Image, Graphic)
public:
    AssetRef<Sprite> sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right,
    // 2 top, 3 left.
    int fillOrigin = 0;
    float fillAmount = 1;
    bool fillClockwise = true;
    bool fillCenter = true;
    bool preserveAspect = false;

    static void Reflect(TypeBuilder<Image>& t) {
        t.Field("sprite", &Image::sprite)
            .Field("imageType", &Image::type)  // "type" names the component in content
            .Field("fillMethod", &Image::fillMethod)
            .Field("fillOrigin", &Image::fillOrigin)
            .Field("fillAmount", &Image::fillAmount)
            .Field("fillClockwise", &Image::fillClockwise)
            .Field("fillCenter", &Image::fillCenter)
            .Field("preserveAspect", &Image::preserveAspect);
    }

    void SetSprite(std::shared_ptr<Sprite> s);
    void SetSprite(const std::string& name) { sprite = AssetRef<Sprite>(name); }
    void SetFillAmount(float amount);

    void Populate(UiMesh& mesh) override;
    float PreferredWidth() override;
    float PreferredHeight() override;

private:
    void PopulateSimple(UiMesh& mesh, const Rect& rect, const Rect& uv, Color c);
    void PopulateSliced(UiMesh& mesh, const Rect& rect, const Rect& uv, Color c);
    void PopulateLinearFill(UiMesh& mesh, const Rect& rect, const Rect& uv, Color c);
    void PopulateRadialFill(UiMesh& mesh, const Rect& rect, const Rect& uv, Color c);
};

// A texture in a rectangle (a camera's render target, a downloaded picture).
class RawImage : public Graphic {
    TR_COMPONENT(RawImage, Graphic)
public:
    AssetRef<Texture> texture;
    Vec4 uvRect{0, 0, 1, 1};  // x, y, width, height

    static void Reflect(TypeBuilder<RawImage>& t) {
        t.Field("texture", &RawImage::texture).Field("uvRect", &RawImage::uvRect);
    }
    void SetTexture(std::shared_ptr<Texture> t) { texture = AssetRef<Texture>(std::move(t)); }
    void Populate(UiMesh& mesh) override;
};

}  // namespace engine
