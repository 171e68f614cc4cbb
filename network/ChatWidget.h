#pragma once
// Marks the chat box of the game window; the window opens and closes it.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class ChatWidget : public engine::Component {
    TR_COMPONENT(ChatWidget, engine::Component)
public:
    static void Reflect(engine::TypeBuilder<ChatWidget>&) {}
};

}  // namespace game
