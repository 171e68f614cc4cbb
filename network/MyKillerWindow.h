#pragma once
// The window the local player sees after dying: who killed them, a countdown, and the continue
// button that brings them back into play once the countdown is over. It reacts to every death
// of the local player for the whole map, and closes when a match period ends.
#include "engine/core/Component.h"
#include "engine/core/Instance.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class Button;
class Entity;
class Text;
}  // namespace engine

namespace game {

class CharacterMotor;

class MyKillerWindow : public engine::Component {
    TR_COMPONENT(MyKillerWindow, engine::Component)
public:
    // The panel of the map scene, once it has been shown.
    static inline engine::Instance<MyKillerWindow> instance;
    // The continue button wakes up this long after the death.
    static constexpr int kCountdownSeconds = 4;

    engine::Ref<engine::Entity> myWindow;
    // Over the name: who or what took the player out of play.
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Text> killerName;
    engine::Ref<engine::Button> continueBtn;
    engine::Ref<engine::Text> counterText;

    static void Reflect(engine::TypeBuilder<MyKillerWindow>& t);

    void OnCreate() override;
    void Start() override;
    void OnDestroy() override;

    void OnPlayerKilled(CharacterMotor* player);
    void OnContinueClick();
    void OnMatchFinished();

    bool IsShown() const;
    bool CanContinue() const;

private:
    engine::Routine WaitForOurPlayer();
    engine::Routine Countdown();
    // The title from the texts table in the current language.
    void ShowTitle(const char* key);

    engine::Ref<CharacterMotor> subscribed_;
};

}  // namespace game
