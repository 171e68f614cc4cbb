/*
 * Carries changes of an entity's active state and component list to the world, which runs the
 * callbacks. SetActive changes the entity's own flag, and UpdateActiveInHierarchy works out the
 * effective state and passes it down the tree. Components come in through AddComponent, which
 * registers them and wakes them on an active entity, or through AttachComponent, which does
 * neither. Prototypes keep their flags and components but get no activation callbacks.
 */
#include "engine/core/Entity.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace engine {

Entity::Entity(World& world) : world_(&world) {
    transform_.entity_ = this;
}

void Entity::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    Transform* parent = transform_.Parent();
    World::Scope scope(*world_);
    // A root has no parent to hold it back, so it counts as being under an active one.
    UpdateActiveInHierarchy(parent ? parent->GetEntity().ActiveInHierarchy() : true);
}

void Entity::UpdateActiveInHierarchy(bool parentActive) {
    bool now = parentActive && activeSelf_;
    // An unchanged result ends the descent. If a parent is switched on above a child whose own
    // flag is off, the child stays inactive and its descendants need no visit.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    if (prototype_) return;
    if (now) {
        // Bring up this entity, then its children, so parents are ready before children.
        std::vector<Entity*> self{this};
        world_->RunCreationCallbacks(self);
        // Walks a copy, because callbacks may attach or detach children and so change the list
        // during the loop.
        for (Transform* child : std::vector<Transform*>(transform_.Children()))
            child->GetEntity().UpdateActiveInHierarchy(true);
    } else {
        for (auto& c : components_) world_->OnDeactivated(c.get());
        for (Transform* child : std::vector<Transform*>(transform_.Children()))
            child->GetEntity().UpdateActiveInHierarchy(false);
    }
}

void Entity::SetLayer(int layer) {
    if (layer == layer_) return;
    layer_ = layer;
    for (auto& c : components_) c->OnLayerChanged();
}

void Entity::SetLayerRecursively(int layer) {
    SetLayer(layer);
    for (Transform* child : transform_.Children()) child->GetEntity().SetLayerRecursively(layer);
}

void Entity::KeepAcrossScenes() {
    if (transform_.Parent()) {
        Log::Warning(Format("'{0}' is not at the root and cannot be kept across scenes", name));
        return;
    }
    keepAcrossScenes_ = true;
}

Component* Entity::AddComponent(std::string_view typeName) {
    const TypeInfo* type = TypeRegistry::Find(typeName);
    // A registered type without a factory is refused like an unknown name.
    if (!type || !type->create) {
        Log::Error(Format("Unknown component type '{0}'", typeName));
        return nullptr;
    }
    return AddComponent(type->create());
}

Component* Entity::AddComponent(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->entity_ = this;
    // The number is taken before the component is registered or woken, because ordered lists such
    // as ActiveComponents sort by it as soon as OnEnable runs.
    c->sequence_ = world_->NextSequence();
    components_.push_back(std::move(component));
    if (prototype_) return c;
    World::Scope scope(*world_);
    world_->RegisterComponent(c);
    if (activeInHierarchy_) {
        std::vector<Entity*> self{this};
        world_->RunCreationCallbacks(self);
    }
    return c;
}

Component* Entity::AttachComponent(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->entity_ = this;
    c->sequence_ = world_->NextSequence();
    components_.push_back(std::move(component));
    return c;
}

Component* Entity::GetComponent(const TypeInfo& type) const {
    for (auto& c : components_)
        if (c->GetType().IsA(type)) return c.get();
    return nullptr;
}

}  // namespace engine
