#pragma once
// Encoder and decoder of the reliable-channel records. The decoder is the server's first line of
// defence: it takes any bytes, never reads out of bounds, never allocates more than the input can
// justify, and accepts a record only when every field is valid and no byte is left over.

#include <cstdint>
#include <span>
#include <vector>

#include "netservice/Messages.h"

namespace netservice {

enum class DecodeError : uint8_t {
    None,
    UnknownOp,  // the first byte names no operation
    Malformed,  // short, over-long, or a field out of range
};

// Appends the record to out; false when a field cannot be encoded (a text over 65535 bytes),
// in which case out is left as it was.
bool EncodeMessage(const Message& message, std::vector<uint8_t>& out);
std::vector<uint8_t> EncodeMessage(const Message& message);

DecodeError DecodeMessage(std::span<const uint8_t> bytes, Message& out);

}  // namespace netservice
