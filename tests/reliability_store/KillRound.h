#pragma once
// One round of a kill test: a child process does the work, telling its parent the number of each
// write once that write returned, and is killed with SIGKILL after a few of them (none in some
// rounds, so that some kills land while it starts up) and a random moment more, however loaded
// the machine is.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace killtest {

struct KillRound {
    // Runs in the child with the descriptor to write each confirmed number (an int) to; never
    // returns.
    std::function<void(int confirmed)> work;
    std::mt19937& random;
    int maxAwaited = 3;        // confirmations waited for before the random moment
    int maxMoreMicros = 5000;  // the random moment after them
};

// Runs the round; `lastConfirmed` gets the child's last confirmed number (unchanged when it
// confirmed none) and `awaited` the confirmations waited for. Fails unless the kill ended it.
inline ::testing::AssertionResult Kill(const KillRound& round, int& lastConfirmed, int& awaited) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return ::testing::AssertionFailure() << "no pipe";
    pid_t child = fork();
    if (child < 0) return ::testing::AssertionFailure() << "no fork";
    if (child == 0) {
        close(pipeFds[0]);
        round.work(pipeFds[1]);
        _exit(5);
    }
    close(pipeFds[1]);
    awaited = std::uniform_int_distribution<int>(0, round.maxAwaited)(round.random);
    for (int n, seen = 0; seen < awaited && read(pipeFds[0], &n, sizeof n) == sizeof n; ++seen)
        lastConfirmed = n;
    std::this_thread::sleep_for(std::chrono::microseconds(
        std::uniform_int_distribution<int>(0, round.maxMoreMicros)(round.random)));
    kill(child, SIGKILL);
    int status = 0;
    bool reaped = waitpid(child, &status, 0) == child;
    for (int n; read(pipeFds[0], &n, sizeof n) == sizeof n;) lastConfirmed = n;
    close(pipeFds[0]);
    if (!reaped) return ::testing::AssertionFailure() << "the child was not reaped";
    if (!WIFSIGNALED(status))
        return ::testing::AssertionFailure() << "the child ended by itself with " << status;
    return ::testing::AssertionSuccess();
}

// A kill test's folder, made afresh and removed at the end, with the store file in it.
struct KillFolder {
    explicit KillFolder(const std::string& name)
        : dir(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()))) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    ~KillFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    // The files the store set aside as unreadable (it never should).
    std::vector<std::string> SetAside() const {
        std::vector<std::string> found;
        for (auto& entry : std::filesystem::directory_iterator(dir))
            if (entry.path().filename().string().find(".corrupt-") != std::string::npos)
                found.push_back(entry.path().string());
        return found;
    }

    std::filesystem::path dir;
    std::string store = (dir / "prefs.db").string();
};

}  // namespace killtest
