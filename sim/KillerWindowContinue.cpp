#include "sim/KillerWindowContinue.h"

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "network/MyKillerWindow.h"

namespace game {

bool PressKillerWindowContinue(engine::World& world) {
    for (MyKillerWindow* window : world.FindObjectsOfType<MyKillerWindow>()) {
        if (!window->IsShown()) continue;
        if (window->CanContinue()) window->continueBtn->Press();
        return true;
    }
    return false;
}

}  // namespace game
