// The chat lines: who joined, what players type, who killed whom, for 30 seconds, at most 5.
#include <gtest/gtest.h>

#include "ResultsWorlds.h"
#include "core/LocalizatioManager.h"
#include "engine/core/Entity.h"
#include "engine/net/NetworkView.h"
#include "engine/ui/OnScreenKeyboard.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "network/ChatController.h"
#include "network/ChatMarkup.h"

namespace results_test {
namespace {

using game::ChatController;

class ChatTest : public ::testing::Test {
protected:
    void SetUp() override {
        room = std::make_unique<ResultsWorlds>(game::GameMode::TeamFight);
        alice = &room->Add("Alice");
        bob = &room->Add("Bob");
        ASSERT_TRUE(room->Enter(*alice));
        ASSERT_TRUE(room->Enter(*bob));
        // Each client must hold a copy of the other's character before a test starts, since the
        // tests compare what both sides see.
        ASSERT_TRUE(room->StepUntil([&] { return alice->CopyOf(*bob) && bob->CopyOf(*alice); }));
        room->StepFor(0.5);
    }
    // The message list is reached without an instance, so it is read inside the client's context
    // to get that client's own. The texts are copied out for use after the call.
    std::vector<std::string> Lines(ResultsClient& c) {
        return room->In(c, [] {
            std::vector<std::string> texts;
            for (const auto& line : *ChatController::ChatMessages) texts.push_back(line.text);
            return texts;
        });
    }
    // What the game window's chat rows show.
    std::vector<std::string> Rows(ResultsClient& c) {
        std::vector<std::string> shown;
        // A row is shown or hidden through the slot's parent, so slots under an inactive parent
        // are left out of the result.
        for (const auto& slot : c.Window()->chatLines)
            if (slot->GetTransform().Parent()->GetEntity().ActiveInHierarchy())
                shown.push_back(slot->GetText());
        return shown;
    }
    // Types as a player would, in two stages: the text goes in with the keyboard still open, a
    // frame passes, and only then is the keyboard marked done. The last 0.2 seconds let the line
    // reach the other client.
    void Type(ResultsClient& c, const std::string& text) {
        room->In(c, [&] {
            ChatController* chat = ChatController::Local();
            chat->OpenKeyboard();
            chat->touchScreenKeyboard->text = text;
            return 0;
        });
        room->Step();
        room->In(c, [&] {
            // The keyboard is looked up again and checked, because the frame in between may have
            // changed or dropped it.
            if (auto& keyboard = ChatController::Local()->touchScreenKeyboard)
                keyboard->done = true;
            return 0;
        });
        room->StepFor(0.2);
    }
    // A side's colour depends on who is looking, so the expected text is built with the viewer's
    // match and in the viewer's context.
    std::string Name(const std::string& name, game::TeamID team, ResultsClient& viewer) {
        return room->In(viewer, [&] {
            return game::ChatMarkup::ColoredName(name, viewer.Match()->GetTeamColor(team));
        });
    }

