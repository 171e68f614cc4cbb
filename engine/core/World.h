#pragma once
// One running game client: its objects, scenes, time, routines, store and engine systems.
// Static accessors (Time, Instance<T>, Prefs, Log capture, ...) resolve against the world that
// is current on this thread: the one stepping, or the one a test made current.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Entity.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Time.h"
#include "engine/core/WorldSystem.h"
#include "engine/math/RandomSource.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateLibrary.h"
#include "engine/store/KeyValueStore.h"

namespace engine {

struct WorldOptions {
    std::string contentDir;  // empty: TR_CONTENT_DIR, else the source tree's content/
    std::string storePath;   // empty: an in-memory store (tests)
    std::uint64_t seed = 20261222;
    std::string name = "world";
};

struct InstantiateParams {
    std::optional<Vec3> position;
    std::optional<Quat> rotation;
    Transform* parent = nullptr;
    // Runs on the new root before any creation callback of the copy.
    std::function<void(Entity&)> beforeCreate;
};

struct ApplicationSettings {
    bool runInBackground = false;
    int targetFrameRate = -1;
    bool keepScreenOn = false;
    bool paused = false;
    bool quitRequested = false;
};

class World {
public:
    explicit World(WorldOptions options = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World* Current();
    // Makes this world current on this thread until another one is made current.
    void MakeCurrent();
    // Makes a world current for a scope and restores the previous one after.
    class Scope {
    public:
        explicit Scope(World& w);
        ~Scope();

    private:
        World* previous_;
    };

    // One frame: input, network delivery, fixed steps, per-frame callbacks, routines, animation,
    // late callbacks, end-of-frame routines, deferred destroys, scene loads, render.
    void Step(double deltaSeconds);
    void RunFrames(int frames, double deltaSeconds = 1.0 / 60.0);

    Entity* CreateEntity(std::string name, Transform* parent = nullptr);
    Entity* Instantiate(const Entity& original, const InstantiateParams& params = {});
    // A copy of the template content/templates/NAME.json; none (and an error line) if missing.
    Entity* InstantiateTemplate(std::string_view templateName,
                                const InstantiateParams& params = {});
    template <class T>
    T* Instantiate(const T& component, const InstantiateParams& params = {});
    // Deferred to the end of the frame (or after `delay` seconds of scaled time).
    void Destroy(Object* object, float delay = 0);
    // At once; for tests and shutdown.
    void DestroyImmediate(Object* object);

    // Active entities only. A name, or a path "Root/Child/Grandchild".
    Entity* Find(std::string_view nameOrPath) const;
    Entity* FindWithTag(std::string_view tag) const;
    std::vector<Entity*> FindAllWithTag(std::string_view tag) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    std::vector<Entity*> RootEntities() const;
    size_t EntityCount() const { return entities_.size(); }

    SceneManager& Scenes() { return *scenes_; }
    TemplateLibrary& Templates() { return *templates_; }
    KeyValueStore& Store() { return *store_; }
    TimeState& GetTime() { return time_; }
    const TimeState& GetTime() const { return time_; }
    RandomSource& Random() { return random_; }
    LogCapture& Logs() { return logs_; }
    RoutineScheduler& Routines() { return routines_; }
    ApplicationSettings& Application() { return app_; }
    const WorldOptions& Options() const { return options_; }
    const std::string& ContentDir() const { return contentDir_; }

    template <class T>
    T* System() const {
        auto it = systemsByType_.find(typeid(T));
        return it == systemsByType_.end() ? nullptr : static_cast<T*>(it->second);
    }
    template <class T>
    T& AddSystem(std::unique_ptr<T> system);

    void* GetSlot(std::type_index type) const;
    void SetSlot(std::type_index type, void* value);

    // Focus lost or regained: the application-paused callback on every component.
    void SetApplicationPaused(bool paused);
    Event<bool> applicationPaused;

    // Internal: used by entities, components and the scene loader.
    void RegisterComponent(Component* c);
    void RunCreationCallbacks(const std::vector<Entity*>& entities);
    void OnActivated(Component* c);
    void OnDeactivated(Component* c);
    void QueueStart(Component* c);
    // Runs the component's Start again before its next frame (pooled objects begin afresh when
    // they are spawned again).
    void RestartComponent(Component* c);
    // Counts transform moves, so that systems which mirror transforms (physics) can tell at once
    // that nothing moved since they last looked.
    std::uint64_t TransformChanges() const { return transformChanges_; }
    std::uint64_t NoteTransformChanged() { return ++transformChanges_; }
    std::uint64_t NextSequence() { return ++sequence_; }
    Entity* NewEntity(std::string name);  // no callbacks: the loader builds trees with it
    std::map<std::uint64_t, std::unique_ptr<Entity>>& AllEntities() { return entities_; }
    const std::map<std::uint64_t, std::unique_ptr<Entity>>& AllEntities() const {
        return entities_;
    }
    // Copies a tree with every component's fields (references into the copy are remapped); no
    // callbacks run. `created` receives the new entities, parents first.
    Entity* CopyTree(const Entity& original, Transform* parent, bool prototype,
                     std::vector<Entity*>& created);
    // Registers and brings up freshly built trees: active flags, then creation callbacks.
    void BringUp(const std::vector<Entity*>& roots, const std::vector<Entity*>& all);
    void DestroyRoots(const std::vector<Entity*>& roots);
    template <class F>
    void ForEachSystem(F&& f) {
        for (auto& s : systems_) f(*s);
    }

private:
    void RunPendingStarts();

public:
    struct DispatchSlot {
        int order;
        std::uint64_t sequence;
        Component* component;  // none once removed; the key stays so the list stays sorted
    };
    struct DispatchList {
        std::vector<DispatchSlot> items;  // sorted by (execution order, creation sequence)
        bool hasHoles = false;
    };

private:
    void Dispatch(DispatchList& list, void (Component::*callback)());
    void MergeAdds(DispatchList& list, bool TypeInfo::*flag);
    void RemoveFromDispatch(Component* c);
    void ClearSlotsOf(Component* c);
    void FixedSteps();
    void ProcessDestroys();
    void DestroyNow(Object* object);
    void DestroyEntityTree(Entity* e);
    void DestroyComponentNow(Component* c);
    void CompactDispatch();
    Entity* CloneTree(const Entity& original, Transform* parent, bool prototype,
                      std::vector<Entity*>& created, CopyContext& ctx);

    WorldOptions options_;
    std::string contentDir_;
    TimeState time_;
    RandomSource random_;
    LogCapture logs_;
    RoutineScheduler routines_;
    ApplicationSettings app_;
    std::map<std::uint64_t, std::unique_ptr<Entity>> entities_;
    // Components that receive each per-frame callback; new ones join at the next frame.
    DispatchList updates_, fixedUpdates_, lateUpdates_;
    std::vector<Component*> dispatchAdds_;
    std::vector<Ref<Component>> pendingStarts_;
    struct DelayedDestroy {
        std::shared_ptr<LifeToken> target;
        double due;
    };
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<std::shared_ptr<LifeToken>> pendingDestroys_;
    std::unordered_map<std::type_index, void*> slots_;
    std::vector<std::unique_ptr<WorldSystem>> systems_;
    std::unordered_map<std::type_index, WorldSystem*> systemsByType_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<TemplateLibrary> templates_;
    std::unique_ptr<KeyValueStore> store_;
    std::uint64_t sequence_ = 0;
    std::uint64_t transformChanges_ = 0;
    double nextStoreFlush_ = 5.0;
};

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (auto& [seq, e] : entities_) {
        if (e->IsPrototype() || e->IsDestroyRequested()) continue;
        if (!includeInactive && !e->ActiveInHierarchy()) continue;
        for (auto* c : e->template GetComponents<T>()) out.push_back(c);
    }
    return out;
}

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
    for (auto& [seq, e] : entities_) {
        if (e->IsPrototype() || e->IsDestroyRequested()) continue;
        if (!includeInactive && !e->ActiveInHierarchy()) continue;
        if (T* c = e->template GetComponent<T>()) return c;
    }
    return nullptr;
}

