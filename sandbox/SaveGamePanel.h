#pragma once
// The pause window's panel where the player names the world and saves it. The title is the
// typed name with the time of day after it, so saves of one name stay apart.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class InputField;
}

namespace game {

class SaveGamePanel : public engine::Component {
    TR_COMPONENT(SaveGamePanel, engine::Component)
public:
    engine::Ref<engine::InputField> gameNameInput;

    static void Reflect(engine::TypeBuilder<SaveGamePanel>& t);

    void OnSaveBtnClick();

    // "My city" at 15:07:45 gives "My city game_03:07:45" (hours on the 12-hour clock).
    static std::string BuildTitle(const std::string& name, int hour, int minute, int second);
    static std::string TitleNow(const std::string& name);
};

}  // namespace game
