#pragma once
// Runs every call of a room directory on a thread of its own, so that a directory that answers
// slowly (or hangs until its time-out) never holds up the relay of game traffic. The server
// thread queues requests; answers come back as completions that Deliver() runs on the server
// thread, between two services. Requests run one at a time in the order they were made, so a
// publish made after a seat sees that seat. Available() and Counters() are as the last finished
// operation left them.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "netservice/RoomDirectory.h"

namespace netservice {

class DirectoryThread {
public:
    // `now`: the server clock's time, against which the directory's first heartbeat is due.
    DirectoryThread(RoomDirectory& directory, double now);
    // Finishes what is queued (a leaving server's removals reach the directory), then stops.
    // Completions not yet delivered are dropped.
    ~DirectoryThread();
    DirectoryThread(const DirectoryThread&) = delete;
    DirectoryThread& operator=(const DirectoryThread&) = delete;

    bool Available() const;
    DirectoryCounters Counters() const;
    // A heartbeat is due and none is on its way.
    bool Due(double now) const;
    double SecondsUntilDue(double now) const;

    void Heartbeat(double now, size_t players, std::vector<DirectoryRoom> rooms);
    void Publish(std::vector<DirectoryRoom> rooms);
    void Remove(std::string appVersion, std::string name);
    void Leave();
    // True while a publish, removal or heartbeat waits for the directory: the server then holds
    // its further changes back and sends them together once it has answered.
    bool WritesPending() const;

    void List(std::string appVersion, std::function<void(bool, std::vector<ListedRoom>)> done);
    void Reserve(SeatRequest request, std::function<void(SeatOutcome)> done);
    void Claim(std::string token, std::function<void(SeatOutcome)> done);

    // Requests whose completion has not run yet.
    size_t Outstanding() const;
    // Runs the completions of finished requests on the calling thread; returns how many ran.
    size_t Deliver();
    // Sleeps until `until`, or less when an answer is ready to be delivered.
    void WaitForAnswers(std::chrono::steady_clock::time_point until);

private:
    using Job = std::function<std::function<void()>(RoomDirectory&)>;
    void Queue(Job job, bool write);
    void Work();

    RoomDirectory& directory;
    mutable std::mutex mutex;
    std::condition_variable wake;      // of the worker: work was queued
    std::condition_variable answered;  // of the server thread: a completion is ready
    std::deque<std::pair<Job, bool>> jobs;  // with whether it is a write
    std::vector<std::function<void()>> finished;
    size_t outstanding = 0;     // queued or running requests with a completion, or undelivered
    size_t writesPending = 0;   // queued or running writes
    bool beatPending = false;
    bool left = false;
    bool stopping = false;
    bool available = false;
    double dueAt = 0;
    DirectoryCounters counters;
    std::thread worker;  // last: starts once everything above is ready
};

}  // namespace netservice
