// The status line shows one message for 3 seconds; a new one starts its own 3 seconds.
#include <gtest/gtest.h>

#include "ResultsWorlds.h"
#include "engine/ui/Text.h"
#include "network/GameMessageLogger.h"

namespace results_test {
namespace {

TEST(GameMessageLogger, AMessageStaysThreeSecondsAndANewOneStartsAfresh) {
    ResultsWorlds room(game::GameMode::Sandbox);
    ResultsClient& c = room.Add();
    ASSERT_TRUE(room.Enter(c));
    // The singleton belongs to a world, so it is looked up inside the client's scope.
    auto* logger = room.In(c, [] { return game::GameMessageLogger::instance.Get(); });
    ASSERT_NE(logger, nullptr);
    ASSERT_NE(logger->logTest.Get(), nullptr) << "the window's status line has its label";
    auto text = [&] { return logger->logTest->GetText(); };
    room.In(c, [&] {
        logger->LogMessage("Too many objects");
        return 0;
    });
    room.StepFor(2);
    EXPECT_EQ(text(), "Too many objects");
    room.In(c, [&] {
        logger->LogMessage("Only the master may do that");
        return 0;
    });
    // This is 4 seconds after the first message but only 2 after the second, so a clear left over
    // from the first would have emptied the label at second 3.
    room.StepFor(2);
    EXPECT_EQ(text(), "Only the master may do that") << "the first message's clear was cancelled";
    // 3.1 seconds after the second message, a little past the moment of its own clear.
    room.StepFor(1.1);
    EXPECT_EQ(text(), "");
}

}  // namespace
}  // namespace results_test
