/*
 * Changes one axis of a transform's position, rotation or scale. Each public setter picks the axis
 * as a pointer to a Vec3 member and hands it to a helper for its property, which supplies the
 * matching getter and setter to SetAxis. SetAxis does the actual work, so a new property needs
 * only one more helper and its three setters.
 */
#include "core/ExtensionsMethods.h"

namespace game::ExtensionsMethods {

namespace {
using engine::Transform;
using engine::Vec3;

// Reads a vector property, replaces one axis and writes it back.
template <class Get, class Set>
void SetAxis(Transform& t, float Vec3::*axis, float value, Get get, Set set) {
    // A copy of the whole vector: changing it does not touch the transform until set is called.
    // From (1, 2, 3), setting y to 5 writes back (1, 5, 3).
    Vec3 v = (t.*get)();
    v.*axis = value;
    (t.*set)(v);
}

// The getter and setter must belong to the same property and space; mixing world and local here
// would overwrite the other two axes with values from the wrong space.
void Position(Transform& t, float Vec3::*axis, float v) {
    SetAxis(t, axis, v, &Transform::Position, &Transform::SetPosition);
}
void LocalPosition(Transform& t, float Vec3::*axis, float v) {
    SetAxis(t, axis, v, &Transform::LocalPosition, &Transform::SetLocalPosition);
}
void Euler(Transform& t, float Vec3::*axis, float v) {
    SetAxis(t, axis, v, &Transform::EulerAngles, &Transform::SetEulerAngles);
}
void LocalEuler(Transform& t, float Vec3::*axis, float v) {
    SetAxis(t, axis, v, &Transform::LocalEulerAngles, &Transform::SetLocalEulerAngles);
}
void LocalScale(Transform& t, float Vec3::*axis, float v) {
    SetAxis(t, axis, v, &Transform::LocalScale, &Transform::SetLocalScale);
}
}  // namespace

void SetPositionX(Transform& t, float x) {
    Position(t, &Vec3::x, x);
}
void SetPositionY(Transform& t, float y) {
    Position(t, &Vec3::y, y);
}
void SetPositionZ(Transform& t, float z) {
    Position(t, &Vec3::z, z);
}

void SetLocalPositionX(Transform& t, float x) {
    LocalPosition(t, &Vec3::x, x);
}
void SetLocalPositionY(Transform& t, float y) {
    LocalPosition(t, &Vec3::y, y);
}
void SetLocalPositionZ(Transform& t, float z) {
    LocalPosition(t, &Vec3::z, z);
}

void SetEulerX(Transform& t, float x) {
    Euler(t, &Vec3::x, x);
}
void SetEulerY(Transform& t, float y) {
    Euler(t, &Vec3::y, y);
}
void SetEulerZ(Transform& t, float z) {
    Euler(t, &Vec3::z, z);
}

void SetLocalEulerX(Transform& t, float x) {
    LocalEuler(t, &Vec3::x, x);
}
void SetLocalEulerY(Transform& t, float y) {
    LocalEuler(t, &Vec3::y, y);
}
void SetLocalEulerZ(Transform& t, float z) {
    LocalEuler(t, &Vec3::z, z);
}

void SetLocalScaleX(Transform& t, float x) {
    LocalScale(t, &Vec3::x, x);
}
void SetLocalScaleY(Transform& t, float y) {
    LocalScale(t, &Vec3::y, y);
}
void SetLocalScaleZ(Transform& t, float z) {
    LocalScale(t, &Vec3::z, z);
}

}  // namespace game::ExtensionsMethods
