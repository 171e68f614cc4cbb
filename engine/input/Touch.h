#pragma once
// One finger on the screen. Positions are pixels, origin bottom left, y up; finger identifiers
// are small non-negative numbers that stay the same while the finger is down.
#include "engine/core/Enums.h"
#include "engine/math/Vec.h"

namespace engine {

TR_ENUM(TouchPhase, int, Began = 0, Moved, Stationary, Ended, Canceled)

struct Touch {
    int fingerId = -1;
    Vec2 position;
    Vec2 deltaPosition;  // since the previous frame
    Vec2 rawPosition;    // where the finger went down
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;
};

}  // namespace engine
