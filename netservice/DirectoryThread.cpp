/*
 * Runs the calls on a RoomDirectory on a worker thread, so the thread that asks does not wait for
 * them. Requests go into one queue and are carried out in order. Writes (heartbeat, publish,
 * remove, leave) finish silently, while the answers to List, Reserve and Claim are kept until
 * Deliver() runs their callbacks on the thread that calls it. The getters read copies of the
 * directory's state, kept under the mutex and refreshed after each job, so they never touch the
 * directory itself.
 */
#include "netservice/DirectoryThread.h"

#include <algorithm>

namespace netservice {

// The copies are filled from the directory here, so the getters have values to return before the
// first job has finished.
DirectoryThread::DirectoryThread(RoomDirectory& d, double now)
    : directory(d),
      available(d.Available()),
      dueAt(now + d.SecondsUntilDue(now)),
      counters(d.Counters()),
      worker([this] { Work(); }) {}

// Blocks until every queued job has run, a queued Leave() included. Answers not yet delivered are
// dropped and their callbacks never run.
DirectoryThread::~DirectoryThread() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_one();
    worker.join();
}

bool DirectoryThread::Available() const {
    std::lock_guard lock(mutex);
    return available;
}

DirectoryCounters DirectoryThread::Counters() const {
    std::lock_guard lock(mutex);
    return counters;
}

bool DirectoryThread::Due(double now) const {
    std::lock_guard lock(mutex);
    return !left && !beatPending && now >= dueAt;
}

// With dueAt at 105, a call at 103 gives 2 and one at 107 gives 0.
double DirectoryThread::SecondsUntilDue(double now) const {
    std::lock_guard lock(mutex);
    // While a beat is on its way the next one is decided when it comes back.
    return left || beatPending ? 1e9 : std::max(0.0, dueAt - now);
}

bool DirectoryThread::WritesPending() const {
    std::lock_guard lock(mutex);
    return writesPending > 0;
}

size_t DirectoryThread::Outstanding() const {
    std::lock_guard lock(mutex);
    return outstanding;
}

// The job is counted under the same lock that queues it, so WritesPending() and Outstanding()
// never miss a queued job.
void DirectoryThread::Queue(Job job, bool write) {
    {
        std::lock_guard lock(mutex);
        if (write) {
            ++writesPending;
        } else {
            ++outstanding;
        }
        jobs.emplace_back(std::move(job), write);
    }
    wake.notify_one();
}

void DirectoryThread::Heartbeat(double now, size_t players, std::vector<DirectoryRoom> rooms) {
    {
        std::lock_guard lock(mutex);
        // At most one beat is queued or running at a time, and none is accepted after Leave().
        if (left || beatPending) return;
        beatPending = true;
    }
    Queue(
        [this, now, players, rooms = std::move(rooms)](RoomDirectory& d) {
            d.Heartbeat(now, players, rooms);
            // Counted from the caller's time, not from when the job ran: a beat asked for at 100
            // with 5 seconds to the next is due again at 105, however long it waited in the queue.
            double next = now + d.SecondsUntilDue(now);
            std::lock_guard lock(mutex);
            dueAt = next;
            beatPending = false;
            return std::function<void()>();
        },
        true);
}

void DirectoryThread::Publish(std::vector<DirectoryRoom> rooms) {
    if (rooms.empty()) return;
    Queue(
        [rooms = std::move(rooms)](RoomDirectory& d) {
            d.Publish(rooms);
            return std::function<void()>();
        },
        true);
}

void DirectoryThread::Remove(std::string appVersion, std::string name) {
    Queue(
        [appVersion = std::move(appVersion), name = std::move(name)](RoomDirectory& d) {
            d.Remove(appVersion, name);
            return std::function<void()>();
        },
        true);
}

void DirectoryThread::Leave() {
    {
        std::lock_guard lock(mutex);
        if (left) return;
        // Set before the job runs, so heartbeats stop at once, while jobs queued earlier still go
        // out ahead of the leave.
        left = true;
    }
    Queue(
        [](RoomDirectory& d) {
            d.Leave();
            return std::function<void()>();
        },
        true);
}

void DirectoryThread::List(std::string appVersion,
                           std::function<void(bool, std::vector<ListedRoom>)> done) {
    Queue(
        [appVersion = std::move(appVersion), done = std::move(done)](RoomDirectory& d) {
            std::vector<ListedRoom> rooms;
            bool ok = d.List(appVersion, rooms);
            return std::function<void()>(
                [done, ok, rooms = std::move(rooms)]() mutable { done(ok, std::move(rooms)); });
        },
        false);
}

void DirectoryThread::Reserve(SeatRequest request, std::function<void(SeatOutcome)> done) {
    Queue(
        [request = std::move(request), done = std::move(done)](RoomDirectory& d) {
            SeatOutcome seat = d.Reserve(request);
            return std::function<void()>([done, seat = std::move(seat)]() mutable { done(std::move(seat)); });
        },
        false);
}

void DirectoryThread::Claim(std::string token, std::function<void(SeatOutcome)> done) {
    Queue(
        [token = std::move(token), done = std::move(done)](RoomDirectory& d) {
            SeatOutcome seat = d.Claim(token);
            return std::function<void()>([done, seat = std::move(seat)]() mutable { done(std::move(seat)); });
        },
        false);
}

// Returns the number of callbacks run. An answer counts as outstanding until it is taken here,
// even if the worker finished it long before.
size_t DirectoryThread::Deliver() {
    std::vector<std::function<void()>> ready;
    {
        std::lock_guard lock(mutex);
        if (finished.empty()) return 0;
        ready.swap(finished);
        outstanding -= ready.size();
    }
    // Run without the lock, so a callback may queue further requests.
    for (auto& completion : ready) completion();
    return ready.size();
}

void DirectoryThread::WaitForAnswers(std::chrono::steady_clock::time_point until) {
    std::unique_lock lock(mutex);
    // Returns at once if an answer is already waiting, and at the deadline if none comes; the
    // answers still need Deliver().
    answered.wait_until(lock, until, [this] { return !finished.empty(); });
}

void DirectoryThread::Work() {
    std::unique_lock lock(mutex);
    for (;;) {
        wake.wait(lock, [this] { return stopping || !jobs.empty(); });
        if (jobs.empty()) return;  // stopping, and everything queued is done
        auto [job, write] = std::move(jobs.front());
        jobs.pop_front();
        // The directory is used unlocked, so callers aren't held up by a slow call and the
        // heartbeat job can take the mutex itself.
        lock.unlock();
        std::function<void()> completion = job(directory);
        bool up = directory.Available();
        DirectoryCounters now = directory.Counters();
        lock.lock();
        available = up;
        counters = now;
        if (write) {
            // Lowered only after the job has run, so WritesPending() also covers the write in
            // progress.
            --writesPending;
        } else {
            finished.push_back(std::move(completion));
            answered.notify_one();
        }
    }
}

}  // namespace netservice
