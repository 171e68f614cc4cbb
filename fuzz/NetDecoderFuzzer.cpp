// Feeds arbitrary bytes to the decoders of both channels. Besides never crashing or reading out
// of bounds (the sanitizers watch that), whatever decodes must encode again and decode to the
// same thing, so the encoder and decoder cannot drift apart.

#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "netservice/MessageCodec.h"
#include "netservice/StreamCodec.h"

using namespace netservice;

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

void FuzzReliable(std::span<const uint8_t> bytes) {
    Message m;
    if (DecodeMessage(bytes, m) != DecodeError::None) return;
    std::vector<uint8_t> once;
    Check(EncodeMessage(m, once));
    Message again;
    Check(DecodeMessage(once, again) == DecodeError::None);
    std::vector<uint8_t> twice;
    Check(EncodeMessage(again, twice));
    Check(once == twice);
}

void FuzzStream(std::span<const uint8_t> bytes) {
    std::vector<StreamItem> items;
    if (!DecodeStreamDatagram(bytes, items)) return;
    Check(!items.empty());
    std::vector<uint8_t> datagram;
    for (size_t i = 0; i < items.size(); ++i) {
        AppendStreamItem(datagram, items[i], i + 1 == items.size());
    }
    std::vector<StreamItem> again;
    Check(DecodeStreamDatagram(datagram, again));
    Check(again.size() == items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        Check(again[i].viewId == items[i].viewId && again[i].stamp == items[i].stamp);
        Check(std::equal(again[i].payload.begin(), again[i].payload.end(), items[i].payload.begin(),
                         items[i].payload.end()));
    }
}

}  // namespace

// The first byte picks the channel; the rest is the datagram.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::span<const uint8_t> bytes(data + 1, size - 1);
    if (data[0] & 1) {
        FuzzStream(bytes);
    } else {
        FuzzReliable(bytes);
    }
    return 0;
}
