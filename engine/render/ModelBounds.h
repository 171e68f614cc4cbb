#pragma once
// The world-space box round every mesh drawn under an object: what a camera must take in to show
// it whole, and what a model's collider should match.
#include "engine/math/Vec.h"

namespace engine {

class Entity;

// False when nothing under `root` (itself included) has a mesh to draw.
bool ModelBounds(Entity& root, Vec3& lo, Vec3& hi);

}  // namespace engine
