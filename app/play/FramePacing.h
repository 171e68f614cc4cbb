#pragma once
// How the game binary paces its frames: fixed steps when headless, the measured time of each
// frame in a window, never longer than a tenth of a second.

// One headless frame: as if the game ran at 60 frames per second.
inline constexpr double kHeadlessFrameTime = 1.0 / 60.0;
// A frame that took longer (a stall, a breakpoint) counts as this long, so nothing jumps.
inline constexpr double kLongestFrame = 0.1;
