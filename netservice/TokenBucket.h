#pragma once
// A per-connection allowance of messages: `rate` per second on average, up to `burst` at once.

#include <algorithm>

namespace netservice {

class TokenBucket {
public:
    TokenBucket(double rate, double burst, double now)
        : rate(rate), burst(burst), tokens(burst), last(now) {}

    bool Take(double now) {
        tokens = std::min(burst, tokens + (now - last) * rate);
        last = now;
        if (tokens < 1) return false;
        tokens -= 1;
        return true;
    }

private:
    double rate;
    double burst;
    double tokens;
    double last;
};

}  // namespace netservice
