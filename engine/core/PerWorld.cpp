/*
 * Registers PerWorldValues as a world system during static initialisation.
 */
#include "engine/core/PerWorld.h"

namespace engine {
namespace {
RegisterWorldSystem<PerWorldValues> perWorldValuesRegistration(0);
}
}  // namespace engine
