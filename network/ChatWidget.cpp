#include "network/ChatWidget.h"

namespace game {

TR_REGISTER_COMPONENT(ChatWidget)

}  // namespace game