    std::unique_ptr<ResultsWorlds> room;
    ResultsClient* alice = nullptr;
    ResultsClient* bob = nullptr;
};

TEST_F(ChatTest, EveryClientAnnouncesEveryCharacterAndShowsTypedLinesInTheSendersColour) {
    auto lines = Lines(*alice);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Alice joined game");
    EXPECT_EQ(lines[1], "Bob joined game");
    Type(*bob, "hello");
    std::string expected = Name("Bob", bob->Ours()->myTeam, *alice) + " : hello";
    EXPECT_EQ(Lines(*alice).back(), expected);
    EXPECT_EQ(Rows(*alice).back(), expected);
    // Bob's own client paints his side in its own colour.
    EXPECT_EQ(Lines(*bob).back(), Name("Bob", bob->Ours()->myTeam, *bob) + " : hello");
    // The markup must open the line. Without this check, a helper and a chat that both left out
    // the colour would still agree.
    EXPECT_EQ(expected.find("<b><color=#"), 0u);
}

TEST_F(ChatTest, ASixthLineDropsTheOldestAndThirtySecondsEmptyTheChat) {
    for (int i = 1; i <= 6; ++i) Type(*alice, "line " + std::to_string(i));
    auto lines = Lines(*bob);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_NE(lines.front().find("line 2"), std::string::npos);
    EXPECT_NE(lines.back().find("line 6"), std::string::npos);
    EXPECT_EQ(Rows(*bob).size(), 5u);
    room->StepFor(29);
    EXPECT_FALSE(Lines(*bob).empty());
    room->StepFor(1.5);
    EXPECT_TRUE(Lines(*bob).empty());
    EXPECT_TRUE(Rows(*bob).empty());
}

TEST_F(ChatTest, TypingStopsAtTheRoomLeftAfterTheName) {
    EXPECT_EQ(ChatController::MessageRoom("Bob"), 41);
    // A name longer than the whole allowance gives 0, not a negative number.
    EXPECT_EQ(ChatController::MessageRoom(std::string(60, 'x')), 0);
    std::string typed(60, 'm');
    Type(*bob, typed);
    std::string line = Lines(*alice).back();
    // Together the two checks pin the length: a run of 41 letters is there and one of 42 is not,
    // so 19 of the 60 typed were cut.
    EXPECT_NE(line.find(" : " + std::string(41, 'm')), std::string::npos);
    EXPECT_EQ(line.find(std::string(42, 'm')), std::string::npos);
}

TEST_F(ChatTest, AnEmptyMessageShowsNothingAndMarkupIsShownAsText) {
    size_t before = Lines(*alice).size();
    room->In(*bob, [&] {
        ChatController::Local()->GetEntity().GetComponent<engine::NetworkView>()->Call(
            "AddMessageR", netservice::CallTarget::All(), {std::string()});
        return 0;
    });
    room->StepFor(0.2);
    // An unchanged size proves something only while the chat is below its limit. A full chat has
    // five lines before and after a new one.
    EXPECT_EQ(Lines(*alice).size(), before);
    // A line sent by hand, past the keyboard: its markup stays text.
    room->In(*bob, [&] {
        ChatController::Local()->GetEntity().GetComponent<engine::NetworkView>()->Call(
            "AddMessageR", netservice::CallTarget::All(), {std::string("<size=300>BIG</size>")});
        return 0;
    });
    room->StepFor(0.2);
    std::string line = Lines(*alice).back();
    // Only the size tag is looked for, because the line still carries the real colour markup
    // around the sender's name.
    EXPECT_EQ(line.find("<size"), std::string::npos) << line;
    EXPECT_NE(line.find("BIG"), std::string::npos);
}

TEST_F(ChatTest, AKillWritesOneLineInBothSidesColoursOnEveryClient) {
    // The players must be on different sides, or both names would have one colour and a mix-up
    // would go unnoticed.
    ASSERT_NE(alice->Ours()->myTeam, bob->Ours()->myTeam);
    ASSERT_TRUE(room->Kill(*alice, *bob));
    room->StepFor(0.3);
    for (ResultsClient* viewer : {alice, bob}) {
        std::string expected = Name("Alice", alice->Ours()->myTeam, *viewer) + " killed " +
                               Name("Bob", bob->Ours()->myTeam, *viewer);
        auto lines = Lines(*viewer);
        // Counts exact matches, so a kill announced twice on one client fails as surely as a
        // missing one.
        EXPECT_EQ(std::count(lines.begin(), lines.end(), expected), 1) << viewer->name;
    }
    // Each client paints its own side in the first side colour.
    EXPECT_NE(Name("Alice", alice->Ours()->myTeam, *alice),
              Name("Alice", alice->Ours()->myTeam, *bob));
}

// The lines are written on each client, so each reads in its player's language.
class RussianChat : public ChatTest {
protected:
    void SetUp() override {
        // The language must be set before the base SetUp, because the joined lines are written
        // while the players enter.
        game::LocalizatioManager::SetLanguageKey(game::LanguageKey::Russian);
        ChatTest::SetUp();
    }
    void TearDown() override {
        // The language is set outside any client and outlasts the test, so it is put back for the
        // tests that follow.
        game::LocalizatioManager::SetLanguageKey(game::LanguageKey::English);
    }
};

TEST_F(RussianChat, JoinedAndKillLinesReadInRussian) {
    auto lines = Lines(*alice);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Alice в игре");
    EXPECT_EQ(lines[1], "Bob в игре");
    ASSERT_TRUE(room->Kill(*alice, *bob));
    room->StepFor(0.3);
    std::string expected = Name("Alice", alice->Ours()->myTeam, *bob) + " убил " +
                           Name("Bob", bob->Ours()->myTeam, *bob);
    lines = Lines(*bob);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), expected), 1);
}

TEST_F(ChatTest, TheChatButtonOpensTheBoxWhoseButtonOpensTheKeyboard) {
    engine::UiDriver ui(alice->World());
    EXPECT_FALSE(alice->Shown("MainUI/ChatBox"));
    ASSERT_TRUE(ui.Click("ChatButton"));
    EXPECT_TRUE(alice->Shown("MainUI/ChatBox"));
    ASSERT_TRUE(ui.Click("WriteMessage"));
    // The returned handle refers to the keyboard the chat is using, so the text and the done flag
    // set below are what the chat sends.
    auto keyboard = room->In(*alice, [] { return ChatController::Local()->touchScreenKeyboard; });
    ASSERT_NE(keyboard, nullptr);
    EXPECT_EQ(keyboard->placeholder, "Enter your message");
    keyboard->text = "on my way";
    keyboard->done = true;
    room->StepFor(0.2);
    EXPECT_NE(Lines(*bob).back().find(" : on my way"), std::string::npos);
    // The same button closes the box again.
    ASSERT_TRUE(ui.Click("ChatButton"));
    EXPECT_FALSE(alice->Shown("MainUI/ChatBox"));
}

TEST(ChatMarkup, ColoursAreUpperCaseHexOfTheByteChannels) {
    EXPECT_EQ(game::ChatMarkup::HexRGB({1, 0, 1, 1}), "FF00FF");
    // The channels are rounded, not cut: 0.18 * 255 = 45.9 becomes 46, or 2E, and 0.525 * 255 =
    // 133.9 becomes 134, or 86. Cutting would give 2D and 85.
    EXPECT_EQ(game::ChatMarkup::HexRGB({0.18f, 0.525f, 1, 1}), "2E86FF");
    EXPECT_EQ(game::ChatMarkup::ColoredName("Bob", {1, 0, 0, 1}),
              "<b><color=#FF0000>Bob</color></b>");
}

}  // namespace
}  // namespace results_test
