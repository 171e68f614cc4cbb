#pragma once
// The components of one type that are active and enabled in a world, kept by the components'
// own OnEnable and OnDisable, so that systems which want them every frame (cameras, canvases,
// renderers, the audio listener) do not search the whole scene for them:
//
//   void Camera::OnEnable() { ActiveComponents<Camera>::Add(this); }
//   void Camera::OnDisable() { ActiveComponents<Camera>::Remove(this); }
//   ActiveComponents<Camera>::ForEach(world, [](Camera& c) { ... });
//
// They come in the order a search of the scene finds them: by entity, then by component, in
// creation order. A component enabled while a pass is running may or may not be seen by it.
#include <algorithm>
#include <cstdint>
#include <tuple>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Entity.h"
#include "engine/core/PerWorld.h"
#include "engine/core/World.h"

namespace engine {

template <class T>
class ActiveComponents {
public:
    static void Add(T* c) {
        if (c->GetEntity().IsPrototype()) return;
        List* list = ListOf(c->GetWorld());
        if (!list) return;
        Slot slot{KeyOf(c), c};
        auto& slots = list->slots;
        // Usually the newest object of the world, so it goes at the end.
        if (slots.empty() || slots.back().key < slot.key) {
            slots.push_back(slot);
            return;
        }
        auto at = std::lower_bound(slots.begin(), slots.end(), slot, Before);
        if (at != slots.end() && at->key == slot.key) {
            at->component = c;  // a hole it left earlier, or already there
            return;
        }
        slots.insert(at, slot);
    }

    static void Remove(T* c) {
        List* list = ListOf(c->GetWorld());
        if (!list) return;
        Slot key{KeyOf(c), c};
        auto at = std::lower_bound(list->slots.begin(), list->slots.end(), key, Before);
        if (at == list->slots.end() || at->component != c) return;
        // A hole keeps the order searchable; it is closed before the next pass reads the list.
        at->component = nullptr;
        ++list->holes;
    }

    // Calls f(T&) for each, in order. f may enable, disable and destroy components.
    template <class F>
    static void ForEach(World& world, F&& f) {
        List* list = ListOf(world);
        if (!list) return;
        if (list->passes == 0) Compact(*list);
        ++list->passes;
        for (size_t i = 0; i < list->slots.size(); ++i)
            if (T* c = list->slots[i].component; c && Live(*c)) f(*c);
        --list->passes;
    }

    // The first one that `accept` takes, or none.
    template <class P>
    static T* Find(World& world, P&& accept) {
        List* list = ListOf(world);
        if (!list) return nullptr;
        for (size_t i = 0; i < list->slots.size(); ++i)
            if (T* c = list->slots[i].component; c && Live(*c) && accept(*c)) return c;
        return nullptr;
    }

    static std::vector<T*> All(World& world) {
        std::vector<T*> out;
        ForEach(world, [&](T& c) { out.push_back(&c); });
        return out;
    }

private:
    using Key = std::tuple<std::uint64_t, std::uint64_t>;  // entity, then component
    struct Slot {
        Key key;
        T* component;  // none once removed; the key stays so the list stays sorted
    };
    struct List {
        std::vector<Slot> slots;
        size_t holes = 0;
        int passes = 0;  // ForEach calls under way: the list is not compacted under them
    };

    static Key KeyOf(const T* c) { return {c->GetEntity().Sequence(), c->Sequence()}; }
    static bool Before(const Slot& a, const Slot& b) { return a.key < b.key; }
    // Waiting for its deferred destroy at the end of the frame: no longer counted.
    static bool Live(const T& c) {
        return !c.IsDestroyRequested() && !c.GetEntity().IsDestroyRequested();
    }
    static void Compact(List& list) {
        if (list.holes == 0) return;
        std::erase_if(list.slots, [](const Slot& s) { return s.component == nullptr; });
        list.holes = 0;
    }
    static List* ListOf(World& world) {
        static const char key = 0;
        auto* values = world.System<PerWorldValues>();
        return values ? &values->GetOrCreate<List>(&key) : nullptr;
    }
};

}  // namespace engine
