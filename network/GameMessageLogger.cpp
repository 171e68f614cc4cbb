/*
 * Shows one message at a time and blanks it after a delay; LogMessage replaces the text and
 * restarts the timer.
 */
#include "network/GameMessageLogger.h"

#include "engine/ui/Text.h"

namespace game {

TR_REGISTER_COMPONENT(GameMessageLogger)

void GameMessageLogger::Reflect(engine::TypeBuilder<GameMessageLogger>& t) {
    t.Field("logTest", &GameMessageLogger::logTest)
        .Method("LogMessage", &GameMessageLogger::LogMessage)
        .Method("Clear", &GameMessageLogger::Clear);
}

void GameMessageLogger::OnCreate() {
    instance = this;
}

void GameMessageLogger::OnDestroy() {
    if (instance.Get() == this) instance = nullptr;
}

void GameMessageLogger::LogMessage(const std::string& msg) {
    if (engine::Text* label = logTest.Get()) label->SetText(msg);
    // A new message gets its own full 3 seconds.
    StopRoutine("ClearLater");
    // Started under the name that StopRoutine uses above; with a different name, an older timer
    // would blank the newer message early.
    StartRoutine(ClearLater(), "ClearLater");
}

engine::Routine GameMessageLogger::ClearLater() {
    co_await engine::WaitSeconds(kShownFor);
    Clear();
}

void GameMessageLogger::Clear() {
    if (engine::Text* label = logTest.Get()) label->SetText("");
}

}  // namespace game
