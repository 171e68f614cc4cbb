#pragma once
// What a dead character leaves behind for three seconds: a grey copy of its body wearing its hat
// and shoes, rising slowly. A local object on each client, not networked.
#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class Material;
class Transform;
}  // namespace engine

namespace game {

class PlayerClothingManager;

class PlayerGhost : public engine::Component {
    TR_COMPONENT(PlayerGhost, engine::Component)
public:
    static constexpr float kLifeSeconds = 3;
    static constexpr float kRiseSpeed = 0.99f;  // units per second
    // Renderers on objects of this name, and on their children, keep their own look (the
    // crossed-out eyes).
    static constexpr const char* kKeptRendererName = "CrashedEyes";

    engine::Ref<engine::Transform> hatPivot;
    engine::Ref<engine::Transform> leftShoesPivot;
    engine::Ref<engine::Transform> rightShoesPivot;
    engine::AssetRef<engine::Material> grayMat;
    engine::Ref<PlayerClothingManager> clothingManager;  // the dead character's

    static void Reflect(engine::TypeBuilder<PlayerGhost>& t);

    void Start() override;
    void Update() override;

private:
    void Wear(const engine::Entity* item, engine::Transform* pivot, bool mirrored);
    bool InCrashedEyes(const engine::Transform& t) const;
};

}  // namespace game
