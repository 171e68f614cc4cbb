/*
 * Casts a ray through a Bullet world, with closed-form tests for boxes, spheres and capsules and
 * Bullet's own test for other shapes. CastRay gives the broadphase a Caster, whose process filters
 * each candidate object; Cast then takes the segment into the shape's frame and tests it, going
 * through compounds child by child. Hits are fractions of the segment, and the caller's callback
 * holds the cutoff in m_closestHitFraction. The closed-form tests report nothing when the ray
 * starts inside the shape.
 */
#include "engine/physics/RayCaster.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace engine {

namespace {

struct LocalHit {
    btScalar fraction;
    btVector3 normal;  // in the shape's frame
};

// Entering hit of the segment p + t d (t in 0..1) with a box of half extents h; none when the
// segment starts inside.
std::optional<LocalHit> RayBox(const btVector3& p, const btVector3& d, const btVector3& h) {
    // The segment is in the box between its latest entry and earliest exit over the three axes.
    // For p = (-3, 0, 0), d = (4, 0, 0) and h = (1, 1, 1), x gives t1 = 0.5 and t2 = 1 while y and
    // z set no limit, so the hit is at 0.5 with normal (-1, 0, 0).
    btScalar enter = -std::numeric_limits<btScalar>::infinity();
    btScalar exit = std::numeric_limits<btScalar>::infinity();
    int axis = -1;
    btScalar sign = 0;
    for (int i = 0; i < 3; ++i) {
        // Parallel to this pair of faces, where dividing would blow up: the ray either misses
        // altogether or the axis sets no limit.
        if (std::fabs(d[i]) < 1e-12f) {
            if (p[i] < -h[i] || p[i] > h[i]) return std::nullopt;
            continue;
        }
        btScalar t1 = (-h[i] - p[i]) / d[i];
        btScalar t2 = (h[i] - p[i]) / d[i];
        btScalar s = -1;  // entering through the -h face
        // Going in the negative direction the ray meets the +h face first, so times and normal are
        // switched.
        if (t1 > t2) {
            std::swap(t1, t2);
            s = 1;
        }
        if (t1 > enter) {
            enter = t1;
            axis = i;
            sign = s;
        }
        exit = std::min(exit, t2);
        if (enter > exit) return std::nullopt;
    }
    // A negative entry means the start is inside or past the box, and above 1 the box is out of
    // reach. The axis stays -1 when the segment has no length.
    if (axis < 0 || enter < 0 || enter > 1) return std::nullopt;
    btVector3 n(0, 0, 0);
    n[axis] = sign;
    return LocalHit{enter, n};
}

std::optional<LocalHit> RaySphere(const btVector3& p, const btVector3& d, const btVector3& centre,
                                  btScalar r) {
    btVector3 m = p - centre;
    btScalar c = m.dot(m) - r * r;
    if (c <= 0) return std::nullopt;  // starts inside
    btScalar a = d.dot(d), b = m.dot(d);
    // Outside the sphere and not heading towards its centre, the ray cannot enter. Testing a here
    // also keeps a zero length out of the division.
    if (a <= 0 || b >= 0) return std::nullopt;
    btScalar disc = b * b - a * c;
    if (disc < 0) return std::nullopt;
    // The smaller root is the entry. For m = (-3, 0, 0), d = (4, 0, 0) and r = 1: a = 16, b = -12,
    // c = 8, disc = 16, so t = (12 - 4) / 16 = 0.5.
    btScalar t = (-b - std::sqrt(disc)) / a;
    if (t < 0 || t > 1) return std::nullopt;
    // The hit point lies r away from the centre, so dividing by r gives a unit normal.
    return LocalHit{t, (m + d * t) / r};
}

std::optional<LocalHit> RayCapsule(const btVector3& p, const btVector3& d, int up, btScalar r,
                                   btScalar half) {
    // Starting inside the capsule reports nothing.
    btVector3 onAxis(0, 0, 0);
    onAxis[up] = std::clamp(p[up], -half, half);
    if ((p - onAxis).length2() <= r * r) return std::nullopt;
    std::optional<LocalHit> best;
    btVector3 pp = p, dd = d;
    // Without the part along the axis, the side of the capsule becomes a circle in a plane.
    pp[up] = 0;
    dd[up] = 0;
    btScalar a = dd.dot(dd);
    // A ray along the axis cannot enter through the side; the end spheres alone decide.
    if (a > 1e-12f) {
        btScalar b = pp.dot(dd), c = pp.dot(pp) - r * r;
        btScalar disc = b * b - a * c;
        if (disc >= 0) {
            btScalar t = (-b - std::sqrt(disc)) / a;
            btScalar y = p[up] + d[up] * t;
            // This solves for an endless cylinder, so a hit beyond the straight part is left to
            // the end spheres.
            if (t >= 0 && t <= 1 && std::fabs(y) <= half) {
                btVector3 n = pp + dd * t;
                best = LocalHit{t, n / r};
            }
        }
    }
    for (btScalar end : {-half, half}) {
        btVector3 centre(0, 0, 0);
        centre[up] = end;
        auto hit = RaySphere(p, d, centre, r);
        // The inner halves of the end spheres lie within the capsule, so from outside the nearest
        // hit is always on its real surface.
        if (hit && (!best || hit->fraction < best->fraction)) best = hit;
    }
    return best;
}

// Hands the library's own hits on, naming the compound child they came from.
struct ChildForwarder : btCollisionWorld::RayResultCallback {
    ChildForwarder(btCollisionWorld::RayResultCallback& inner, int child)
        : inner(inner), child(child) {
        // Bullet's test reads flags and cutoff from this object, so both have to match the
        // caller's callback from the start.
        m_flags = inner.m_flags;
        m_closestHitFraction = inner.m_closestHitFraction;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        btCollisionWorld::LocalShapeInfo info{-1, child};
        // Replaces the shape info with the child's index. It lives on the stack, so the callback
        // may read it only during the call. Outside a compound child is -1 and Bullet's info
        // stays.
        if (child >= 0) r.m_localShapeInfo = &info;
        btScalar result = inner.addSingleResult(r, normalInWorld);
        // Takes over the cutoff the caller has just set, so later parts of the same shape are
        // tested against it.
        m_closestHitFraction = inner.m_closestHitFraction;
        return result;
    }
    btCollisionWorld::RayResultCallback& inner;
    int child;
};

struct Caster : btBroadphaseRayCallback {
    Caster(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& cb)
        : from(from), to(to), cb(cb) {
        btVector3 dir = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            // The broadphase tests bounds with inverse directions; a large number stands in where
            // a component is 0.
            m_rayDirectionInverse[i] = dir[i] == 0 ? BT_LARGE_FLOAT : 1 / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        // The direction has unit length, so this is the length of the ray: 10 for a ray from x = 0
        // to x = 10.
        m_lambda_max = dir.dot(to - from);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        // Nothing can be nearer than a hit at fraction 0, so further objects are skipped.
        if (cb.m_closestHitFraction == 0) return false;
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!cb.needsCollision(const_cast<btBroadphaseProxy*>(proxy))) return true;
        Cast(object, object->getCollisionShape(), object->getWorldTransform(), -1);
        return true;
    }

