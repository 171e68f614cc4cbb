#pragma once
// Wire form of state streams on the unreliable sequenced channel. A datagram holds one or more
// items back to back, with no operation code: that channel carries nothing else. An item is
//   u16     stamp: bits 0-14 the send time in milliseconds modulo 32768,
//                  bit 15 set when an explicit payload length follows
//   varint  view identifier / 1000      (the actor part, see ViewIds.h)
//   varint  view identifier % 1000
//   varint  payload length              (only when bit 15 is set)
//   bytes   payload                     (to the end of the datagram when no length is given)
// Only the last item of a datagram goes without a length, so a lone character update of five
// 16-bit values costs 2 + 1 + 1 + 10 = 14 bytes. The send time is rebuilt by the receiver as the
// value nearest its own network clock, which is sound while clocks agree within 16 seconds.

#include <cstdint>
#include <span>
#include <vector>

namespace netservice {

struct StreamItem {
    int32_t viewId = 0;
    uint16_t stamp = 0;  // 15 bits, see StampOf
    std::span<const uint8_t> payload;
};

uint16_t StampOf(double networkTime);
// The network time nearest `reference` whose stamp is `stamp`.
double ExpandStamp(uint16_t stamp, double reference);

size_t EncodedItemSize(const StreamItem& item, bool last);
// Appends one item; `last` leaves out its length, so nothing may follow it in the datagram.
void AppendStreamItem(std::vector<uint8_t>& datagram, const StreamItem& item, bool last);

// Splits a datagram into items; false (and no items) when any part is malformed. The payload
// spans point into `datagram`.
bool DecodeStreamDatagram(std::span<const uint8_t> datagram, std::vector<StreamItem>& items);

}  // namespace netservice
