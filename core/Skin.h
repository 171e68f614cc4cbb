#pragma once
// A character skin: the body texture, which accessories show with it and how its body is built.
// Its template also carries the skin's ShopItem.
#include "core/CatalogueEnums.h"
#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/TemplateRef.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class Texture;
}

namespace game {

class Skin : public engine::Component {
    TR_COMPONENT(Skin, engine::Component)
public:
    using MeshType = SkinMeshType;

    engine::AssetRef<engine::Texture> texture;  // applied to the body material
    bool canWearEyes = false;
    bool canWearSmile = false;
    bool canWearHat = false;
    MeshType meshType = MeshType::Ball;
    engine::TemplateRef MeshSkin;  // the body copied for Ball skins

    static void Reflect(engine::TypeBuilder<Skin>& t) {
        t.Field("texture", &Skin::texture)
            .Field("canWearEyes", &Skin::canWearEyes)
            .Field("canWearSmile", &Skin::canWearSmile)
            .Field("canWearHat", &Skin::canWearHat)
            .Field("meshType", &Skin::meshType)
            .Field("MeshSkin", &Skin::MeshSkin);
    }
};

}  // namespace game