    void Report(const btCollisionObject* object, const btTransform& pose, int child,
                const LocalHit& hit) {
        // Only hits nearer than the cutoff go on. Lowering the cutoff is up to the callback, so
        // one that gathers all hits can leave it alone.
        if (hit.fraction >= cb.m_closestHitFraction) return;
        btCollisionWorld::LocalShapeInfo info{-1, child};
        btVector3 normal = pose.getBasis() * hit.normal;
        btCollisionWorld::LocalRayResult r(object, child >= 0 ? &info : nullptr, normal,
                                           hit.fraction);
        cb.addSingleResult(r, true);
    }

    void Cast(const btCollisionObject* object, const btCollisionShape* shape,
              const btTransform& pose, int child) {
        const btTransform inverse = pose.inverse();
        const btVector3 p = inverse * from;
        // A pose only turns and moves, so a fraction found in the shape's frame holds in the world
        // as well.
        const btVector3 d = inverse * to - p;
        std::optional<LocalHit> hit;
        switch (shape->getShapeType()) {
            case BOX_SHAPE_PROXYTYPE:
                hit =
                    RayBox(p, d, static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin());
                break;
            case SPHERE_SHAPE_PROXYTYPE:
                hit = RaySphere(p, d, btVector3(0, 0, 0),
                                static_cast<const btSphereShape*>(shape)->getRadius());
                break;
            case CAPSULE_SHAPE_PROXYTYPE: {
                auto* capsule = static_cast<const btCapsuleShape*>(shape);
                hit = RayCapsule(p, d, capsule->getUpAxis(), capsule->getRadius(),
                                 capsule->getHalfHeight());
                break;
            }
            case COMPOUND_SHAPE_PROXYTYPE: {
                auto* compound = static_cast<const btCompoundShape*>(shape);
                // Each child is cast with its own pose and index, and reports its hits itself, so
                // there is nothing left to report here.
                for (int i = 0; i < compound->getNumChildShapes(); ++i)
                    Cast(object, compound->getChildShape(i), pose * compound->getChildTransform(i),
                         i);
                return;
            }
            // A body's compound holds such a placeholder, which has no volume to hit.
            case EMPTY_SHAPE_PROXYTYPE:
                return;
            default: {
                ChildForwarder forward(cb, child);
                // World positions rather than p and d, because rayTestSingle applies the pose
                // itself.
                btTransform a(btQuaternion::getIdentity(), from),
                    b(btQuaternion::getIdentity(), to);
                btCollisionWorld::rayTestSingle(a, b, const_cast<btCollisionObject*>(object), shape,
                                                pose, forward);
                return;
            }
        }
        if (hit) Report(object, pose, child, *hit);
    }

    btVector3 from, to;
    btCollisionWorld::RayResultCallback& cb;
};

}  // namespace

void CastRay(btCollisionWorld& world, const btVector3& from, const btVector3& to,
             btCollisionWorld::RayResultCallback& callback) {
    Caster caster(from, to, callback);
    world.getBroadphase()->rayTest(from, to, caster);
}

}  // namespace engine
