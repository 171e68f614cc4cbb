#pragma once
// The line from a character's gun to the object it holds. Its two ends also give the direction
// a held object is thrown in.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Vec.h"

namespace engine {
class LineRenderer;
class Transform;
}  // namespace engine

namespace game {

class CharacterMotor;

class InventoryConnectionLine : public engine::Component {
    TR_COMPONENT(InventoryConnectionLine, engine::Component)
public:
    engine::Ref<engine::LineRenderer> lineRenderer;
    engine::Ref<engine::Transform> startPos;
    engine::Ref<engine::Transform> endPos;
    engine::Ref<CharacterMotor> myPlayer;

    static void Reflect(engine::TypeBuilder<InventoryConnectionLine>& t);

    void Start() override;
    void LateUpdate() override;

    void Show(bool show);
    void SetEndPos(engine::Transform* end);
    // From the gun (the character when it has none) to the held object's grab point.
    engine::Vec3 StartPoint() const;
    engine::Vec3 EndPoint() const;
};

}  // namespace game
