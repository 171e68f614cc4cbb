/*
 * Registers PerWorldValues as a world system through a static object's constructor.
 */
#include "core/PerWorld.h"

namespace game {
namespace {
engine::RegisterWorldSystem<PerWorldValues> registration(0);
}
}  // namespace game
