/*
 * Decodes numbers, text and byte blocks from a span through one moving cursor. Need guards the
 * reads: it clears ok when too few bytes are left and refuses everything once ok is false, so the
 * cursor stops after a failure. A caller can read a whole record and test Ok once at the end.
 */
#include "netservice/ByteReader.h"

#include <bit>

namespace netservice {

bool ByteReader::Need(size_t n) {
    // The subtraction cannot wrap, as pos stays within data.size(), while pos + n could overflow
    // for a huge n.
    if (!ok || data.size() - pos < n) {
        ok = false;
        return false;
    }
    return true;
}

uint8_t ByteReader::U8() {
    if (!Need(1)) return 0;
    return data[pos++];
}

bool ByteReader::Bool() {
    uint8_t v = U8();
    if (v > 1) ok = false;
    return v == 1;
}

uint16_t ByteReader::U16() {
    if (!Need(2)) return 0;
    uint16_t v = static_cast<uint16_t>(data[pos] | (data[pos + 1] << 8));
    pos += 2;
    return v;
}

uint32_t ByteReader::U32() {
    if (!Need(4)) return 0;
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(data[pos + i]) << (8 * i);
    pos += 4;
    return v;
}

uint64_t ByteReader::U64() {
    if (!Need(8)) return 0;
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<uint64_t>(data[pos + i]) << (8 * i);
    pos += 8;
    return v;
}

float ByteReader::F32() {
    return std::bit_cast<float>(U32());
}

double ByteReader::F64() {
    return std::bit_cast<double>(U64());
}

uint32_t ByteReader::VarU32() {
    uint32_t v = 0;
    for (int i = 0; i < 5; ++i) {
        uint8_t b = U8();
        if (!ok) return 0;
        // The fifth byte starts at bit 28, so only its low four bits fit in 32. The mask also
        // refuses a continuation bit there.
        if (i == 4 && (b & 0xF0) != 0) {
            ok = false;
            return 0;
        }
        v |= static_cast<uint32_t>(b & 0x7F) << (7 * i);
        if ((b & 0x80) == 0) return v;
    }
    ok = false;
    return 0;
}

std::span<const uint8_t> ByteReader::Take(size_t n) {
    if (!Need(n)) return {};
    auto s = data.subspan(pos, n);
    pos += n;
    return s;
}

std::string ByteReader::Text() {
    uint16_t n = U16();
    auto s = Take(n);
    return std::string(s.begin(), s.end());
}

std::vector<uint8_t> ByteReader::Blob() {
    uint16_t n = U16();
    auto s = Take(n);
    return std::vector<uint8_t>(s.begin(), s.end());
}

bool ByteReader::CheckCount(size_t count, size_t minBytes) {
    if (!ok) return false;
    // Dividing avoids an overflowing product: with 10 bytes left and 4 per element, a count of 2
    // passes and 3 fails.
    if (minBytes > 0 && count > Remaining() / minBytes) ok = false;
    return ok;
}

}  // namespace netservice
