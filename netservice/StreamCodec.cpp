/*
 * Packs state stream items into datagrams and takes them apart again, and converts between network
 * time and the 15-bit stamp each item carries. AppendStreamItem and DecodeStreamDatagram must
 * agree field by field, and EncodedItemSize predicts what the first will write. The stamp's spare
 * top bit tells the decoder whether a length follows.
 */
#include "netservice/StreamCodec.h"

#include <cmath>

#include "netservice/ByteReader.h"
#include "netservice/ByteWriter.h"
#include "netservice/ViewIds.h"

namespace netservice {

namespace {

constexpr uint16_t kStampMask = 0x7FFF;
constexpr uint16_t kHasLength = 0x8000;
constexpr int64_t kStampPeriod = 0x8000;

size_t VarSize(uint32_t v) {
    size_t n = 1;
    while (v >= 0x80) {
        v >>= 7;
        ++n;
    }
    return n;
}

}  // namespace

uint16_t StampOf(double networkTime) {
    int64_t ms = std::llround(networkTime * 1000.0);
    // The remainder is taken twice because % keeps the sign: -1 ms gives -1, then 32767. A time of
    // 40.000 s gives 40000 % 32768 = 7232.
    return static_cast<uint16_t>(((ms % kStampPeriod) + kStampPeriod) % kStampPeriod);
}

double ExpandStamp(uint16_t stamp, double reference) {
    int64_t refMs = std::llround(reference * 1000.0);
    // Works out the signed distance from the reference, brought into -16384 to 16383 ms. With
    // reference 40.000 s and stamp 7200, -32800 % 32768 is -32, which becomes 32736 and then -32
    // again, so the result is 39.968 s.
    int64_t diff = (static_cast<int64_t>(stamp & kStampMask) - refMs) % kStampPeriod;
    if (diff < 0) diff += kStampPeriod;
    if (diff >= kStampPeriod / 2) diff -= kStampPeriod;
    return static_cast<double>(refMs + diff) / 1000.0;
}

// Must mirror AppendStreamItem; a field added there has to be counted here as well.
size_t EncodedItemSize(const StreamItem& item, bool last) {
    uint32_t view = static_cast<uint32_t>(item.viewId);
    size_t n = 2 + VarSize(view / kViewsPerActor) + VarSize(view % kViewsPerActor);
    if (!last) n += VarSize(static_cast<uint32_t>(item.payload.size()));
    return n + item.payload.size();
}

void AppendStreamItem(std::vector<uint8_t>& datagram, const StreamItem& item, bool last) {
    ByteWriter w(datagram);
    uint32_t view = static_cast<uint32_t>(item.viewId);
    w.U16(static_cast<uint16_t>((item.stamp & kStampMask) | (last ? 0 : kHasLength)));
    w.VarU32(view / kViewsPerActor);
    w.VarU32(view % kViewsPerActor);
    if (!last) w.VarU32(static_cast<uint32_t>(item.payload.size()));
    w.Raw(item.payload);
}

bool DecodeStreamDatagram(std::span<const uint8_t> datagram, std::vector<StreamItem>& items) {
    items.clear();
    ByteReader r(datagram);
    if (datagram.empty()) return false;
    while (r.Remaining() > 0) {
        uint16_t stamp = r.U16();
        uint32_t actorPart = r.VarU32();
        uint32_t index = r.VarU32();
        // Computed in 64 bits because actorPart is still unchecked here and its product with
        // kViewsPerActor could overflow 32 bits.
        int64_t view = int64_t(actorPart) * kViewsPerActor + index;
        if (index >= uint32_t(kViewsPerActor) || actorPart > uint32_t(kMaxActor) || view < 1) {
            r.Fail();
        }
        if (!r.Ok()) break;
        StreamItem item;
        item.viewId = static_cast<int32_t>(view);
        item.stamp = stamp & kStampMask;
        if (stamp & kHasLength) {
            uint32_t length = r.VarU32();
            item.payload = r.Take(length);
        } else {
            // An item without a length takes everything left, which also ends the loop.
            item.payload = r.Take(r.Remaining());
        }
        if (!r.Ok()) break;
        items.push_back(item);
    }
    if (!r.AtEnd()) {
        items.clear();
        return false;
    }
    return true;
}

}  // namespace netservice
