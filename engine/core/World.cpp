/*
 * Runs one game world: it steps the frame, builds and copies entity trees, drives component
 * callbacks and tears things down again. A copied tree goes from CopyTree to BringUp, which
 * registers its components and runs OnCreate and OnEnable; Start follows from a queue, and the
 * per-frame lists take the components in at the beginning of the next Step. Destroy only queues an
 * object, and ProcessDestroys frees it late in the frame. Callbacks may create or destroy objects,
 * so the code walks swapped-out batches, checks Refs before use and blanks dispatch slots instead
 * of erasing them.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>

#include "engine/core/LayerMask.h"

#include "engine/core/TypeRegistry.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateLibrary.h"
#include "engine/store/KeyValueStore.h"

namespace engine {

namespace {
thread_local World* currentWorld = nullptr;

std::string ResolveContentDir(const std::string& configured) {
    if (!configured.empty()) return configured;
    if (const char* env = std::getenv("TR_CONTENT_DIR"); env && *env) return env;
#ifdef TR_SOURCE_CONTENT_DIR
    return TR_SOURCE_CONTENT_DIR;
#else
    return "content";
#endif
}

// Dispatch order: execution order of the type, then creation order.
struct DispatchKey {
    // The defaulted comparison follows declaration order, so `order` must stay ahead of
    // `sequence`: {-5, 900} sorts before {0, 3}.
    int order;
    std::uint64_t sequence;
    auto operator<=>(const DispatchKey&) const = default;
};
DispatchKey KeyOf(const Component* c) {
    return {c->GetType().executionOrder, c->Sequence()};
}

constexpr int kMaxFixedStepsPerFrame = 10;

// Project settings are content shared by every world of the process: read them once per folder.
void LoadProjectSettings(const std::string& contentDir) {
    static std::mutex mutex;
    static std::string loadedFrom;
    // Held while loading, so a world made on another thread waits until the names are complete.
    // Only the last folder is remembered: going from A to B and back loads A again.
    std::lock_guard lock(mutex);
    if (loadedFrom == contentDir) return;
    loadedFrom = contentDir;
    Layers::LoadNames(contentDir + "/project.json");
}
constexpr double kStoreFlushPeriod = 5.0;
}  // namespace

World* World::Current() {
    return currentWorld;
}
void World::MakeCurrent() {
    currentWorld = this;
}
World::Scope::Scope(World& w) : previous_(currentWorld) {
    currentWorld = &w;
}
World::Scope::~Scope() {
    currentWorld = previous_;
}

World::World(WorldOptions options)
    : options_(std::move(options)),
      contentDir_(ResolveContentDir(options_.contentDir)),
      random_(options_.seed) {
    // Current from here on, so that subsystems and system factories can reach this world through
    // World::Current() while they are built.
    World* previous = currentWorld;
    currentWorld = this;
    time_.localClock = &Time::SystemLocalNow;
    LoadProjectSettings(contentDir_);
    store_ = std::make_unique<KeyValueStore>(options_.storePath);
    scenes_ = std::make_unique<SceneManager>(*this);
    templates_ = std::make_unique<TemplateLibrary>(*this);
    auto entries = WorldSystems::All();
    // Each phase of Step calls the systems in this order; the stable sort leaves entries of equal
    // order as WorldSystems::All() lists them.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.order < b.order; });
    for (auto& entry : entries) {
        auto system = entry.factory();
        system->world_ = this;
        systemsByType_.emplace(entry.type, system.get());
        systems_.push_back(std::move(system));
    }
    // A lone world stays current, so single-world programs and tests need not say so.
    currentWorld = previous ? previous : this;
}

// The order matters: entities go first, while their callbacks can still use systems, scenes and
// store; systems go last to first; the store is saved after that, so it includes what the
// callbacks wrote.
World::~World() {
    World* previous = currentWorld;
    currentWorld = this;
    std::vector<Entity*> roots;
    for (auto& [seq, e] : entities_)
        if (!e->GetTransform().Parent()) roots.push_back(e.get());
    for (Entity* root : roots) DestroyEntityTree(root);
    entities_.clear();
    systemsByType_.clear();
    while (!systems_.empty()) systems_.pop_back();
    templates_.reset();
    scenes_.reset();
    store_->Save();
    store_.reset();
    currentWorld = previous == this ? nullptr : previous;
}

// ---- stepping -------------------------------------------------------------------------------

void World::Step(double deltaSeconds) {
    Scope scope(*this);
    TimeState& t = time_;
    t.frameCount++;
    t.unscaledDeltaTime = deltaSeconds;
    t.deltaTime = deltaSeconds * t.timeScale;
    t.time += t.deltaTime;
    t.unscaledTime += deltaSeconds;

    // New components enter the dispatch lists here and nowhere else. One made before this Step can
    // get Start and Update in this frame; one made later in the frame may still get Start, but its
    // first Update comes next frame.
    CompactDispatch();
    for (auto& s : systems_) s->OnInputPoll();
    for (auto& s : systems_) s->OnNetworkDelivery();
    RunPendingStarts();
    FixedSteps();
    RunPendingStarts();
    Dispatch(updates_, &Component::Update);
    routines_.Tick(RoutinePhase::Frame);
    routines_.RunDueInvokes(t.time);
    for (auto& s : systems_) s->OnAnimationUpdate(t.deltaTime);
    Dispatch(lateUpdates_, &Component::LateUpdate);
    routines_.Tick(RoutinePhase::EndOfFrame);
    for (auto& s : systems_) s->OnEndOfFrame();
    ProcessDestroys();
    scenes_->ProcessPendingLoad();
    // Unscaled time keeps the saves going while timeScale is zero. The next one is counted from
    // now: a hitch that reaches 23 s causes one save and sets the next for 28 s.
    if (t.unscaledTime >= nextStoreFlush_) {
        nextStoreFlush_ = t.unscaledTime + kStoreFlushPeriod;
        store_->Save();
    }
    for (auto& s : systems_) s->OnRender();
}

void World::RunFrames(int frames, double deltaSeconds) {
    for (int i = 0; i < frames; ++i) Step(deltaSeconds);
}

// Catches fixedTime up with time in whole steps. With a step of 0.02 and time moving from 0 to
// 0.05 it runs two, at 0.02 and 0.04, and leaves 0.01 for later. The 1e-9 keeps rounding from
// delaying a step that is due exactly now.
void World::FixedSteps() {
    TimeState& t = time_;
    int steps = 0;
    // fixedTime trails time by less than one step after this loop.
    while (t.fixedTime + t.fixedDeltaTime <= t.time + 1e-9 && steps < kMaxFixedStepsPerFrame) {
        ++steps;
        t.fixedTime += t.fixedDeltaTime;
        t.fixedStepCount++;
        t.inFixedStep = true;
        Dispatch(fixedUpdates_, &Component::FixedUpdate);
        for (auto& s : systems_) s->OnFixedStep(t.fixedDeltaTime);
        routines_.Tick(RoutinePhase::FixedStep);
        t.inFixedStep = false;
    }
    // At the limit the backlog is dropped, so one slow frame does not burden the following ones: a
    // jump to 1.0 with a step of 0.02 runs ten steps to 0.2, then fixedTime moves to 0.98. max()
    // keeps it from going backwards.
    if (steps == kMaxFixedStepsPerFrame)
        t.fixedTime = std::max(t.fixedTime, t.time - t.fixedDeltaTime);
}

void World::Dispatch(DispatchList& list, void (Component::*callback)()) {
    // Index loop: components added during the phase wait in dispatchAdds_ for the next frame.
    auto& items = list.items;
    for (size_t i = 0; i < items.size(); ++i) {
        Component* c = items[i].component;
        // started_ holds callbacks back until Start has been called; the null test skips slots
        // that RemoveFromDispatch blanked, perhaps earlier in this loop. The callback may free
        // `c`, so it is not touched afterwards.
        if (!c || !c->started_ || !c->enabled_ || !c->entity_->activeInHierarchy_) continue;
        (c->*callback)();
    }
}

namespace {
// Ignores the component pointer, so a blanked slot keeps its place and binary search still works.
bool SlotBefore(const World::DispatchSlot& a, const World::DispatchSlot& b) {
    return std::tie(a.order, a.sequence) < std::tie(b.order, b.sequence);
}
}  // namespace

// Expects dispatchAdds_ sorted and free of nulls; `flag` picks the components that override this
// list's callback. Head and appended tail are then both sorted, as inplace_merge needs:
// (0,3),(5,4) plus (-10,8),(0,9) gives (-10,8),(0,3),(0,9),(5,4).
void World::MergeAdds(DispatchList& list, bool TypeInfo::*flag) {
    if (list.hasHoles) {
        std::erase_if(list.items, [](const DispatchSlot& s) { return !s.component; });
        list.hasHoles = false;
    }
    size_t middle = list.items.size();
    for (Component* c : dispatchAdds_)
        if (c->GetType().*flag)
            list.items.push_back({c->GetType().executionOrder, c->Sequence(), c});
    if (list.items.size() == middle) return;
    std::inplace_merge(list.items.begin(), list.items.begin() + middle, list.items.end(),
                       SlotBefore);
}

void World::CompactDispatch() {
    // Components destroyed before they were merged left nulls here, which must go before KeyOf
    // dereferences them in the sort.
    std::erase(dispatchAdds_, nullptr);
    std::sort(dispatchAdds_.begin(), dispatchAdds_.end(),
              [](auto* a, auto* b) { return KeyOf(a) < KeyOf(b); });
    MergeAdds(updates_, &TypeInfo::hasUpdate);
    MergeAdds(fixedUpdates_, &TypeInfo::hasFixedUpdate);
    MergeAdds(lateUpdates_, &TypeInfo::hasLateUpdate);
    dispatchAdds_.clear();
}

void World::RemoveFromDispatch(Component* c) {
    DispatchSlot key{c->GetType().executionOrder, c->Sequence(), c};
    for (DispatchList* list : {&updates_, &fixedUpdates_, &lateUpdates_}) {
        // Finds the first slot not before the key. That is another component's slot if this list
        // does not hold `c`, hence the pointer test.
        auto slot = std::lower_bound(list->items.begin(), list->items.end(), key, SlotBefore);
        if (slot != list->items.end() && slot->component == c) {
            slot->component = nullptr;
            list->hasHoles = true;
        }
    }
    if (!dispatchAdds_.empty())
        std::replace(dispatchAdds_.begin(), dispatchAdds_.end(), c,
                     static_cast<Component*>(nullptr));
}

void World::RunPendingStarts() {
    if (pendingStarts_.empty()) return;
    std::vector<Ref<Component>> batch;
    // Swapped out so that a Start which enables other components queues them for the next call
    // instead of growing the vector being walked.
    batch.swap(pendingStarts_);
    std::stable_sort(batch.begin(), batch.end(),
                     [](const Ref<Component>& a, const Ref<Component>& b) {
                         // Dead references sort behind live ones and count as equal to each other,
                         // which keeps this a valid ordering.
                         if (!a.Get() || !b.Get()) return a.Get() != nullptr && b.Get() == nullptr;
                         return KeyOf(a.Get()) < KeyOf(b.Get());
                     });
    for (auto& ref : batch) {
        Component* c = ref.Get();
        if (!c) continue;
        // Cleared even if Start is not run now, so a component disabled in the meantime can be
        // queued again when it is next enabled.
        c->startQueued_ = false;
        if (c->started_ || !c->IsActiveAndEnabled()) continue;
        c->started_ = true;
        c->Start();
    }
}

// ---- lifecycle ------------------------------------------------------------------------------

void World::RegisterComponent(Component* c) {
    dispatchAdds_.push_back(c);
}

void World::QueueStart(Component* c) {
    if (c->started_ || c->startQueued_) return;
    c->startQueued_ = true;
    pendingStarts_.emplace_back(c);
}

// While started_ is false Dispatch passes the component over. An inactive one is not queued here;
// OnActivated does that when it is enabled again.
void World::RestartComponent(Component* c) {
    c->started_ = false;
    if (c->IsActiveAndEnabled()) QueueStart(c);
}

void World::OnActivated(Component* c) {
    // OnCreate runs once, even for a component that is itself disabled. The flag is set first, so
    // a nested activation does not repeat it.
    if (!c->created_) {
        c->created_ = true;
        c->OnCreate();
    }
    // Tested after OnCreate, because that call may have disabled the component, deactivated its
    // entity or asked for its destruction.
    if (c->enabled_ && !c->enabledCalled_ && c->entity_->activeInHierarchy_ &&
        !c->IsDestroyRequested()) {
        c->enabledCalled_ = true;
        c->OnEnable();
        QueueStart(c);
    }
}

// Also runs on the way to destruction, perhaps for a component that was not enabled;
// enabledCalled_ keeps OnDisable from coming without an OnEnable.
void World::OnDeactivated(Component* c) {
    routines_.StopAll(c);
    routines_.CancelInvoke(c, {});
    if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
    }
}

void World::RunCreationCallbacks(const std::vector<Entity*>& entities) {
    // A snapshot of Refs, since the callbacks may add or destroy components while the list is
    // walked.
    std::vector<Ref<Component>> pending;
    for (Entity* e : entities)
        for (auto& c : e->components_)
            if (!c->created_ || (c->enabled_ && !c->enabledCalled_)) pending.emplace_back(c.get());
    // Single instances (negative execution order) come up first; otherwise tree order.
    auto byOrder = [](const Ref<Component>& a, const Ref<Component>& b) {
        return a->GetType().executionOrder < b->GetType().executionOrder;
    };
    if (!std::is_sorted(pending.begin(), pending.end(), byOrder))
        std::stable_sort(pending.begin(), pending.end(), byOrder);
    for (auto& ref : pending) {
        Component* c = ref.Get();
        if (!c || !c->entity_->activeInHierarchy_) continue;
        OnActivated(c);
    }
}

// ---- creation -------------------------------------------------------------------------------

Entity* World::NewEntity(std::string name) {
    auto entity = std::unique_ptr<Entity>(new Entity(*this));
    entity->name = std::move(name);
    // Numbers only grow, so walking entities_ visits entities in creation order and the searches
    // below return the oldest match.
    entity->sequence_ = NextSequence();
    entity->transform_.sequence_ = entity->sequence_;
    Entity* e = entity.get();
    entities_.emplace(e->sequence_, std::move(entity));
    return e;
}

Entity* World::CreateEntity(std::string name, Transform* parent) {
    Scope scope(*this);
    Entity* e = NewEntity(std::move(name));
    if (parent) e->GetTransform().SetParent(parent, false);
    return e;
}

// First pass of a copy: builds the entities and fresh components and records original-to-copy
// pairs in ctx, leaving component fields to CopyTree. Links and flags are written directly, so no
// activation callback runs.
Entity* World::CloneTree(const Entity& original, Transform* parent, bool prototype,
                         std::vector<Entity*>& created, CopyContext& ctx) {
    Entity* e = NewEntity(original.name);
    e->prototype_ = prototype;
    created.push_back(e);
    e->tag = original.tag;
    e->layer_ = original.layer_;
    e->activeSelf_ = original.activeSelf_;
    e->activeInHierarchy_ = false;  // brought up by the caller once the whole copy exists
    Transform& t = e->transform_;
    t.localPosition_ = original.transform_.localPosition_;
    t.localRotation_ = original.transform_.localRotation_;
    t.localScale_ = original.transform_.localScale_;
    if (parent) {
        t.parent_ = parent;
        parent->children_.push_back(&t);
    }
    ctx.Add(&original, e);
    ctx.Add(&original.transform_, &t);
    for (auto& c : original.components_) {
        const TypeInfo& type = c->GetType();
        if (!type.create) {
            Log::Error(Format("Component {0} of '{1}' cannot be copied", type.name, original.name));
            continue;
        }
        auto copy = type.create();
        copy->entity_ = e;
        copy->sequence_ = NextSequence();
        copy->enabled_ = c->enabled_;
        ctx.Add(c.get(), copy.get());
        ctx.components.emplace_back(c.get(), copy.get());
        e->components_.push_back(std::move(copy));
    }
    for (Transform* child : original.transform_.children_)
        CloneTree(child->GetEntity(), &t, prototype, created, ctx);
    return e;
}

namespace {
void CopyFields(const TypeInfo& type, Component* source, Component* target, CopyContext& ctx) {
    // Each TypeInfo lists only its own class's fields, so the walk goes up to the root type. The
    // owner address is taken anew at each level, as a base part may lie elsewhere in the object.
    for (const TypeInfo* t = &type; t; t = t->base) {
        void* s = t->fieldOwner(source);
        void* d = t->fieldOwner(target);
        for (const FieldInfo& f : t->fields) f.copy(s, d, ctx);
    }
}
}  // namespace

Entity* World::CopyTree(const Entity& original, Transform* parent, bool prototype,
                        std::vector<Entity*>& created) {
    CopyContext ctx;
    ctx.remap.reserve(64);
    // Field copying waits until the whole tree exists: if a component on the root refers to a
    // child, the child's copy must already be in ctx for the reference to be remapped.
    Entity* root = CloneTree(original, parent, prototype, created, ctx);
    ctx.Seal();
    for (auto& [source, copy] : ctx.components) CopyFields(source->GetType(), source, copy, ctx);
    return root;
}

// Components of inactive entities are registered too, and Dispatch skips them until they become
// active. The active flags of the whole set are settled before the first callback runs.
void World::BringUp(const std::vector<Entity*>& roots, const std::vector<Entity*>& all) {
    for (Entity* e : all)
        for (auto& c : e->components_) RegisterComponent(c.get());
    std::vector<Entity*> activated;
    // Reversed pushes make the stack yield tree order: for A with children B and C it pops A, B,
    // C. Children compute their flag from the parent's, so the parent has to come first.
    std::vector<Entity*> stack(roots.rbegin(), roots.rend());
    while (!stack.empty()) {
        Entity* e = stack.back();
        stack.pop_back();
        Transform* p = e->transform_.parent_;
        e->activeInHierarchy_ = e->activeSelf_ && (!p || p->GetEntity().activeInHierarchy_);
        if (e->activeInHierarchy_) activated.push_back(e);
        for (auto it = e->transform_.children_.rbegin(); it != e->transform_.children_.rend(); ++it)
            stack.push_back(&(*it)->GetEntity());
    }
    RunCreationCallbacks(activated);
}

void World::DestroyRoots(const std::vector<Entity*>& roots) {
    for (Entity* r : roots) {
        Ref<Entity> alive(r);
        if (alive) DestroyEntityTree(r);
    }
}

Entity* World::Instantiate(const Entity& original, const InstantiateParams& params) {
    Scope scope(*this);
    std::vector<Entity*> created;
    Entity* root = CopyTree(original, params.parent, false, created);
    root->name = original.name + "(Clone)";
    Transform& t = root->transform_;
    if (!params.parent) {
        // Without a parent the copy takes the original's world pose: one at local (1,0,0) under an
        // unrotated, unscaled parent at (10,0,0) is placed at (11,0,0). The scale stays the local
        // one.
        t.localPosition_ = original.transform_.Position();
        t.localRotation_ = original.transform_.Rotation();
    }
    // Under a parent the original's local pose is kept relative to that parent.
    t.MarkDirty();
    if (params.position) t.SetPosition(*params.position);
    if (params.rotation) t.SetRotation(*params.rotation);
    for (Entity* e : created) e->activeInHierarchy_ = false;
    if (params.beforeCreate) params.beforeCreate(*root);
    BringUp({root}, created);
    return root;
}

Entity* World::InstantiateTemplate(std::string_view templateName, const InstantiateParams& params) {
    Scope scope(*this);
    const Entity* prototype = templates_->Get(templateName);
    if (!prototype) return nullptr;
    Entity* e = Instantiate(*prototype, params);
    if (e) e->name = std::string(templateName) + "(Clone)";
    return e;
}

// ---- destruction ----------------------------------------------------------------------------

void World::Destroy(Object* object, float delay) {
    if (!object) return;
    // A delayed object is not marked, so the searches still find it until the delay has passed.
    // The life token lets it die earlier by other means without leaving a dangling pointer.
    if (delay > 0) {
        delayedDestroys_.push_back({object->Life(), time_.time + delay});
        return;
    }
    if (object->destroyRequested_) return;
    if (dynamic_cast<Transform*>(object)) {
        Log::Error("A transform cannot be destroyed; destroy its object instead");
        return;
    }
    object->destroyRequested_ = true;
    pendingDestroys_.push_back(object->Life());
}

void World::DestroyImmediate(Object* object) {
    if (!object) return;
    Scope scope(*this);
    DestroyNow(object);
}

void World::ProcessDestroys() {
    for (auto& d : delayedDestroys_) {
        if (d.due <= time_.time && d.target->self) {
            Object* o = d.target->self;
            // Dropping the token marks the entry for the erase below. Destroy() without a delay
            // does not touch delayedDestroys_, so the loop stays valid.
            d.target.reset();
            Destroy(o);
        }
    }
    std::erase_if(delayedDestroys_,
                  [](const DelayedDestroy& d) { return !d.target || !d.target->self; });
    // OnDestroy may destroy more objects; they go in the same frame.
    while (!pendingDestroys_.empty()) {
        std::vector<std::shared_ptr<LifeToken>> batch;
        batch.swap(pendingDestroys_);
        // self is null if the object already went with another in the batch, such as a child with
        // its parent.
        for (auto& token : batch)
            if (token->self) DestroyNow(token->self);
    }
}

void World::DestroyNow(Object* object) {
    if (auto* e = dynamic_cast<Entity*>(object))
        DestroyEntityTree(e);
    else if (auto* c = dynamic_cast<Component*>(object))
        DestroyComponentNow(c);
}

// OnDisable or OnDestroy may themselves destroy the component, which `alive` detects. Slots and
// dispatch lists let go of it before the final erase, which frees it.
void World::DestroyComponentNow(Component* c) {
    if (dynamic_cast<Transform*>(c)) return;
    Ref<Component> alive(c);
    OnDeactivated(c);
    if (alive && c->created_) c->OnDestroy();
    if (!alive) return;
    ClearSlotsOf(c);
    RemoveFromDispatch(c);
    Entity& e = c->GetEntity();
    std::erase_if(e.components_, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
}

// Works in passes: collect the tree, run the callbacks while it is still whole, detach it, clear
// outside pointers, then free from the leaves up. The passes must stay apart, since a callback on
// one entity may use another.
void World::DestroyEntityTree(Entity* root) {
    std::vector<Entity*> tree;
    std::vector<Entity*> stack{root};
    while (!stack.empty()) {
        Entity* e = stack.back();
        stack.pop_back();
        tree.push_back(e);
        for (Transform* child : e->transform_.children_) stack.push_back(&child->GetEntity());
    }
    for (Entity* e : tree) {
        e->destroyRequested_ = true;
        // Goes by index, since a callback may add components and move the vector's storage.
        for (size_t i = 0; i < e->components_.size(); ++i) {
            Component* c = e->components_[i].get();
            OnDeactivated(c);
            if (c->created_ && !e->prototype_) c->OnDestroy();
        }
    }
    if (Transform* parent = root->transform_.parent_) parent->RemoveChild(&root->transform_);
    root->transform_.parent_ = nullptr;
    for (Entity* e : tree)
        for (auto& c : e->components_) RemoveFromDispatch(c.get());
    if (!slots_.empty()) {
        for (Entity* e : tree)
            for (auto& c : e->components_) ClearSlotsOf(c.get());
    }
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        (*it)->transform_.children_.clear();
        entities_.erase((*it)->sequence_);
    }
}

// ---- queries --------------------------------------------------------------------------------

Entity* World::Find(std::string_view nameOrPath) const {
    // For "Root/Child/Leaf" `first` is "Root" and Transform::Find gets "Child/Leaf". Without a
    // slash `first` is the whole string, and the name may match at any depth.
    std::string_view first = nameOrPath.substr(0, nameOrPath.find('/'));
    bool isPath = first.size() != nameOrPath.size();
    for (auto& [seq, e] : entities_) {
        if (e->prototype_ || !e->activeInHierarchy_ || e->destroyRequested_) continue;
        if (!isPath) {
            if (e->name == nameOrPath) return e.get();
            continue;
        }
        if (e->transform_.parent_ || e->name != first) continue;
        Transform* t = e->transform_.Find(nameOrPath.substr(first.size() + 1));
        if (t && t->GetEntity().activeInHierarchy_) return &t->GetEntity();
    }
    return nullptr;
}

Entity* World::FindWithTag(std::string_view tag) const {
    for (auto& [seq, e] : entities_)
        if (!e->prototype_ && e->activeInHierarchy_ && !e->destroyRequested_ && e->tag == tag)
            return e.get();
    return nullptr;
}

std::vector<Entity*> World::FindAllWithTag(std::string_view tag) const {
    std::vector<Entity*> out;
    for (auto& [seq, e] : entities_)
        if (!e->prototype_ && e->activeInHierarchy_ && !e->destroyRequested_ && e->tag == tag)
            out.push_back(e.get());
    return out;
}

// Includes inactive roots and those awaiting destruction, unlike the searches above.
std::vector<Entity*> World::RootEntities() const {
    std::vector<Entity*> out;
    for (auto& [seq, e] : entities_)
        if (!e->prototype_ && !e->transform_.parent_) out.push_back(e.get());
    return out;
}

// ---- slots and application ------------------------------------------------------------------

void* World::GetSlot(std::type_index type) const {
    auto it = slots_.find(type);
    return it == slots_.end() ? nullptr : it->second;
}

void World::SetSlot(std::type_index type, void* value) {
    slots_[type] = value;
}

void World::SetApplicationPaused(bool paused) {
    Scope scope(*this);
    if (app_.paused == paused) return;
    app_.paused = paused;
    store_->Save();
    for (auto& s : systems_) s->OnApplicationPause(paused);
    // Holds Refs because a callback may destroy components further down the list.
    std::vector<Ref<Component>> all;
    for (auto& [seq, e] : entities_)
        if (!e->prototype_)
            for (auto& c : e->components_) all.emplace_back(c.get());
    for (auto& ref : all)
        if (Component* c = ref.Get(); c && c->IsActiveAndEnabled()) c->OnApplicationPause(paused);
    applicationPaused.Invoke(paused);
}

void World::ClearSlotsOf(Component* c) {
    // A slot may hold the address of the complete object, which with multiple inheritance can
    // differ from the Component pointer, so both are compared. Entries are nulled, not erased.
    void* mostDerived = dynamic_cast<void*>(c);
    for (auto& [type, value] : slots_)
        if (value == c || value == mostDerived) value = nullptr;
}

// ---- shorthands -----------------------------------------------------------------------------

Entity* Instantiate(const Entity& original, const InstantiateParams& params) {
    // Like the shorthands below, this needs a world to be current on the calling thread.
    return World::Current()->Instantiate(original, params);
}
Entity* InstantiateTemplate(std::string_view name, const InstantiateParams& params) {
    return World::Current()->InstantiateTemplate(name, params);
}
void Destroy(Object* object, float delay) {
    World::Current()->Destroy(object, delay);
}
Entity* FindEntity(std::string_view nameOrPath) {
    return World::Current()->Find(nameOrPath);
}
Entity* FindWithTag(std::string_view tag) {
    return World::Current()->FindWithTag(tag);
}

}  // namespace engine
