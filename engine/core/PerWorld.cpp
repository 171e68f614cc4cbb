#include "engine/core/PerWorld.h"

namespace engine {
namespace {
RegisterWorldSystem<PerWorldValues> registration(0);
}
}  // namespace engine
