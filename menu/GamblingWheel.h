#pragma once
// The wheel-of-fortune screen the main menu opens. The wheel has no prizes yet: the screen only
// says so, and comes back with its Back button like every screen.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "menu/BaseScreen.h"

namespace game {

class GamblingWheel : public BaseScreen {
    TR_COMPONENT(GamblingWheel, BaseScreen)
public:
    static void Reflect(engine::TypeBuilder<GamblingWheel>&) {}
};

// The wheel itself on that screen; it does not turn yet.
class GamblingWheelScreen : public engine::Component {
    TR_COMPONENT(GamblingWheelScreen, engine::Component)
public:
    static void Reflect(engine::TypeBuilder<GamblingWheelScreen>&) {}
};

}  // namespace game
