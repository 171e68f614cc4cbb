#pragma once
// Numbers that differ between installs and runs, for names other players see (a new player's
// name, a room's title). The world's own random numbers start from one seed everywhere, so two
// players would pick the same.
#include <random>

namespace game {

// A whole number in [min, maxExclusive).
inline int DeviceRandom(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    std::random_device device;
    return std::uniform_int_distribution<int>(min, maxExclusive - 1)(device);
}

}  // namespace game
