#include "ai/SantaGirlBodyguard.h"

namespace game {

TR_REGISTER_COMPONENT(SantaGirlBodyguard)

}  // namespace game
