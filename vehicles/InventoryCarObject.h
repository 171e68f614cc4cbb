#pragma once
// The sandbox side of a spawnable vehicle (a motorbike has its own kind): it counts as held
// while somebody drives it (so nobody grabs it and the vehicle limit never takes it), its
// driving is off while it is in somebody's hands, and it does not freeze on contact.
#include "core/InventoryObject.h"
#include "engine/core/Object.h"

namespace game {

class Vehicle;

class InventoryCarObject : public InventoryObject {
    TR_COMPONENT(InventoryCarObject, InventoryObject)
public:
    engine::Ref<Vehicle> myCar;

    InventoryCarObject() { isSelectable = true; }
    static void Reflect(engine::TypeBuilder<InventoryCarObject>&) {}

    void Start() override;
    Vehicle* MyCar();

    bool isSelected() const override;
    bool HasPlayerInside() const override;
    void Select() override;
    void Select(int senderViewId) override;
    void Deselect() override;
    void Deselect(int senderViewId) override;
    void OnCollisionEnter(const engine::Collision&) override {}
    void KeepWhereSaved() override;
};

class InventoryMotoObject : public InventoryCarObject {
    TR_COMPONENT(InventoryMotoObject, InventoryCarObject)
public:
    InventoryMotoObject() { isSelectable = true; }
    static void Reflect(engine::TypeBuilder<InventoryMotoObject>&) {}
};

}  // namespace game
