#pragma once
// An engine subsystem that every world owns one of (physics, input, audio, rendering,
// networking). Systems register a factory once; each new world creates its own.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace engine {

class World;

class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    World& GetWorld() const { return *world_; }

    // Hooks in frame order.
    virtual void OnInputPoll() {}
    virtual void OnNetworkDelivery() {}
    virtual void OnFixedStep(double /*step*/) {}      // after the fixed-step callbacks
    virtual void OnAnimationUpdate(double /*dt*/) {}  // between per-frame and late callbacks
    virtual void OnEndOfFrame() {}
    virtual void OnRender() {}
    virtual void OnSceneUnloading() {}
    virtual void OnSceneLoaded(const std::string& /*name*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}

private:
    friend class World;
    World* world_ = nullptr;
};

class WorldSystems {
public:
    using Factory = std::function<std::unique_ptr<WorldSystem>()>;
    // Lower `order` runs its hooks first.
    static void Register(std::type_index type, int order, Factory factory);
    struct Entry {
        std::type_index type;
        int order;
        Factory factory;
    };
    static std::vector<Entry> All();
};

template <class T>
struct RegisterWorldSystem {
    explicit RegisterWorldSystem(int order) {
        WorldSystems::Register(typeid(T), order, [] { return std::make_unique<T>(); });
    }
};

}  // namespace engine
