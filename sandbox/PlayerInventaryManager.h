#pragma once
// The sandbox hands of one character, on every client: asks the master client to spawn
// inventory objects, keeps the scene under its limits, and holds, moves, turns, throws, lets go
// of and removes objects, keeping every client in step with remote calls.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"

namespace engine {
class Entity;
class NetworkView;
class Transform;
}  // namespace engine

namespace game {

class CharacterMotor;
class IMatchCharacter;
class InventoryConnectionLine;
class InventoryInputController;
class InventoryObject;

class PlayerInventaryManager : public engine::Component {
    TR_COMPONENT(PlayerInventaryManager, engine::Component)
public:
    static constexpr float kHoldingDistance = 2.95f;
    static constexpr float kDistanceSpeed = 1.5f;
    static constexpr float kTurnDegreesPerPixel = -0.205f;
    static constexpr float kThrowSpeed = 80.0f;
    static constexpr float kMinThrowStrength = 0.12f;
    static constexpr float kSpawnRayLength = 250.0f;
    static constexpr float kGrabRayLength = 20.0f;
    static constexpr const char* kNoneCreating = "-1";

    engine::Ref<engine::Transform> bodyContainer;
    engine::Ref<InventoryObject> currentItemObject;
    engine::Ref<InventoryInputController> inventoryInputController;
    engine::Ref<engine::Transform> itemPivotContainer;
    engine::Ref<InventoryObject> sceneItem;
    engine::LayerMask layerMaskForTarget = engine::LayerMask::Everything();
    engine::Ref<InventoryConnectionLine> connectionLine;
    std::string myCurrentCreatingObjPrfName = kNoneCreating;
    engine::Ref<engine::Entity> tempPoint;

    static void Reflect(engine::TypeBuilder<PlayerInventaryManager>& t);

    // The local player's manager; none before the local character exists.
    static PlayerInventaryManager* Local();

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // Local operations of the inventory and the holding controls.
    void CreateItem(const InventoryObject& item);
    bool SelectItemInFront();
    void DeselectCurrentItem();
    void RemoveSelectedItem();
    void UpdateDistance(int sign);
    void SetRotationDelta(float dx, float dy);
    void ThrowItem(float strengthK);
    void UpdatePivotContainerPos();

    // Remote calls.
    void CreateSceneObj(std::string prefabName, engine::Vec3 position, engine::Quat rotation);
    void RemoveObject(std::int32_t viewId);
    void ItemSelectedRPC(std::int32_t itemViewId, std::int32_t selectorViewId, engine::Vec3 point);
    void DecelectItemRPC(std::int32_t selectorViewId);
    void UpdStateOnNew(std::int32_t itemViewId, engine::Vec3 point);

    void OnSomeItemCreated(InventoryObject* item);

    bool IsLocal() const;
    int ViewId() const;

    engine::NetworkView* View() const;

private:
    CharacterMotor* Character() const;
    // Frees a place for the new object, or says there is none.
    bool MakeRoomFor(const InventoryObject& item);
    void Selection(std::int32_t itemViewId, std::int32_t selectorViewId, const engine::Vec3& point);
    void Release(std::int32_t selectorViewId);
    void ShowHoldingControls(bool holding);
    void OnNewPlayerJoined(IMatchCharacter* newcomer);
    engine::Transform* Pivot() const { return itemPivotContainer.Get(); }
};

}  // namespace game
