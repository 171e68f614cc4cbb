// A process writing the store is killed with SIGKILL at random moments, a hundred times over:
// the store always opens afterwards, as it was (never set aside as unreadable), and holds every
// value whose save had returned before the kill.

#include <gtest/gtest.h>
#include <unistd.h>

#include <random>
#include <string>

#include "KillRound.h"
#include "engine/store/KeyValueStore.h"

namespace {

// Writes values 1, 2, 3 ... (each with a long text, so a save takes a while), saving after each
// and telling `confirmed` its number once the save returned. Never returns.
[[noreturn]] void WriteUntilKilled(const std::string& path, int firstValue, int confirmed) {
    engine::KeyValueStore store(path);
    const std::string filler(4000, 'x');
    for (int i = firstValue;; ++i) {
        store.SetInt("last", i);
        store.SetString("text" + std::to_string(i % 50), filler + std::to_string(i));
        if (!store.Save()) _exit(3);
        if (write(confirmed, &i, sizeof i) != sizeof i) _exit(4);
    }
}

TEST(StoreCrash, AKilledWriterLosesNothingConfirmedAndTheStoreAlwaysOpens) {
    killtest::KillFolder folder("tr-store-crash");
    const std::string& path = folder.store;
    std::mt19937 random(20270102);
    int lastConfirmed = 0;
    int kills = 0;
    int savesAwaited = 0;
    for (int round = 0; round < 100; ++round) {
        int awaited = 0;
        ASSERT_TRUE(killtest::Kill(
            {[&](int confirmed) { WriteUntilKilled(path, lastConfirmed + 1, confirmed); }, random},
            lastConfirmed, awaited))
            << "round " << round;
        savesAwaited += awaited;
        ++kills;

        engine::KeyValueStore reopened(path);
        ASSERT_TRUE(reopened.IsPersistent()) << "round " << round;
        int last = reopened.GetInt("last", 0);
        // The kill may land after a save and before its confirmation: one more is fine.
        EXPECT_GE(last, lastConfirmed) << "round " << round;
        EXPECT_LE(last, lastConfirmed + 1) << "round " << round;
        if (last > 0) {
            EXPECT_EQ(reopened.GetString("text" + std::to_string(last % 50)),
                      std::string(4000, 'x') + std::to_string(last))
                << "round " << round;
        }
        lastConfirmed = std::max(lastConfirmed, last);
    }
    EXPECT_EQ(kills, 100);
    EXPECT_GE(lastConfirmed, savesAwaited);                    // the kills did land among saves
    EXPECT_EQ(folder.SetAside(), std::vector<std::string>{});  // never set aside as unreadable
}

}  // namespace
