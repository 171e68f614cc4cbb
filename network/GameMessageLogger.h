#pragma once
// One short status line in the match (a sandbox limit, a refused action), shown for 3 seconds.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Instance.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class Text;
}

namespace game {

class GameMessageLogger : public engine::Component {
    TR_COMPONENT(GameMessageLogger, engine::Component)
public:
    static constexpr float kShownFor = 3;

    static inline engine::Instance<GameMessageLogger> instance;

    engine::Ref<engine::Text> logTest;

    static void Reflect(engine::TypeBuilder<GameMessageLogger>& t);

    void OnCreate() override;
    void OnDestroy() override;

    void LogMessage(const std::string& msg);
    void Clear();

private:
    engine::Routine ClearLater();
};

}  // namespace game
