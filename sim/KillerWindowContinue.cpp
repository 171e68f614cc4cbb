/*
 * Presses the killer window's continue button in the given world; a shown window yields true even
 * while it does not yet allow the press.
 */
#include "sim/KillerWindowContinue.h"

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "network/MyKillerWindow.h"

namespace game {

bool PressKillerWindowContinue(engine::World& world) {
    engine::World::Scope scope(world);
    MyKillerWindow* window = MyKillerWindow::instance;
    if (!window || !window->GetEntity().ActiveInHierarchy() || !window->IsShown()) return false;
    if (window->CanContinue()) window->continueBtn->Press();
    return true;
}

}  // namespace game
