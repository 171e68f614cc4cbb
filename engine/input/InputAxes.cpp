/*
 * Eases each key axis towards the target of -1, 0 or 1 that the header's Step derives from the
 * held keys. Opposite keys held together cancel to 0, so the value then falls back by gravity.
 */
#include "engine/input/InputAxes.h"

#include <algorithm>

namespace engine {

InputAxes::InputAxes() {
    axes_.push_back(
        {"Horizontal", {KeyCode::D, KeyCode::RightArrow}, {KeyCode::A, KeyCode::LeftArrow}});
    axes_.push_back({"Vertical", {KeyCode::W, KeyCode::UpArrow}, {KeyCode::S, KeyCode::DownArrow}});
}

const KeyAxis* InputAxes::Find(std::string_view name) const {
    for (const auto& a : axes_)
        if (a.name == name) return &a;
    return nullptr;
}

KeyAxis* InputAxes::Find(std::string_view name) {
    for (auto& a : axes_)
        if (a.name == name) return &a;
    return nullptr;
}

// Clears only the state; bindings and rates stay.
void InputAxes::ResetValues() {
    for (auto& a : axes_) a.value = a.raw = 0;
}

void InputAxes::Advance(KeyAxis& axis, float target, float dt) {
    float& v = axis.value;
    if (target != 0) {
        // Reversing direction starts from the middle rather than sweeping through it.
        if (axis.snap && v * target < 0) v = 0;
        float step = axis.sensitivity * dt;
        // The clamp prevents overshoot: at sensitivity 3 and dt 0.1 the step is 0.3, so 0.9
        // becomes 1, not 1.2.
        v = target > 0 ? std::min(target, v + step) : std::max(target, v - step);
    } else {
        float step = axis.gravity * dt;
        v = v > 0 ? std::max(0.0f, v - step) : std::min(0.0f, v + step);
    }
}

}  // namespace engine
