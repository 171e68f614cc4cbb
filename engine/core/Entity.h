/*
 * Declares the entity and defines the component searches for it and for Component. The transform
 * is a direct member while other components sit in an owning list, so lookups treat Transform as a
 * special case. Searches go down through the transform's children or up through its parents, and
 * by default they pass over entities that are inactive in the hierarchy. The Component templates
 * are defined here because they need the complete Entity type, which Component.h only
 * forward-declares; code that calls them must include this header.
 */
#pragma once
// A named object in a world: a transform, a tag, a layer, an active flag and components.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class World;

class Entity : public Object {
public:
    std::string name;
    std::string tag = "Untagged";

    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }
    World& GetWorld() const { return *world_; }
    std::uint64_t Sequence() const { return sequence_; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    int Layer() const { return layer_; }
    void SetLayer(int layer);
    // Sets the layer of this entity and all of its descendants.
    void SetLayerRecursively(int layer);
    bool CompareTag(std::string_view t) const { return tag == t; }

    // Survives scene loads (only for entities at the root).
    void KeepAcrossScenes();
    bool IsKeptAcrossScenes() const { return keepAcrossScenes_; }
    // A template's prototype: never updated, never found by searches.
    bool IsPrototype() const { return prototype_; }

    template <class T>
    T* AddComponent() {
        // The cast is valid because the object handed over was just made as a T and the same
        // pointer comes back.
        return static_cast<T*>(AddComponent(std::make_unique<T>()));
    }
    Component* AddComponent(std::string_view typeName);
    Component* AddComponent(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const {
        // The transform is not in components_, so the loop below would not find it. The const_cast
        // lets a const entity hand out a mutable transform, as it already does with its
        // components.
        if constexpr (std::is_same_v<T, Transform>) return const_cast<Transform*>(&transform_);
        // The dynamic_cast also matches base classes and interfaces of a component. With several
        // matches, the one added first wins.
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        if constexpr (std::is_same_v<T, Transform>) {
            out.push_back(const_cast<Transform*>(&transform_));
        } else {
            for (auto& c : components_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
        return out;
    }
    // Depth first through this entity and its descendants.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    // Results come parent before child, and within one entity in the order its components were
    // added.
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // This entity first, then its parents.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    Component* GetComponent(const TypeInfo& type) const;

    // For loaders: change state without running callbacks (the tree is not live yet).
    Component* AttachComponent(std::unique_ptr<Component> component);
    void SetActiveFlag(bool active) { activeSelf_ = active; }
    void SetPrototypeFlag(bool prototype) {
        prototype_ = prototype;
        // A prototype counts as inactive, so searches that skip inactive entities return nothing
        // from it. Clearing the prototype flag does not turn this one back on.
        if (prototype) activeInHierarchy_ = false;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

private:
    friend class World;
    friend class Transform;
    // Private, so entities are made by the world, which is a friend and can also set the sequence
    // number.
    explicit Entity(World& world);
    void UpdateActiveInHierarchy(bool parentActive);

    World* world_;
    Transform transform_;
    // Owns the components. Growth of the vector moves the pointers and not the objects, so a raw
    // pointer given out stays valid until its component is destroyed.
    std::vector<std::unique_ptr<Component>> components_;
    std::uint64_t sequence_ = 0;
    int layer_ = 0;
    // The entity's own switch, kept even while an inactive ancestor overrules it.
    bool activeSelf_ = true;
    // Cached result of the own switch and the parent's effective state. UpdateActiveInHierarchy
    // refreshes it; SetActiveFlag leaves it as it was.
    bool activeInHierarchy_ = true;
    bool keepAcrossScenes_ = false;
    bool prototype_ = false;
    bool everActive_ = false;
};

template <class T>
T* Entity::GetComponentInChildren(bool includeInactive) const {
    // An inactive entity ends the search for its whole subtree, as its descendants cannot be
    // active in the hierarchy either.
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_.Children())
        if (T* t = child->GetEntity().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> Entity::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_) return out;
    for (auto* t : GetComponents<T>()) out.push_back(t);
    for (Transform* child : transform_.Children())
        for (auto* t : child->GetEntity().GetComponentsInChildren<T>(includeInactive))
            out.push_back(t);
    return out;
}

template <class T>
T* Entity::GetComponentInParent(bool includeInactive) const {
    for (const Transform* t = &transform_; t; t = t->Parent()) {
        const Entity& e = t->GetEntity();
        // Skips this level but keeps climbing: from a switched-off child under an active parent,
        // the parent's component is still found.
        if (!includeInactive && !e.ActiveInHierarchy()) continue;
        if (T* found = e.GetComponent<T>()) return found;
    }
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return entity_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return entity_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return entity_->GetComponentInParent<T>(includeInactive);
}

namespace detail {
// Looks the component up on the given entity. With no entity, or none of that type on it, the
// reference is reset to null.
template <class T>
void ResolveRef(Entity* entity, Ref<T>& ref) {
    ref.Reset(entity ? entity->GetComponent<T>() : nullptr);
}
}  // namespace detail

}  // namespace engine
