#pragma once
// Internal to the physics layer: casts a ray through the simulation like the library's own ray
// test, but with exact tests for boxes, spheres and capsules. The library's general convex ray
// test misses large boxes (a map-sized floor) about a third of the time. Compound children are
// reported with their index in LocalShapeInfo::m_triangleIndex, as the library does.
#include <btBulletDynamicsCommon.h>

namespace engine {

void CastRay(btCollisionWorld& world, const btVector3& from, const btVector3& to,
             btCollisionWorld::RayResultCallback& callback);

}  // namespace engine
