#pragma once
// The settings: vibration, the player's name, the room server to play on and the control-type
// buttons (which change nothing yet).
#include <string>

#include "engine/core/Object.h"
#include "menu/BaseScreen.h"

namespace engine {
class InputField;
class Text;
class Toggle;
}  // namespace engine

namespace game {

class SettingsScreen : public BaseScreen {
    TR_COMPONENT(SettingsScreen, BaseScreen)
public:
    engine::Ref<engine::Toggle> vibroToggle;
    engine::Ref<engine::InputField> nameInput;
    // HOST:PORT of the room server for online play; empty for this machine's.
    engine::Ref<engine::InputField> roomServerInput;
    // Says which server is in use, or why a typed address was not taken.
    engine::Ref<engine::Text> roomServerStatus;

    static void Reflect(engine::TypeBuilder<SettingsScreen>& t);
    void OnShow() override;
    void MoveToPreviousScreen() override;

    void handleVibroChange();
    void handlePlayerNameInput();
    void handleRoomServerInput();
    void SetCarControlType(int) {}

private:
    void ShowServerInUse();
};

}  // namespace game
