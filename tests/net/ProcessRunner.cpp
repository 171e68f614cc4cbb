/*
 * Runs a child process with its standard output and error redirected into two pipes, and gathers
 * what it writes in two growing strings. No thread reads in the background: the waiting and
 * reading methods empty the pipes through Drain, so data moves only while a caller is inside one
 * of them. ReadLine consumes lines by moving outRead forward and erases nothing, so Output still
 * returns the whole text afterwards. Wait is what sets ended, which keeps the destructor and
 * Signal away from a pid that has been reaped.
 */
#include "ProcessRunner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

extern char** environ;

namespace nettest {

namespace {

double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Depends on the descriptor being non-blocking: read gives -1 once the pipe is empty and 0 at end
// of file, and either ends the loop.
void ReadAvailable(int fd, std::string& into) {
    if (fd < 0) return;
    char buf[4096];
    for (;;) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0) return;
        into.append(buf, static_cast<size_t>(n));
    }
}

}  // namespace

ProcessRunner::ProcessRunner(std::vector<std::string> argv) {
    int outPipe[2], errPipe[2];
    if (pipe(outPipe) != 0) return;
    if (pipe(errPipe) != 0) {
        close(outPipe[0]);
        close(outPipe[1]);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    posix_spawn_file_actions_addclose(&actions, outPipe[0]);
    posix_spawn_file_actions_addclose(&actions, errPipe[0]);
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops its write ends, since a pipe reports end of file only when no writer holds
    // it open.
    close(outPipe[1]);
    close(errPipe[1]);
    outFd = outPipe[0];
    errFd = errPipe[0];
    fcntl(outFd, F_SETFL, O_NONBLOCK);
    fcntl(errFd, F_SETFL, O_NONBLOCK);
}

ProcessRunner::~ProcessRunner() {
    if (pid > 0 && !ended) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    if (outFd >= 0) close(outFd);
    if (errFd >= 0) close(errFd);
}

void ProcessRunner::Drain() {
    ReadAvailable(outFd, out);
    ReadAvailable(errFd, err);
}

std::string ProcessRunner::ReadLine(double timeoutSeconds) {
    double deadline = Now() + timeoutSeconds;
    while (Now() < deadline) {
        Drain();
        size_t nl = out.find('\n', outRead);
        if (nl != std::string::npos) {
            // With out holding "a\nbc\n", the first call returns "a" and sets outRead to 2; the
            // next finds the newline at 4 and returns "bc".
            std::string line = out.substr(outRead, nl - outRead);
            outRead = nl + 1;
            return line;
        }
        pollfd p{outFd, POLLIN, 0};
        poll(&p, 1, 20);
    }
    return "";
}

bool ProcessRunner::Wait(double timeoutSeconds) {
    if (pid <= 0) return false;
    double deadline = Now() + timeoutSeconds;
    while (!ended) {
        int status = 0;
        pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid) {
            ended = true;
            exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            break;
        }
        // Keeps the pipes from filling while waiting; a child blocked in a write to a full pipe
        // would never exit.
        Drain();
        if (Now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Picks up what the child wrote between the last pass of the loop and its end.
    Drain();
    return true;
}

void ProcessRunner::Signal(int sig) {
    if (pid > 0 && !ended) kill(pid, sig);
}

std::string ProcessRunner::Output() {
    Drain();
    return out;
}

std::string ProcessRunner::Errors() {
    Drain();
    return err;
}

bool ProcessRunner::WaitForError(const std::string& text, double timeoutSeconds) {
    double deadline = Now() + timeoutSeconds;
    while (Errors().find(text) == std::string::npos) {
        if (Now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

std::string ProcessRunner::ListeningAddress(double timeoutSeconds) {
    std::string line = ReadLine(timeoutSeconds);
    size_t colon = line.rfind(':');
    if (colon == std::string::npos || colon + 1 == line.size()) return {};
    return "127.0.0.1:" + line.substr(colon + 1);
}

}  // namespace nettest
