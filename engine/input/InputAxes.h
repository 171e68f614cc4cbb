#pragma once
// Virtual axes driven by pairs of keys. A pressed key moves the value towards +-1 at
// `sensitivity` per second; released, it falls back to 0 at `gravity` per second; pressing the
// opposite key snaps through 0 first.
#include <string>
#include <vector>

#include "engine/input/KeyCode.h"

namespace engine {

struct KeyAxis {
    std::string name;
    std::vector<KeyCode> positive;
    std::vector<KeyCode> negative;
    float gravity = 3;
    float sensitivity = 3;
    bool snap = true;
    float value = 0;
    float raw = 0;
};

class InputAxes {
public:
    InputAxes();
    // Advances every key axis with the keys held now over `dt` seconds.
    template <class IsHeld>
    void Update(const IsHeld& held, float dt) {
        for (auto& axis : axes_) Step(axis, held, dt);
    }
    const KeyAxis* Find(std::string_view name) const;
    KeyAxis* Find(std::string_view name);
    void Add(KeyAxis axis) { axes_.push_back(std::move(axis)); }
    void ResetValues();

private:
    template <class IsHeld>
    static void Step(KeyAxis& axis, const IsHeld& held, float dt) {
        bool plus = false, minus = false;
        for (KeyCode k : axis.positive) plus = plus || held(k);
        for (KeyCode k : axis.negative) minus = minus || held(k);
        float target = (plus ? 1.0f : 0.0f) - (minus ? 1.0f : 0.0f);
        axis.raw = target;
        Advance(axis, target, dt);
    }
    static void Advance(KeyAxis& axis, float target, float dt);
    std::vector<KeyAxis> axes_;
};

}  // namespace engine
