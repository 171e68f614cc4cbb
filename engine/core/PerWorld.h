#pragma once
// A class-wide value (an event, a flag) that every world keeps its own copy of, so that several
// game clients in one process never share it:
//
//   static inline engine::PerWorld<engine::Event<>> ExpChanged;
//   ExpChanged->Invoke();
//
// The value is made on first use in the current world and lives as long as that world.
#include <memory>
#include <typeindex>
#include <unordered_map>

#include "engine/core/World.h"
#include "engine/core/WorldSystem.h"

namespace engine {

// Holds the per-world values of one world.
class PerWorldValues : public WorldSystem {
public:
    template <class T>
    T& GetOrCreate(const void* key) {
        auto& slot = values_[key];
        if (!slot) slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }

private:
    std::unordered_map<const void*, std::shared_ptr<void>> values_;
};

template <class T>
class PerWorld {
public:
    // The current world's value; outside any world a detached value, so a call made without a
    // world does not crash and does not leak into any world either.
    T& Get() const {
        World* world = World::Current();
        auto* values = world ? world->System<PerWorldValues>() : nullptr;
        if (!values) {
            static thread_local T detached{};
            return detached;
        }
        return values->GetOrCreate<T>(this);
    }
    T* operator->() const { return &Get(); }
    T& operator*() const { return Get(); }
    PerWorld& operator=(const T& value) {
        Get() = value;
        return *this;
    }
};

}  // namespace engine
