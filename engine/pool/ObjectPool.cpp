/*
 * Keeps inactive instances by template name and hands them out again instead of building new ones.
 * pools_ holds a stack of waiting instances for each template, and members_ records each pooled
 * entity's pool and whether it is waiting. Recycle pushes onto the stack and Spawn pops from it.
 * Entities are held through Ref, so one destroyed elsewhere shows up as empty and is skipped or
 * forgotten. Templates without a pool are instantiated and destroyed in the plain way.
 */
#include "engine/pool/ObjectPool.h"

#include "engine/core/World.h"

namespace engine {

namespace {
RegisterWorldSystem<ObjectPool> objectPoolRegistration(120);

// Covers the whole subtree, an entity's own components before those of its children.
void Restart(World& world, Entity& e) {
    for (auto& c : e.Components()) world.RestartComponent(c.get());
    for (Transform* child : e.GetTransform().Children()) Restart(world, child->GetEntity());
}
}  // namespace

ObjectPool* ObjectPool::Of(World& world) {
    return world.System<ObjectPool>();
}

ObjectPool* ObjectPool::Current() {
    World* w = World::Current();
    return w ? w->System<ObjectPool>() : nullptr;
}

ObjectPool::Member* ObjectPool::Find(const Entity* e) {
    auto it = members_.find(e);
    if (it == members_.end()) return nullptr;
    if (!it->second.entity) {
        // Destroyed while out (with the object it was parented to, say): forget it.
        members_.erase(it);
        return nullptr;
    }
    return &it->second;
}

const ObjectPool::Member* ObjectPool::Find(const Entity* e) const {
    // The cast is needed because a lookup may erase a stale entry, so even the const queries can
    // change members_.
    return const_cast<ObjectPool*>(this)->Find(e);
}

Entity* ObjectPool::MakeInstance(Pool& pool) {
    InstantiateParams params;
    // Cleared before creation, so the instance stays inactive until Spawn has placed it.
    params.beforeCreate = [](Entity& e) { e.SetActiveFlag(false); };
    Entity* e = GetWorld().InstantiateTemplate(pool.name, params);
    if (!e) return nullptr;
    // The pool pointer stays valid because std::map does not move its elements on insertion.
    // Assigning, rather than inserting, also overwrites a stale entry left by a destroyed entity
    // at the same address.
    members_[e] = Member{&pool, Ref<Entity>(e), true, false};
    return e;
}

bool ObjectPool::CreatePool(std::string_view templateName, int count) {
    auto it = pools_.find(templateName);
    // A repeated call adds to the existing pool. A count of 0 still registers the name, and Spawn
    // then makes instances on demand. If making one fails, those already made stay waiting.
    if (it == pools_.end())
        it = pools_.emplace(std::string(templateName), Pool{std::string(templateName), {}}).first;
    Pool& pool = it->second;
    for (int i = 0; i < count; ++i) {
        Entity* e = MakeInstance(pool);
        if (!e) return false;
        pool.waiting.emplace_back(e);
    }
    return true;
}

Entity* ObjectPool::Spawn(std::string_view templateName, const Vec3& position, const Quat& rotation,
                          Transform* parent) {
    World& world = GetWorld();
    auto it = pools_.find(templateName);
    if (it == pools_.end()) {
        InstantiateParams params;
        params.position = position;
        params.rotation = rotation;
        params.parent = parent;
        return world.InstantiateTemplate(templateName, params);
    }
    Pool& pool = it->second;
    Entity* e = nullptr;
    // Takes the most recently recycled instance first and discards references whose entity has
    // been destroyed.
    while (!pool.waiting.empty() && !e) {
        e = pool.waiting.back().Get();
        pool.waiting.pop_back();
    }
    if (!e) e = MakeInstance(pool);
    if (!e) return nullptr;
    Member* m = Find(e);
    Transform& t = e->GetTransform();
    if (parent) t.SetParent(parent);
    // Set after the parent, so that the parent change cannot disturb the requested pose.
    t.SetPositionAndRotation(position, rotation);
    // An instance on its first outing has never been active and needs no restart; a reused one is
    // restarted while still inactive.
    if (m->everSpawned) Restart(world, *e);
    m->everSpawned = true;
    m->waiting = false;
    e->SetActive(true);
    return e;
}

void ObjectPool::Recycle(Entity* instance) {
    if (!instance) return;
    Member* m = Find(instance);
    if (!m) {
        GetWorld().Destroy(instance);
        return;
    }
    // A second Recycle of the same instance ends here; otherwise it would be on the stack twice
    // and two Spawns would share it. The flag is set before SetActive, so a nested call during
    // deactivation ends here too.
    if (m->waiting) return;
    m->waiting = true;
    instance->SetActive(false);
    // Back to the root, so that whatever it was attached to can go without taking it along.
    if (instance->GetTransform().Parent()) instance->GetTransform().SetParent(nullptr);
    m->pool->waiting.emplace_back(instance);
}

bool ObjectPool::IsPooled(const Entity* instance) const {
    return Find(instance) != nullptr;
}

bool ObjectPool::HasPool(std::string_view templateName) const {
    return pools_.count(templateName) != 0;
}

int ObjectPool::WaitingCount(std::string_view templateName) const {
    auto it = pools_.find(templateName);
    if (it == pools_.end()) return 0;
    int n = 0;
    // Destroyed instances stay in the list until Spawn pops them, so the list's size could be too
    // high.
    for (const auto& r : it->second.waiting)
        if (r) ++n;
    return n;
}

int ObjectPool::SpawnedCount(std::string_view templateName) const {
    int n = 0;
    for (const auto& [e, m] : members_)
        if (m.entity && !m.waiting && m.pool->name == templateName) ++n;
    return n;
}

void ObjectPool::OnSceneUnloading() {
    // The instances belong to the scene that is going away.
    pools_.clear();
    // Cleared along with pools_, because each member points into it. An instance recycled after
    // this is no longer known and is destroyed.
    members_.clear();
}

bool Pool::CreatePool(std::string_view templateName, int count) {
    ObjectPool* p = ObjectPool::Current();
    return p && p->CreatePool(templateName, count);
}

Entity* Pool::Spawn(std::string_view templateName, const Vec3& position, const Quat& rotation,
                    Transform* parent) {
    ObjectPool* p = ObjectPool::Current();
    return p ? p->Spawn(templateName, position, rotation, parent) : nullptr;
}

void ObjectPool::RecycleIn(World& world, Entity* instance) {
    if (ObjectPool* pool = Of(world))
        pool->Recycle(instance);
    else
        world.Destroy(instance);
}

void Pool::Recycle(Entity* instance) {
    if (World* w = World::Current()) ObjectPool::RecycleIn(*w, instance);
}

}  // namespace engine
