#pragma once
// Internal to the physics layer: which collider pairs touch, and the enter and exit callbacks
// that follow from it. After each step the contacts are compared with the previous step's; the
// callbacks run once the whole comparison is done, so they may change or remove anything.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/PhysicsTypes.h"

class btDispatcher;

namespace engine {

class Collider;
struct PhysicsObject;

class ContactTracker {
public:
    // Reads the contacts of the step just taken and queues enter and exit callbacks.
    void Scan(btDispatcher& dispatcher, std::uint64_t step);
    // Runs the queued callbacks.
    void Deliver();
    // The collider leaves the simulation: the pairs it was in end now, with their exits.
    void ColliderRemoved(Collider& collider);
    size_t PairCount() const { return pairs_.size(); }
    bool Touching(const Collider& a, const Collider& b) const;

private:
    struct Key {
        std::uint64_t a, b;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const { return std::hash<std::uint64_t>()(k.a * 31 + k.b); }
    };
    struct Pair {
        Ref<Collider> a, b;  // a has the lower creation sequence
        bool trigger = false;
        bool entered = false;  // its enter callback has been delivered
        std::uint64_t seen = 0;
        size_t pendingEvent = 0;  // index of its enter event during the scan that found it
    };
    struct Event {
        bool enter = false;
        bool trigger = false;
        Key key{};
        Ref<Collider> a, b;
        Collision forA, forB;  // solid pairs only
    };
    static Key KeyOf(const Collider& a, const Collider& b);
    Pair& Touch(Collider& ca, Collider& cb, bool trigger, std::uint64_t step,
                const PhysicsObject& A, const PhysicsObject& B);
    void Send(Collider& self, const Ref<Collider>& other, bool enter, bool trigger,
              const Collision* collision);
    void EndPair(const Pair& pair);

    std::unordered_map<Key, Pair, KeyHash> pairs_;
    std::vector<Event> events_;
    std::vector<Pair> ending_;  // scratch
};

}  // namespace engine
