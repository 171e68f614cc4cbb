/*
 * Turns the contact points the solver left behind into enter and exit callbacks, one per pair of
 * colliders. Scan compares this step's touching pairs with the remembered ones and queues an event
 * for each difference; Deliver then empties the queue and calls the listeners, so callbacks run
 * outside the walk over manifolds. A pair counts as entered only once Deliver starts announcing
 * it, and exits are sent only for entered pairs. ColliderRemoved bypasses the queue and sends its
 * exits at once. Since callbacks can destroy colliders or change the pair map, references and
 * pairs are checked again between calls.
 */
#include "engine/physics/ContactTracker.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/Entity.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsListeners.h"
#include "engine/physics/PhysicsObject.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {
// Solid surfaces closer than this count as touching; resting contacts hover around zero.
constexpr float kSolidTouchDistance = 0.01f;

// A destroy request on any ancestor silences the component too, so the whole parent chain is
// walked.
bool Listening(const Component& c) {
    if (c.IsDestroyRequested() || !c.IsActiveAndEnabled()) return false;
    for (const Transform* t = &c.GetTransform(); t; t = t->Parent())
        if (t->GetEntity().IsDestroyRequested()) return false;
    return true;
}

// Adds one point as seen from `self`. The normal ends up pointing towards `self` on both sides, so
// the summed impulse is the push that `self` received.
void AddContact(Collision& side, Collider& self, Collider& other, const btManifoldPoint& p,
                bool selfIsA) {
    ContactPoint cp;
    cp.point = FromBt((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
    // The manifold normal points from its second object towards its first.
    cp.normal = FromBt(selfIsA ? p.m_normalWorldOnB : -p.m_normalWorldOnB);
    cp.separation = p.getDistance();
    cp.thisCollider = &self;
    cp.otherCollider = &other;
    side.impulse += cp.normal * p.getAppliedImpulse();
    side.contacts.push_back(cp);
}

// Relative velocity is the other's minus self's: if self moves at 3 along x and the other rests,
// self sees -3 and the other side's record holds +3.
Collision MakeCollision(Collider& self, Collider& other, const Vec3& selfVelocity,
                        const Vec3& otherVelocity) {
    Collision c;
    c.collider = &other;
    c.entity = &other.GetEntity();
    c.rigidbody = other.AttachedRigidbody();
    c.thisCollider = &self;
    c.relativeVelocity = otherVelocity - selfVelocity;
    return c;
}
}  // namespace

// Orders the two sequence numbers so that a pair has one key whichever way round it is reported: 7
// and 3 give {3, 7}, as do 3 and 7.
ContactTracker::Key ContactTracker::KeyOf(const Collider& a, const Collider& b) {
    std::uint64_t x = a.Sequence(), y = b.Sequence();
    return x < y ? Key{x, y} : Key{y, x};
}

bool ContactTracker::Touching(const Collider& a, const Collider& b) const {
    return pairs_.count(KeyOf(a, b)) != 0;
}

// Finds or creates the pair and marks it seen in this step. `ca` must belong to `A` and `cb` to
// `B`, because the step velocities are matched to the colliders by that order, while the pair
// itself is stored in sequence order.
ContactTracker::Pair& ContactTracker::Touch(Collider& ca, Collider& cb, bool trigger,
                                            std::uint64_t step, const PhysicsObject& A,
                                            const PhysicsObject& B) {
    Key key = KeyOf(ca, cb);
    auto [it, inserted] = pairs_.try_emplace(key);
    Pair& pair = it->second;
    if (inserted) {
        bool aFirst = ca.Sequence() < cb.Sequence();
        pair.a = aFirst ? &ca : &cb;
        pair.b = aFirst ? &cb : &ca;
        pair.trigger = trigger;
        // Index of the event pushed below, through which Scan adds the contact points of this same
        // step.
        pair.pendingEvent = events_.size();
        Event e;
        e.enter = true;
        e.trigger = trigger;
        e.key = key;
        e.a = pair.a;
        e.b = pair.b;
        if (!trigger) {
            Vec3 va = FromBt(A.stepVelocity), vb = FromBt(B.stepVelocity);
            // ca sits on the manifold's A side.
            Vec3 vx = aFirst ? va : vb, vy = aFirst ? vb : va;
            e.forA = MakeCollision(*pair.a.Get(), *pair.b.Get(), vx, vy);
            e.forB = MakeCollision(*pair.b.Get(), *pair.a.Get(), vy, vx);
        }
        events_.push_back(std::move(e));
    } else if (pair.seen != step) {
        // The pair is older than this step, so it has no enter event to fill. The largest size_t
        // fails Scan's bounds check, and an old index could otherwise hit an unrelated event.
        pair.pendingEvent = static_cast<size_t>(-1);
    }
    pair.seen = step;
    return pair;
}

// `step` must differ from the previous scan's value, since a pair is ended when its `seen` does
// not match it.
void ContactTracker::Scan(btDispatcher& dispatcher, std::uint64_t step) {
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int n = m->getNumContacts();
        if (n == 0) continue;
        PhysicsObject* A = PhysicsObject::Of(m->getBody0());
        PhysicsObject* B = PhysicsObject::Of(m->getBody1());
        if (!A || !B) continue;
        const bool trigger = A->IsTrigger() || B->IsTrigger();
        // Triggers need real overlap, while solids may be slightly apart: a gap of 0.004 is a
        // touch for solids but not for a trigger.
        const float limit = trigger ? 0.0f : kSolidTouchDistance;
        // Most manifolds join two single colliders: one pair for all their points.
        const bool single = A->Single() && B->Single();
        Pair* pair = nullptr;
        Collider* pairFirst = nullptr;  // the collider of this pair on the manifold's A side
        for (int j = 0; j < n; ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            if (p.getDistance() > limit) continue;
            Collider* ca = A->ColliderAt(p.m_index0);
            Collider* cb = B->ColliderAt(p.m_index1);
            if (!ca || !cb || ca == cb) continue;
            // With a compound on either side each point may belong to a different child, so the
            // pair is looked up again per point.
            if (!single || !pair) {
                pair = &Touch(*ca, *cb, trigger, step, *A, *B);
                pairFirst = ca;
            }
            if (!trigger && pair->pendingEvent < events_.size()) {
                Event& e = events_[pair->pendingEvent];
                // The pair is in sequence order, the point in manifold order; this tells which
                // side the normal has to be flipped for.
                bool aIsManifoldFirst = pair->a.Get() == pairFirst;
                AddContact(e.forA, *pair->a.Get(), *pair->b.Get(), p, aIsManifoldFirst);
                AddContact(e.forB, *pair->b.Get(), *pair->a.Get(), p, !aIsManifoldFirst);
            }
        }
    }
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (it->second.seen == step) {
            ++it;
            continue;
        }
        // A pair that ended before its enter was delivered is dropped without an exit, and Deliver
        // skips the queued enter when it no longer finds the key.
        if (it->second.entered) {
            Event e;
            e.enter = false;
            e.trigger = it->second.trigger;
            e.key = it->first;
            e.a = it->second.a;
            e.b = it->second.b;
            if (!e.trigger && e.a && e.b) {
                e.forA = MakeCollision(*e.a.Get(), *e.b.Get(), {}, {});
                e.forB = MakeCollision(*e.b.Get(), *e.a.Get(), {}, {});
            }
            events_.push_back(std::move(e));
        }
        it = pairs_.erase(it);
    }
}

