#pragma once
// A single-instance slot that lives in the world currently stepping, reached like a static:
//
//   class GameController : public engine::Component {
//   public:
//       static inline engine::Instance<GameController> instance;
//       void OnCreate() override { instance = this; }
//   };
//   GameController::instance->DoSomething();
//
// Every world has its own value, so several worlds in one process never see each other's.
#include <typeindex>

#include "engine/core/World.h"

namespace engine {

template <class T>
class Instance {
public:
    T* Get() const {
        World* w = World::Current();
        return w ? static_cast<T*>(w->GetSlot(typeid(T))) : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    operator T*() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    Instance& operator=(T* value) {
        if (World* w = World::Current()) w->SetSlot(typeid(T), value);
        return *this;
    }
};

}  // namespace engine
