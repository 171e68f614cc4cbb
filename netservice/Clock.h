#pragma once
// Sources of local time in seconds. Server and client read time only through a Clock, so tests
// drive a whole room from a ManualClock and runs are repeatable.

#include <chrono>

namespace netservice {

class Clock {
public:
    virtual ~Clock() = default;
    virtual double Now() const = 0;
};

// Seconds of the monotonic system clock since this object was made.
class SteadyClock final : public Clock {
public:
    double Now() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

private:
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};

// Time that moves only when told to.
class ManualClock final : public Clock {
public:
    explicit ManualClock(double start = 0) : now(start) {}
    double Now() const override { return now; }
    void Advance(double seconds) { now += seconds; }
    void Set(double seconds) { now = seconds; }

private:
    double now;
};

// Another clock shifted by a constant, as a client's machine disagrees with the server's.
class OffsetClock final : public Clock {
public:
    OffsetClock(const Clock& base, double offset) : base(base), offset(offset) {}
    double Now() const override { return base.Now() + offset; }

private:
    const Clock& base;
    double offset;
};

}  // namespace netservice
