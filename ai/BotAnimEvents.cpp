#include "ai/BotAnimEvents.h"

#include "ai/BotController.h"
#include "engine/core/Entity.h"

namespace game {

TR_REGISTER_COMPONENT(BotAnimEvents)

void BotAnimEvents::Reflect(engine::TypeBuilder<BotAnimEvents>& t) {
    t.Field("myBot", &BotAnimEvents::myBot).Method("AttackEvent", &BotAnimEvents::AttackEvent);
}

void BotAnimEvents::Start() {
    if (!myBot) myBot = GetEntity().GetComponentInParent<BotController>(true);
}

void BotAnimEvents::AttackEvent() {
    if (!myBot && !HasStarted()) Start();
    if (BotController* bot = myBot.Get()) bot->DamageTarget();
}

}  // namespace game
