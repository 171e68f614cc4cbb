#pragma once
// The killer window's continue button as a player presses it, for the simulated players.
namespace engine {
class World;
}

namespace game {

// True while the world shows a killer window: its continue button is pressed once the window
// allows it. False when no killer window shows (a map without one).
bool PressKillerWindowContinue(engine::World& world);

}  // namespace game
