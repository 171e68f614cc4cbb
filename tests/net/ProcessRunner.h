#pragma once
// Starts a program with its standard output and error captured, for tests that run the real
// room-server and client processes. Every wait is bounded.

#include <sys/types.h>

#include <string>
#include <vector>

namespace nettest {

class ProcessRunner {
public:
    explicit ProcessRunner(std::vector<std::string> argv);
    ~ProcessRunner();  // kills the process if it still runs
    ProcessRunner(const ProcessRunner&) = delete;
    ProcessRunner& operator=(const ProcessRunner&) = delete;

    bool Started() const { return pid > 0; }
    // Reads standard output until a full line arrives or the time is up; "" on time-out.
    std::string ReadLine(double timeoutSeconds);
    // Waits for the end; false on time-out. exitCode is -1 for a death by signal.
    bool Wait(double timeoutSeconds);
    void Signal(int sig);
    int ExitCode() const { return exitCode; }
    // Everything written so far (drained when the process has ended).
    std::string Output();
    std::string Errors();
    // Waits until standard error holds `text` (a log line of a game run without --quiet);
    // false on time-out.
    bool WaitForError(const std::string& text, double timeoutSeconds);
    // The "127.0.0.1:PORT" a room server started with --port 0 says it listens on; "" when
    // it says nothing of the kind in time.
    std::string ListeningAddress(double timeoutSeconds);

private:
    void Drain();

    pid_t pid = -1;
    int outFd = -1, errFd = -1;
    bool ended = false;
    int exitCode = -1;
    std::string out, err;
    size_t outRead = 0;
};

}  // namespace nettest
