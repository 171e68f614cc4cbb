#pragma once
// A behaviour attached to an entity. The world calls its lifecycle callbacks in this order:
// OnCreate (once, when its entity is first active), OnEnable, Start (just before its first
// frame), then every frame Update, every fixed step FixedUpdate, LateUpdate; OnDisable when
// it or its entity stops being active; OnDestroy when it is destroyed.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeInfo.h"

// Inside a component class: its run-time type.
#define TR_COMPONENT(Type, BaseType)                     \
public:                                                  \
    using Base = BaseType;                               \
    static const ::engine::TypeInfo& StaticType();       \
    const ::engine::TypeInfo& GetType() const override { \
        return StaticType();                             \
    }                                                    \
                                                         \
private:

namespace engine {

class Entity;
class Transform;
class World;

class Component : public Object {
public:
    using Base = Component;
    static const TypeInfo& StaticType();
    virtual const TypeInfo& GetType() const { return StaticType(); }

    Component() = default;
    ~Component() override = default;

    Entity& GetEntity() const { return *entity_; }
    Transform& GetTransform() const;
    World& GetWorld() const;

    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    bool HasStarted() const { return started_; }
    std::uint64_t Sequence() const { return sequence_; }
    // For loaders: set the flag without callbacks (the component is not live yet).
    void SetEnabledFlag(bool enabled) { enabled_ = enabled; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    // Routines stop when the entity is deactivated or destroyed, not when only this component
    // is disabled.
    RoutineHandle StartRoutine(Routine routine, std::string_view name = {});
    void StopRoutine(const RoutineHandle& handle);
    void StopRoutine(std::string_view name);
    void StopAllRoutines();

    // Timed calls of a method registered by name (see TypeBuilder::Method).
    void Invoke(std::string_view method, float delay);
    void InvokeRepeating(std::string_view method, float delay, float period);
    void CancelInvoke(std::string_view method);
    void CancelInvoke();
    bool IsInvoking(std::string_view method) const;

    // Calls a method registered by name with typed arguments; false (and a reason) on mismatch.
    bool CallMethod(std::string_view method, std::span<const Value> args,
                    std::string* error = nullptr);

    // Lifecycle.
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnTransformParentChanged() {}
    virtual void OnLayerChanged() {}

private:
    friend class Entity;
    friend class World;
    Entity* entity_ = nullptr;
    std::uint64_t sequence_ = 0;  // creation order within the world
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool startQueued_ = false;
};

}  // namespace engine