void ContactTracker::Deliver() {
    std::vector<Event> events;
    // Taking the queue first leaves the member empty, so callbacks cannot disturb the list being
    // walked.
    events.swap(events_);
    for (Event& e : events) {
        Collider* a = e.a.Get();
        Collider* b = e.b.Get();
        if (!a || !b) continue;
        if (e.enter) {
            // A callback before this one may have ended the pair already.
            auto it = pairs_.find(e.key);
            if (it == pairs_.end()) continue;
            // Set before the first callback, so that if it removes one of the colliders,
            // ColliderRemoved finds an entered pair and sends the exit.
            it->second.entered = true;
            Send(*a, e.b, true, e.trigger, e.trigger ? nullptr : &e.forA);
            // The first callback may have ended the pair or destroyed a collider; the second side
            // is then not told of an enter.
            if (!pairs_.count(e.key) || !e.a || !e.b) continue;
            Send(*e.b.Get(), e.a, true, e.trigger, e.trigger ? nullptr : &e.forB);
        } else {
            Send(*a, e.b, false, e.trigger, e.trigger ? nullptr : &e.forA);
            if (e.a && e.b) Send(*e.b.Get(), e.a, false, e.trigger, e.trigger ? nullptr : &e.forB);
        }
    }
}

void ContactTracker::ColliderRemoved(Collider& collider) {
    ending_.clear();
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (it->second.a.Get() == &collider || it->second.b.Get() == &collider) {
            if (it->second.entered) ending_.push_back(it->second);
            // Pairs leave the map before any callback runs, so Touching already reports false
            // inside the exit callbacks.
            it = pairs_.erase(it);
        } else {
            ++it;
        }
    }
    // Callbacks may remove more colliders and reuse the scratch list.
    std::vector<Pair> ending;
    ending.swap(ending_);
    for (const Pair& pair : ending) EndPair(pair);
}

