#pragma once
// A sandbox object a player can grab: spawned from the inventory or placed in the map. It keeps
// its selection state and switches its body between free, held, released and thrown; a free or
// thrown body stops dead where it first touches something.
#include <cstdint>
#include <string>

#include "core/ISelectable.h"
#include "core/InventoryItem.h"
#include "engine/core/Assets.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/PerWorld.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Vec.h"
#include "engine/physics/PhysicsListeners.h"

namespace engine {
class NetworkView;
class Rigidbody;
class Sprite;
}  // namespace engine

namespace game {

class InventoryObject : public InventoryItem,
                        public ISelectable,
                        public engine::ICollisionListener {
    TR_COMPONENT(InventoryObject, InventoryItem)
public:
    bool _isSelected = false;
    engine::Ref<engine::NetworkView> networkView;
    bool shouldDeselectAfterCreation = false;
    bool isPhysicsObject = false;
    engine::Ref<engine::Rigidbody> rb;
    engine::AssetRef<engine::Sprite> itemIcon;  // used when the object has no shop entry
    bool isSelectable = true;
    bool raycastGroundForSpawnPoint = false;
    std::int32_t collisionsCounter = 0;

    // Every inventory object announces itself here when it is created.
    static inline engine::PerWorld<engine::Event<InventoryObject*>> CreatedEvent;

    static void Reflect(engine::TypeBuilder<InventoryObject>& t);

    void OnCreate() override;
    void OnDestroy() override;

    // ISelectable
    void Select() override;
    void Select(int senderViewId) override;
    void Deselect() override;
    void Deselect(int senderViewId) override;
    bool isSelected() const override { return _isSelected; }
    virtual void SetSelected(bool selected) { _isSelected = selected; }

    virtual engine::Sprite* icon() const;
    void Deselected() { SetSelected(false); }
    // The size of the collider's world bounds; (1, 1, 1) without a collider.
    engine::Vec3 Size() const;
    void Thow(const engine::Vec3& vel);
    // Rebuilt from a saved world: it stays where it was saved until it is thrown or touched, as
    // an object let go of does.
    virtual void KeepWhereSaved();

    void OnCollisionEnter(const engine::Collision& collision) override;

    bool IsMine() const;
    int ViewId() const;

private:
    void OnOwnershipRequested(engine::NetworkView* view, std::int32_t requester);
};

}  // namespace game
