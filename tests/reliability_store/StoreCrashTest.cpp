// A process writing the store is killed with SIGKILL at random moments, a hundred times over:
// the store always opens afterwards, as it was (never set aside as unreadable), and holds every
// value whose save had returned before the kill.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "engine/store/KeyValueStore.h"

namespace {

namespace fs = std::filesystem;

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
    fs::path dir = fs::temp_directory_path() / ("tr-store-crash-" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::string path = (dir / "prefs.db").string();
    std::mt19937 random(20270102);
    int lastConfirmed = 0;
    int kills = 0;
    int savesAwaited = 0;
    for (int round = 0; round < 100; ++round) {
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            WriteUntilKilled(path, lastConfirmed + 1, pipeFds[1]);
        }
        close(pipeFds[1]);
        // After a few confirmed saves (none in some rounds, so some kills land while opening) and
        // a random moment more: between saves or inside one, however loaded the machine is.
        int awaited = std::uniform_int_distribution<int>(0, 3)(random);
        for (int n, seen = 0; seen < awaited && read(pipeFds[0], &n, sizeof n) == sizeof n; ++seen)
            lastConfirmed = n;
        savesAwaited += awaited;
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, 5000)(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself with " << status;
        ++kills;
        for (int n; read(pipeFds[0], &n, sizeof n) == sizeof n;) lastConfirmed = n;
        close(pipeFds[0]);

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
    EXPECT_GE(lastConfirmed, savesAwaited);  // the kills did land among saves
    // Never set aside as unreadable.
    for (auto& entry : fs::directory_iterator(dir)) {
        EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos)
            << entry.path();
    }
    fs::remove_all(dir);
}

}  // namespace
