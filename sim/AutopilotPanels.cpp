// The autopilot's answers to the match's panels: the team choice, the killer window, the end
// tables and the chat.
#include <array>

#include "character/CharacterMotor.h"
#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/OnScreenKeyboard.h"
#include "network/ChatController.h"
#include "network/FinalTable.h"
#include "network/MyKillerWindow.h"
#include "network/TeamFightFinalTable.h"
#include "network/TeamSelectionPanel.h"
#include "sim/Autopilot.h"

namespace game {

namespace {

// The buttons of the panels, by the names the game window gives them.
constexpr const char* kPlayOnButton = "Box/PlayAgain";
constexpr const char* kJoinA = "TeamA/Join";
constexpr const char* kJoinB = "TeamB/Join";

// The array size is also the bound of the random pick in Chat. It must match the number of lines,
// as a larger size would fill the rest with null pointers.
constexpr std::array<const char*, 6> kChatLines = {"gg",         "nice shot!", "over here",
                                                   "watch out!", "again?",     "who has the rocket?"};

// Rows that are hidden or already waiting to be destroyed are left out, so a list being rebuilt
// does not count a player twice. A missing list counts as an empty side.
int ListedPlayers(const engine::Transform* list) {
    if (!list) return 0;
    int count = 0;
    for (const engine::Transform* row : list->Children())
        if (row->GetEntity().ActiveSelf() && !row->GetEntity().IsDestroyRequested()) ++count;
    return count;
}

// Presses only what a player could press: the button must exist, be shown along with its parents
// and be interactable. False means nothing was pressed.
bool PressButtonAt(engine::Entity& root, const char* path) {
    engine::Transform* found = root.GetTransform().Find(path);
    engine::Button* button = found ? found->GetEntity().GetComponent<engine::Button>() : nullptr;
    if (!button || !found->GetEntity().ActiveInHierarchy() || !button->IsInteractable()) return false;
    button->Press();
    return true;
}

engine::Entity* ShownTable() {
    if (FinalTable* table = FinalTable::instance; table && table->GetEntity().ActiveInHierarchy())
        return &table->GetEntity();
    if (TeamFightFinalTable* table = TeamFightFinalTable::instance;
        table && table->GetEntity().ActiveInHierarchy())
        return &table->GetEntity();
    return nullptr;
}

}  // namespace

// The team panel goes first; while it holds the player, the end table's timer stands still.
bool Autopilot::AnswerPanels(float dt) {
    if (ChooseTeam(dt)) return true;
    return PlayOnAfterTable(dt);
}

bool Autopilot::ChooseTeam(float dt) {
    TeamSelectionPanel* panel = TeamSelectionPanel::instance;
    if (panel && !panel->GetEntity().ActiveInHierarchy()) panel = nullptr;
    // The lists are up once the panel has counted the sides.
    if (!panel || panel->Chosen() == TeamID::None) {
        teamThink_ = -1;
        // A panel that is up but has not counted yet still holds the player; only the thinking
        // time is cleared.
        return panel != nullptr;
    }
    if (teamThink_ < 0) {
        teamThink_ = random_.Range(0.2f, 0.8f);
        return true;
    }
    teamThink_ -= dt;
    if (teamThink_ > 0) return true;
    int a = ListedPlayers(panel->TeamAPlayersScrollContent.Get());
    int b = ListedPlayers(panel->TeamBPlayersScrollContent.Get());
    TeamID side = TeamSelectionPanel::Balance(a, b, random_.Value());
    PressButtonAt(panel->GetEntity(), side == TeamID::TeamA ? kJoinA : kJoinB);
    // Back to not looking: if the panel is still up on the next step, a new thinking time is drawn
    // and the lists are counted afresh.
    teamThink_ = -1;
    return true;
}

bool Autopilot::PlayOnAfterTable(float dt) {
    engine::Entity* table = ShownTable();
    if (!table) {
        tableFor_ = -1;
        return false;
    }
    // The first step with a table up lets go of the controls, so nothing stays held while the
    // player reads, and draws the reading time once.
    if (tableFor_ < 0) {
        controls_.LetGoOfEverything();
        tableFor_ = 0;
        tableWait_ = random_.Range(2.0f, 5.0f);
        return true;
    }
    tableFor_ += dt;
    // tableFor_ keeps growing past the wait, so the press is tried again each step until the table
    // goes away.
    if (tableFor_ >= tableWait_) PressButtonAt(*table, kPlayOnButton);
    return true;
}

void Autopilot::Chat(float dt) {
    chatIn_ -= dt;
    if (chatIn_ > 0) return;
    // The next wait is set before the chat is looked for, so without a chat this line is skipped
    // rather than retried each step. Drawing from chatRandom_ keeps chatting from shifting the
    // choices made with random_.
    chatIn_ = chatRandom_.Range(25.0f, 70.0f);
    ChatController* chat = ChatController::Local();
    if (!chat) return;
    chat->OpenKeyboard();
    if (engine::OnScreenKeyboard* keyboard = chat->touchScreenKeyboard.get()) {
        keyboard->text = kChatLines[static_cast<size_t>(chatRandom_.Range(0, int(kChatLines.size())))];
        keyboard->done = true;
    }
}

}  // namespace game
