/*
 * Keeps a ring of recent ping samples and converts local time with the offset of the quickest one.
 */
#include "netservice/ClockEstimator.h"

#include <algorithm>

namespace netservice {

void ClockEstimator::Reset() {
    *this = ClockEstimator();
}

void ClockEstimator::AddSample(double localSent, double serverTime, double localReceived) {
    double roundTrip = localReceived - localSent;
    if (roundTrip < 0) return;  // a clock that jumped: no information
    lastRoundTrip = roundTrip;
    // Sent at 10.0 and received at 10.2 with server time 105.1: round trip 0.2, offset 95.0.
    samples[next] = {roundTrip, serverTime - (localSent + localReceived) / 2};
    next = (next + 1) % kWindow;
    count = std::min(count + 1, kWindow);
    ++total;
    const Sample* best = &samples[0];
    for (size_t i = 1; i < count; ++i) {
        if (samples[i].roundTrip < best->roundTrip) best = &samples[i];
    }
    offset = best->offset;
}

double ClockEstimator::ServerTime(double localNow) {
    double t = localNow + offset;
    // A new best sample can lower the offset, so the last result repeats until time catches up.
    if (anyResult && t < lastResult) return lastResult;
    lastResult = t;
    anyResult = true;
    return t;
}

}  // namespace netservice
