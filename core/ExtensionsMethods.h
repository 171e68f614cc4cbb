#pragma once
// Single-axis setters for transforms: each changes one component of a position, rotation or
// scale and keeps the other two as they are.
#include "engine/core/Transform.h"

namespace game::ExtensionsMethods {

void SetPositionX(engine::Transform& t, float x);
void SetPositionY(engine::Transform& t, float y);
void SetPositionZ(engine::Transform& t, float z);

void SetLocalPositionX(engine::Transform& t, float x);
void SetLocalPositionY(engine::Transform& t, float y);
void SetLocalPositionZ(engine::Transform& t, float z);

// World Euler angles in degrees.
void SetEulerX(engine::Transform& t, float x);
void SetEulerY(engine::Transform& t, float y);
void SetEulerZ(engine::Transform& t, float z);

void SetLocalEulerX(engine::Transform& t, float x);
void SetLocalEulerY(engine::Transform& t, float y);
void SetLocalEulerZ(engine::Transform& t, float z);

void SetLocalScaleX(engine::Transform& t, float x);
void SetLocalScaleY(engine::Transform& t, float y);
void SetLocalScaleZ(engine::Transform& t, float z);

}  // namespace game::ExtensionsMethods
