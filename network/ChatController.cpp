/*
 * Keeps this client's chat lines in one list shared by the chat controllers and hands the texts to
 * the game window when the list changes. Joined, left, typed and kill lines all go through
 * AddChatLine, which trims the list, records the line in the history and redraws. For the local
 * character, Update runs Typing, which turns a finished keyboard entry into a remote call that
 * arrives as AddMessageR, and Aging, which drops expired lines. Start needs a game window; without
 * one the component removes itself and writes nothing.
 */
#include "network/ChatController.h"

#include <algorithm>

#include "character/CharacterMotor.h"
#include "core/LocalizatioManager.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/net/NetworkService.h"
#include "engine/net/NetworkView.h"
#include "engine/ui/OnScreenKeyboard.h"
#include "engine/ui/Utf8.h"
#include "match/GameController.h"
#include "match/IGameWindow.h"
#include "network/ChatMarkup.h"

namespace game {

TR_REGISTER_COMPONENT(ChatController)

namespace {

IGameWindow* Window() {
    return IGameWindow::current->Get();
}

engine::Color SideColor(const CharacterMotor& character) {
    if (GameController* match = GameController::instance)
        return match->GetTeamColor(character.myTeam);
    return engine::Color::White();
}

}  // namespace

// Typing sends its remote call under the string "AddMessageR", so that name and the one registered
// here must change together.
void ChatController::Reflect(engine::TypeBuilder<ChatController>& t) {
    t.Field("_playerName", &ChatController::_playerName)
        .Field("myPlayer", &ChatController::myPlayer)
        .Method("OpenKeyboard", &ChatController::OpenKeyboard)
        .Method("AddMessageR", &ChatController::AddMessageR);
}

void ChatController::OnCreate() {
    if (!myPlayer) myPlayer = GetEntity().GetComponent<CharacterMotor>();
}

void ChatController::Start() {
    // A character outside a map (the shop's preview, a bare scene) has no chat to write into.
    if (!Window()) {
        GetWorld().Destroy(this);
        return;
    }
    started_ = true;
    if (engine::NetworkView* view = GetEntity().GetComponent<engine::NetworkView>())
        _playerName = view->OwnerNickname();
    // The nickname of the view's owner comes first; the character's own name fills in when there
    // is no view or the nickname is empty.
    if (_playerName.empty() && myPlayer) _playerName = myPlayer->playerInfo.name;
    AddChatLine(ChatMarkup::PlainText(_playerName, MAX_MESSAGE_LENGTH) +
                LocalizatioManager::GetStringByKey("chat_joined"));
}

void ChatController::OnDestroy() {
    if (touchScreenKeyboard) touchScreenKeyboard->Close();
    // started_ stays false on a controller that removed itself in Start, so no "left" line appears
    // without a "joined" one.
    if (started_ && IsMine() && Window())
        AddChatLine(ColoredName() + LocalizatioManager::GetStringByKey("chat_left"));
}

bool ChatController::IsMine() const {
    return myPlayer && myPlayer->IsMine();
}

ChatController* ChatController::Local() {
    CharacterMotor* local = CharacterMotor::Local();
    return local ? local->GetEntity().GetComponent<ChatController>() : nullptr;
}

std::string ChatController::ColoredName() const {
    CharacterMotor* character = myPlayer.Get();
    // Without a character there is no side to ask for a colour, so the name stored by Start is
    // shown in white.
    if (!character) return ChatMarkup::ColoredName(_playerName, engine::Color::White());
    return ChatMarkup::ColoredName(character->playerInfo.name, SideColor(*character));
}

// ---- lines -----------------------------------------------------------------------------------

void ChatController::AddChatLine(const std::string& text) {
    std::vector<ChatMessage>& lines = *ChatMessages;
    lines.push_back({text, DEL_FIRST_LINE_PERIOD});
    // One line is added per call, so erasing one is enough: a sixth line pushes out the oldest.
    if (static_cast<int>(lines.size()) > MAX_LINES_COUNT) lines.erase(lines.begin());
    ShownLines->push_back({engine::Time::TimeSinceStartPrecise(), text});
    if (IGameWindow* window = Window()) window->SetChatText(GetChatStrings());
}

std::vector<std::string> ChatController::GetChatStrings() {
    // Starts as five empty strings: with two lines in the list, the last three slots stay empty.
    std::vector<std::string> texts(MAX_LINES_COUNT);
    const std::vector<ChatMessage>& lines = *ChatMessages;
    for (size_t i = 0; i < lines.size() && i < texts.size(); ++i) texts[i] = lines[i].text;
    return texts;
}

void ChatController::Update() {
    // Once per client: only the local player's controller types and ages the lines.
    if (!IsMine()) return;
    Typing();
    // The list is shared, so if the controllers of eight characters all aged it, a 30-second line
    // would be gone in under four.
    Aging(engine::Time::DeltaTime());
}

void ChatController::Aging(float dt) {
    std::vector<ChatMessage>& lines = *ChatMessages;
    bool removed = false;
    // Walks backwards so that an erase shifts only lines already visited. Testing before the
    // decrement stops the unsigned index at 0 and copes with an empty list.
    for (size_t i = lines.size(); i-- > 0;) {
        lines[i].time -= dt;
        if (lines[i].time < 0) {
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
            removed = true;
        }
    }
    if (removed) {
        if (IGameWindow* window = Window()) window->SetChatText(GetChatStrings());
    }
}

// ---- typing ----------------------------------------------------------------------------------

int ChatController::MessageRoom(const std::string& playerName) {
    int nameLength = static_cast<int>(engine::Utf8::Length(playerName));
    // A 10-character name leaves 45 - 1 - 10 = 34. From 44 characters on the result is 0, never
    // negative, because Typing converts it to size_t.
    return std::max(0, MAX_MESSAGE_LENGTH - 1 - nameLength);
}

void ChatController::OpenKeyboard() {
    touchScreenKeyboard = engine::OnScreenKeyboard::Open("", kPlaceholder);
}

void ChatController::Typing() {
    engine::OnScreenKeyboard* keyboard = touchScreenKeyboard.get();
    if (!keyboard) return;
    // Tested before done, so a cancelled or inactive keyboard sends nothing even if it also
    // reports done.
    if (keyboard->wasCanceled || !keyboard->active) {
        touchScreenKeyboard.reset();
        return;
    }
    size_t room = static_cast<size_t>(MessageRoom(_playerName));
    if (keyboard->done) {
        // The text is copied out first: the raw keyboard pointer must not be used once the shared
        // pointer is reset.
        std::string text = ChatMarkup::Cut(keyboard->text, room);
        keyboard->Close();
        touchScreenKeyboard.reset();
        if (engine::NetworkView* view = GetEntity().GetComponent<engine::NetworkView>()) {
            view->Call("AddMessageR", netservice::CallTarget::All(), {text});
        } else {
            AddMessageR(text);
        }
        return;
    }
    if (engine::Utf8::Length(keyboard->text) > room)
        keyboard->text = ChatMarkup::Cut(keyboard->text, room);
}

void ChatController::AddMessageR(const std::string& message) {
    // Empty when nothing was typed or when the sender's name left no room.
    if (message.empty()) return;
    // Another client's text is shown as text, never as markup, and no longer than a typed line.
    AddChatLine(ColoredName() + " : " + ChatMarkup::PlainText(message, MAX_MESSAGE_LENGTH - 1));
}

void ChatController::WriteFragMsgR(int killerViewId) {
    engine::NetworkService* net = engine::NetworkService::Of(GetWorld());
    engine::NetworkView* view = net && killerViewId != 0 ? net->Find(killerViewId) : nullptr;
    CharacterMotor* killer = view ? view->GetEntity().GetComponent<CharacterMotor>() : nullptr;
    CharacterMotor* victim = myPlayer.Get();
    // The victim is this controller's own character; if either side cannot be found, no line is
    // written.
    if (!killer || !victim) return;
    AddChatLine(ChatMarkup::ColoredName(killer->playerInfo.name, SideColor(*killer)) +
                LocalizatioManager::GetStringByKey("chat_killed") +
                ChatMarkup::ColoredName(victim->playerInfo.name, SideColor(*victim)));
}

}  // namespace game
