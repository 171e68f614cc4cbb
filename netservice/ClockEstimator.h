#pragma once
// Estimates the server's clock from ping round trips: of the recent samples, the one with the
// shortest round trip has the least uncertainty, and the server's time is taken to lie in the
// middle of its round trip. The clock read from it never goes backwards.

#include <array>
#include <cstddef>

namespace netservice {

class ClockEstimator {
public:
    void Reset();
    void AddSample(double localSent, double serverTime, double localReceived);
    bool HasEstimate() const { return count > 0; }
    double Offset() const { return offset; }  // server time minus local time
    double RoundTrip() const { return lastRoundTrip; }
    size_t SampleCount() const { return total; }
    // Local time turned into server time, never less than an earlier result.
    double ServerTime(double localNow);

private:
    struct Sample {
        double roundTrip;
        double offset;
    };
    static constexpr size_t kWindow = 16;
    std::array<Sample, kWindow> samples{};
    size_t count = 0, next = 0, total = 0;
    double offset = 0;
    double lastRoundTrip = 0;
    double lastResult = 0;
    bool anyResult = false;
};

}  // namespace netservice
