#pragma once
// Pools of ready instances of templates, for objects made and dropped often (projectiles,
// effects). Spawn takes a waiting instance (or makes a new one when none waits), places it and
// activates it: it starts afresh each time, as if new. Recycle deactivates a pooled instance and
// puts it back; anything that did not come from a pool is destroyed instead. Pools live with the
// scene: loading another one empties them. The static facade Pool works on the current world.
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Entity.h"
#include "engine/core/WorldSystem.h"
#include "engine/math/Quat.h"

namespace engine {

class World;

class ObjectPool : public WorldSystem {
public:
    static ObjectPool* Of(World& world);
    static ObjectPool* Current();

    // Makes `count` more instances of the template ready, inactive; false if it cannot be made.
    bool CreatePool(std::string_view templateName, int count);
    // Placed before it is activated, so its creation and start see the final pose.
    Entity* Spawn(std::string_view templateName, const Vec3& position, const Quat& rotation,
                  Transform* parent = nullptr);
    template <class T>
    T* Spawn(std::string_view templateName, const Vec3& position, const Quat& rotation,
             Transform* parent = nullptr) {
        Entity* e = Spawn(templateName, position, rotation, parent);
        return e ? e->GetComponent<T>() : nullptr;
    }
    void Recycle(Entity* instance);
    // Into `world`'s pools, or destroyed when the world keeps none.
    static void RecycleIn(World& world, Entity* instance);
    bool IsPooled(const Entity* instance) const;
    bool HasPool(std::string_view templateName) const;
    int WaitingCount(std::string_view templateName) const;
    int SpawnedCount(std::string_view templateName) const;

    void OnSceneUnloading() override;

private:
    struct Pool {
        std::string name;
        std::vector<Ref<Entity>> waiting;
    };
    struct Member {
        Pool* pool;
        Ref<Entity> entity;
        bool waiting = true;
        bool everSpawned = false;
    };
    Entity* MakeInstance(Pool& pool);
    Member* Find(const Entity* e);
    const Member* Find(const Entity* e) const;

    std::map<std::string, Pool, std::less<>> pools_;
    std::unordered_map<const Entity*, Member> members_;
};

class Pool {
public:
    static bool CreatePool(std::string_view templateName, int count);
    static Entity* Spawn(std::string_view templateName, const Vec3& position, const Quat& rotation,
                         Transform* parent = nullptr);
    static void Recycle(Entity* instance);
};

}  // namespace engine
