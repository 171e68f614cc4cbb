#pragma once
// The match chat, one per character and networked through the character's view. It keeps the
// chat lines of this client (typed messages, "joined" lines and kill lines in the colours of
// the players' sides) that the game window shows: a line lasts 30 seconds and at most 5 stay.
// The local player's controller ages the lines and sends what the player types.
#include <memory>
#include <string>
#include <vector>

#include "character/IFragMessages.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/PerWorld.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class OnScreenKeyboard;
}

namespace game {

class CharacterMotor;

struct ChatMessage {
    std::string text;  // with rich-text markup
    float time = 0;    // seconds left
};

// A line as it was shown, for the run's summary: when (seconds of play on this client) and what.
struct ShownChatLine {
    double time = 0;
    std::string text;
};

class ChatController : public engine::Component, public IFragMessages {
    TR_COMPONENT(ChatController, engine::Component)
public:
    static constexpr int MAX_MESSAGE_LENGTH = 45;
    static constexpr int MAX_LINES_COUNT = 5;
    static constexpr float DEL_FIRST_LINE_PERIOD = 30;
    // The key of the keyboard's hint while nothing is typed.
    static constexpr const char* kPlaceholderKey = "chat_enter_message";

    std::shared_ptr<engine::OnScreenKeyboard> touchScreenKeyboard;
    std::string _playerName;
    engine::Ref<CharacterMotor> myPlayer;

    // This client's lines, oldest first; shared by every chat controller and kept across maps.
    static inline engine::PerWorld<std::vector<ChatMessage>> ChatMessages;
    // Every line this client has shown since it started.
    static inline engine::PerWorld<std::vector<ShownChatLine>> ShownLines;

    static void Reflect(engine::TypeBuilder<ChatController>& t);

    void OnCreate() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The write button: the on-screen keyboard for a message.
    void OpenKeyboard();
    // Remote call "AddMessageR", on the sending character's controller on every client.
    void AddMessageR(const std::string& message);
    void WriteFragMsgR(int killerViewId) override;
    // The texts of the current lines in order, the remaining of the 5 slots empty.
    static std::vector<std::string> GetChatStrings();
    static void AddChatLine(const std::string& text);
    // The longest message the player may type after their own name.
    static int MessageRoom(const std::string& playerName);

    // The local player's chat controller, if its character exists.
    static ChatController* Local();

private:
    void Typing();
    void Aging(float dt);
    std::string ColoredName() const;
    bool IsMine() const;

    bool started_ = false;
};

}  // namespace game