template <class T>
T* World::Instantiate(const T& component, const InstantiateParams& params) {
    const Entity& source = component.GetEntity();
    // Find the component's index among its entity's components of the same type.
    auto sourceList = source.template GetComponents<T>();
    size_t index = 0;
    while (index < sourceList.size() && sourceList[index] != &component) ++index;
    Entity* copy = Instantiate(source, params);
    if (!copy) return nullptr;
    auto copyList = copy->template GetComponents<T>();
    return index < copyList.size() ? copyList[index] : nullptr;
}

template <class T>
T& World::AddSystem(std::unique_ptr<T> system) {
    system->world_ = this;
    T& ref = *system;
    systemsByType_[typeid(T)] = system.get();
    systems_.push_back(std::move(system));
    return ref;
}

// Shorthands against the current world.
Entity* Instantiate(const Entity& original, const InstantiateParams& params = {});
Entity* InstantiateTemplate(std::string_view templateName, const InstantiateParams& params = {});
void Destroy(Object* object, float delay = 0);
Entity* FindEntity(std::string_view nameOrPath);
Entity* FindWithTag(std::string_view tag);
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    World* w = World::Current();
    return w ? w->template FindObjectsOfType<T>(includeInactive) : std::vector<T*>{};
}
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    World* w = World::Current();
    return w ? w->template FindObjectOfType<T>(includeInactive) : nullptr;
}

// The current world's random source.
class Random {
public:
    static float Value() { return World::Current()->Random().Value(); }
    static float Range(float min, float max) { return World::Current()->Random().Range(min, max); }
    static int Range(int min, int maxExclusive) {
        return World::Current()->Random().Range(min, maxExclusive);
    }
    static Vec3 InsideUnitSphere() { return World::Current()->Random().InsideUnitSphere(); }
    static Vec3 OnUnitSphere() { return World::Current()->Random().OnUnitSphere(); }
    static Vec2 InsideUnitCircle() { return World::Current()->Random().InsideUnitCircle(); }
};

}  // namespace engine
