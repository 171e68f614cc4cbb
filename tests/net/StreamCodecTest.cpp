// Stream datagrams: compact items, batching of several into one datagram, and send times rebuilt
// from their 15-bit stamps.

#include <gtest/gtest.h>

#include "netservice/StreamCodec.h"
#include "netservice/StreamWriter.h"

namespace {

using namespace netservice;

std::vector<uint8_t> FiveShorts(int16_t base) {
    std::vector<uint8_t> out;
    StreamWriter w(out);
    for (int i = 0; i < 5; ++i) w.WriteInt16(int16_t(base + i));
    return out;
}

TEST(StreamCodec, ACharacterUpdateTakesFourteenBytes) {
    auto payload = FiveShorts(100);
    std::vector<uint8_t> datagram;
    AppendStreamItem(datagram, {1001, StampOf(12.345), payload}, true);
    EXPECT_EQ(datagram.size(), 14u);
    EXPECT_EQ(EncodedItemSize({1001, 0, payload}, true), 14u);
}

TEST(StreamCodec, BatchedItemsComeBackInOrder) {
    std::vector<std::vector<uint8_t>> payloads = {FiveShorts(1), FiveShorts(2), {}, FiveShorts(3)};
    std::vector<int32_t> views = {1001, 2001, 999, 2147482999};
    std::vector<uint8_t> datagram;
    for (size_t i = 0; i < views.size(); ++i) {
        AppendStreamItem(datagram, {views[i], uint16_t(i * 100), payloads[i]},
                         i + 1 == views.size());
    }
    std::vector<StreamItem> items;
    ASSERT_TRUE(DecodeStreamDatagram(datagram, items));
    ASSERT_EQ(items.size(), views.size());
    for (size_t i = 0; i < views.size(); ++i) {
        EXPECT_EQ(items[i].viewId, views[i]);
        EXPECT_EQ(items[i].stamp, i * 100);
        EXPECT_EQ(std::vector<uint8_t>(items[i].payload.begin(), items[i].payload.end()),
                  payloads[i]);
    }
}

TEST(StreamCodec, TruncatedOrForgedDatagramsAreRefused) {
    std::vector<uint8_t> datagram;
    AppendStreamItem(datagram, {1001, 5, FiveShorts(1)}, false);
    AppendStreamItem(datagram, {2001, 5, FiveShorts(2)}, true);
    std::vector<StreamItem> items;
    // Cutting inside the first item (which carries a length) must fail; the last item runs to
    // the end, so a cut inside it only shortens its payload.
    for (size_t n = 0; n < 15; ++n) {
        EXPECT_FALSE(DecodeStreamDatagram({datagram.data(), n}, items)) << n;
        EXPECT_TRUE(items.empty());
    }
    // View index 1000 does not exist (indices are 0..999).
    std::vector<uint8_t> forged{0, 0, 1, 0xE8, 0x07};
    EXPECT_FALSE(DecodeStreamDatagram(forged, items));
    // View identifier 0 names nothing.
    std::vector<uint8_t> zero{0, 0, 0, 0};
    EXPECT_FALSE(DecodeStreamDatagram(zero, items));
}

TEST(StreamCodec, StampsExpandToTheNearestTime) {
    for (double t : {0.0, 1.5, 32.767, 32.768, 1000.001, 86400.25}) {
        uint16_t s = StampOf(t);
        EXPECT_LT(s, 0x8000);
        for (double skew : {-10.0, -0.2, 0.0, 0.2, 10.0}) {
            EXPECT_NEAR(ExpandStamp(s, t + skew), t, 1e-6) << t << " " << skew;
        }
    }
}

TEST(StreamReader, ReadingPastTheEndFailsSafely) {
    auto payload = FiveShorts(7);
    StreamReader r(payload);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(r.ReadInt16(), 7 + i);
    EXPECT_TRUE(r.Ok());
    EXPECT_EQ(r.ReadInt32(), 0);
    EXPECT_FALSE(r.Ok());
}

}  // namespace
