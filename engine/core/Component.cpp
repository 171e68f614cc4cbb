/*
 * Connects a component to its entity and to the services of its world. SetEnabled weighs the
 * component's own flag against the entity's state to decide whether a callback is due. Routines
 * and timed calls live in the world's routine list, so those methods check their input and
 * forward. The world is reached through the entity, so a component must be attached before most of
 * these calls.
 */
#include "engine/core/Component.h"

#include "engine/core/Entity.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace engine {

const TypeInfo& Component::StaticType() {
    static const TypeInfo& info = TypeRegistry::Define<Component>("Component");
    return info;
}

Transform& Component::GetTransform() const {
    return entity_->GetTransform();
}
World& Component::GetWorld() const {
    return entity_->GetWorld();
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && entity_ && entity_->ActiveInHierarchy() && created_;
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // From here on only the flag has changed. That is enough for a component that is not live,
    // since IsActiveAndEnabled reads the flag together with the entity's state.
    if (!entity_ || entity_->IsPrototype() || !created_ || !entity_->ActiveInHierarchy()) return;
    World& world = entity_->GetWorld();
    World::Scope scope(world);
    if (enabled)
        world.OnActivated(this);
    else if (enabledCalled_) {
        // Cleared before the callback, so code reached from OnDisable already finds the enable as
        // ended and OnDisable is not run again for it.
        enabledCalled_ = false;
        OnDisable();
    }
}

// Only the entity's state is tested, so a disabled component on an active entity can still start a
// routine. A refusal is logged and gives a default handle.
RoutineHandle Component::StartRoutine(Routine routine, std::string_view name) {
    if (!entity_ || !entity_->ActiveInHierarchy()) {
        Log::Error(Format("Routine '{0}' couldn't be started because the object '{1}' is inactive",
                          name, entity_ ? entity_->name : std::string()));
        return {};
    }
    return GetWorld().Routines().Start(this, std::move(routine), name);
}

void Component::StopRoutine(const RoutineHandle& handle) {
    GetWorld().Routines().Stop(handle);
}
void Component::StopRoutine(std::string_view name) {
    GetWorld().Routines().Stop(this, name);
}
void Component::StopAllRoutines() {
    GetWorld().Routines().StopAll(this);
}

void Component::Invoke(std::string_view method, float delay) {
    InvokeRepeating(method, delay, 0);
}

void Component::InvokeRepeating(std::string_view method, float delay, float period) {
    if (!GetType().FindMethod(method)) {
        Log::Error(Format("Timed call of unknown method '{0}' on {1}", method, GetType().name));
        return;
    }
    World& w = GetWorld();
    // The delay becomes a point in world time: at time 12 a delay of 3 is due at 15.
    w.Routines().Invoke(this, method, w.GetTime().time + delay, period);
}

void Component::CancelInvoke(std::string_view method) {
    GetWorld().Routines().CancelInvoke(this, method);
}
void Component::CancelInvoke() {
    GetWorld().Routines().CancelInvoke(this, {});
}
bool Component::IsInvoking(std::string_view method) const {
    return GetWorld().Routines().IsInvoking(this, method);
}

// The reason is written only on failure, and only if the caller passed somewhere to put it.
bool Component::CallMethod(std::string_view method, std::span<const Value> args,
                           std::string* error) {
    const MethodInfo* m = GetType().FindMethod(method);
    std::string reason;
    if (!m) {
        reason = GetType().name + " has no method " + std::string(method);
    } else if (m->invoke(this, args, reason)) {
        return true;
    }
    if (error) *error = reason;
    return false;
}

}  // namespace engine
