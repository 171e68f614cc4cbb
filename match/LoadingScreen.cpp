/*
 * Start launches a routine that waits delaySeconds, then loads nextScene; both values are
 * reflected fields.
 */
#include "match/LoadingScreen.h"

#include "engine/core/World.h"

namespace game {

TR_REGISTER_COMPONENT(LoadingScreen)

void LoadingScreen::Start() {
    StartRoutine(GoOn(), "GoOn");
}

engine::Routine LoadingScreen::GoOn() {
    co_await engine::WaitSeconds(delaySeconds);
    GetWorld().Scenes().LoadScene(nextScene);
}

}  // namespace game
