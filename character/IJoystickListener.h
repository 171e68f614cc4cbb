#pragma once
// Hears the virtual joystick every frame: a direction (x right, y forward) whose length, 0 to 1,
// is the stick's strength.
#include "engine/math/Vec.h"

namespace game {

class IJoystickListener {
public:
    virtual ~IJoystickListener() = default;
    virtual void SetDelta(engine::Vec2 delta) = 0;
};

}  // namespace game
