#pragma once
// Sits on a bot's animated model and hands the attack's hit frame to its bot.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class BotController;

class BotAnimEvents : public engine::Component {
    TR_COMPONENT(BotAnimEvents, engine::Component)
public:
    engine::Ref<BotController> myBot;

    static void Reflect(engine::TypeBuilder<BotAnimEvents>& t);

    void Start() override;
    // Animation event of the attack's hit frame, on every client.
    void AttackEvent();
};

}  // namespace game