void ContactTracker::EndPair(const Pair& pair) {
    Collider* a = pair.a.Get();
    Collider* b = pair.b.Get();
    if (!a || !b) return;
    Collision forA, forB;
    if (!pair.trigger) {
        // Exits carry no contacts and zero relative velocity, only who was involved.
        forA = MakeCollision(*a, *b, {}, {});
        forB = MakeCollision(*b, *a, {}, {});
    }
    Send(*a, pair.b, false, pair.trigger, pair.trigger ? nullptr : &forA);
    if (pair.a && pair.b)
        Send(*pair.b.Get(), pair.a, false, pair.trigger, pair.trigger ? nullptr : &forB);
}

// Notifies the collider's own entity, its body's entity and, for triggers, the root of the
// hierarchy; an entity filling several of these roles is told once.
void ContactTracker::Send(Collider& self, const Ref<Collider>& other, bool enter, bool trigger,
                          const Collision* collision) {
    Entity* targets[3] = {&self.GetEntity(), nullptr, nullptr};
    if (Rigidbody* body = self.AttachedRigidbody()) targets[1] = &body->GetEntity();
    if (trigger) targets[2] = &self.GetTransform().Root().GetEntity();
    Ref<Collider> selfRef(&self);
    // Listeners are collected as references before the first call, because a callback may add or
    // destroy components while they are being visited.
    std::vector<Ref<Component>> listeners;
    for (int i = 0; i < 3; ++i) {
        Entity* e = targets[i];
        if (!e || (i > 0 && e == targets[0]) || (i > 1 && e == targets[1])) continue;
        for (auto& c : e->Components()) listeners.emplace_back(c.get());
    }
    for (auto& ref : listeners) {
        Component* c = ref.Get();
        // Checked before every call, as an earlier listener may have destroyed this component or
        // either collider, or disabled this component.
        if (!c || !other || !selfRef || !Listening(*c)) continue;
        if (trigger) {
            auto* l = dynamic_cast<ITriggerListener*>(c);
            if (!l) continue;
            if (enter)
                l->OnTriggerEnter(*other.Get());
            else
                l->OnTriggerExit(*other.Get());
        } else {
            auto* l = dynamic_cast<ICollisionListener*>(c);
            if (!l || !collision) continue;
            if (enter)
                l->OnCollisionEnter(*collision);
            else
                l->OnCollisionExit(*collision);
        }
    }
}

}  // namespace engine
