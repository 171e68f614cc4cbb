/*
 * Turns a Message into bytes and back through the Visit template that the records carry. Writer
 * and Reader are the callables handed to Visit; overloads on the field type choose the wire form,
 * and lists and nested records recurse into the same overloads. Encoding puts the operation code
 * first; decoding uses that byte to pick the record type, then fills it in the same field order.
 * Failures gather in the ByteWriter or ByteReader, and EncodeMessage and DecodeMessage turn them
 * into a result at the end.
 */
#include "netservice/MessageCodec.h"

#include <string_view>
#include <type_traits>
#include <utility>

#include "netservice/ValueCodec.h"

namespace netservice {

namespace {

// Highest value Reader accepts for an enum. An enum without a specialization gets 0, so its other
// values are refused on decoding; appending an enumerator after the one named here means changing
// the specialization.
template <class T>
constexpr uint8_t kEnumLast = 0;
template <>
constexpr uint8_t kEnumLast<OwnershipOption> = uint8_t(OwnershipOption::Request);
template <>
constexpr uint8_t kEnumLast<CallTargetKind> = uint8_t(CallTargetKind::Player);
template <>
constexpr uint8_t kEnumLast<ErrorCode> = uint8_t(ErrorCode::DirectoryUnavailable);

// The int stands for an arbitrary visitor: Visit returns void, so checking the call doesn't
// instantiate its body.
template <class T>
concept Visitable = requires(T& t, int& a) {
    t.Visit(a);
};

struct Writer {
    ByteWriter& w;

    // The comma fold runs left to right, which makes the order in Visit the order on the wire.
    template <class... T>
    void operator()(const T&... fields) {
        (Put(fields), ...);
    }

    void Put(uint8_t v) { w.U8(v); }
    void Put(bool v) { w.Bool(v); }
    void Put(uint16_t v) { w.U16(v); }
    void Put(int32_t v) { w.I32(v); }
    void Put(float v) { w.F32(v); }
    void Put(double v) { w.F64(v); }
    void Put(const std::string& v) { w.Text(v); }
    void Put(const Vec3& v) { (*this)(v.x, v.y, v.z); }
    void Put(const Vec4& v) { (*this)(v.x, v.y, v.z, v.w); }
    void Put(const ValueList& v) { WriteValues(w, v); }
    void Put(const PropertyMap& v) { WriteProperties(w, v); }
    template <class E>
    requires std::is_enum_v<E>
    void Put(E v) { w.U8(static_cast<uint8_t>(v)); }
    template <class T>
    void Put(const std::vector<T>& list) {
        // The count takes 16 bits: 65536 items would be written as a count of 0 with the items
        // still following.
        if (list.size() > 0xFFFF) return w.Fail();
        w.U16(static_cast<uint16_t>(list.size()));
        for (auto& item : list) Put(item);
    }
    template <Visitable T>
    void Put(const T& record) {
        // Visit only reads the fields when given a writer.
        const_cast<T&>(record).Visit(*this);
    }
};

// Mirror of Writer: a change to a Put needs the same change in the matching Get, or the fields
// after it are read from the wrong place.
struct Reader {
    ByteReader& r;

    template <class... T>
    void operator()(T&... fields) {
        (Get(fields), ...);
    }

    void Get(uint8_t& v) { v = r.U8(); }
    void Get(bool& v) { v = r.Bool(); }
    void Get(uint16_t& v) { v = r.U16(); }
    void Get(int32_t& v) { v = r.I32(); }
    void Get(float& v) { v = r.F32(); }
    void Get(double& v) { v = r.F64(); }
    void Get(std::string& v) { v = r.Text(); }
    void Get(Vec3& v) { (*this)(v.x, v.y, v.z); }
    void Get(Vec4& v) { (*this)(v.x, v.y, v.z, v.w); }
    void Get(ValueList& v) {
        if (r.Ok()) ReadValues(r, v);
    }
    void Get(PropertyMap& v) {
        if (r.Ok()) ReadProperties(r, v);
    }
    template <class E>
    requires std::is_enum_v<E>
    void Get(E& v) {
        // Checked as a raw byte before the cast. Op goes by name instead of an upper bound because
        // its codes have a gap between 18 and 64. A refused value is still stored, but the reader
        // is then marked as failed.
        uint8_t raw = r.U8();
        if constexpr (std::is_same_v<E, Op>) {
            if (std::string_view(OpName(static_cast<Op>(raw))) == "unknown") r.Fail();
        } else {
            if (raw > kEnumLast<E>) r.Fail();
        }
        v = static_cast<E>(raw);
    }
    template <class T>
    void Get(std::vector<T>& list) {
        uint16_t count = r.U16();
        // Every element of every list takes at least one byte.
        if (!r.CheckCount(count, 1)) return;
        list.clear();
        list.reserve(count);
        // Stops at the first failed element. With the largest count, 65535, the index ends at
        // 65535 and doesn't wrap.
        for (uint16_t i = 0; i < count && r.Ok(); ++i) Get(list.emplace_back());
    }
    template <Visitable T>
    void Get(T& record) {
        if (r.Ok()) record.Visit(*this);
    }
};

// Walks the variant's types at compile time until kOp matches: code 2 passes over Hello and stops
// at JoinLobby. True means the type was found, not that its fields were valid. A record left out
// of Message ends in false, even if Op lists its code.
template <size_t I = 0>
bool DecodeAlternative(Op op, ByteReader& r, Message& out) {
    if constexpr (I == std::variant_size_v<Message>) {
        return false;
    } else {
        using T = std::variant_alternative_t<I, Message>;
        if (T::kOp != op) return DecodeAlternative<I + 1>(op, r, out);
        T record;
        Reader reader{r};
        record.Visit(reader);
        out = std::move(record);
        return true;
    }
}

}  // namespace

// The starting size allows rollback: if out held 10 bytes and a field fails, it is cut back to
// those 10.
bool EncodeMessage(const Message& message, std::vector<uint8_t>& out) {
    size_t start = out.size();
    ByteWriter w(out);
    w.U8(static_cast<uint8_t>(OpOf(message)));
    Writer writer{w};
    std::visit([&](auto& record) { writer.Put(record); }, message);
    if (!w.Ok()) out.resize(start);
    return w.Ok();
}

// An empty result means failure, since an encoded record has at least its operation code.
std::vector<uint8_t> EncodeMessage(const Message& message) {
    std::vector<uint8_t> out;
    EncodeMessage(message, out);
    return out;
}

DecodeError DecodeMessage(std::span<const uint8_t> bytes, Message& out) {
    if (bytes.empty()) return DecodeError::Malformed;
    ByteReader r(bytes);
    Op op = static_cast<Op>(r.U8());
    // Decoded into a local so that out keeps its old value on every error path.
    Message decoded;
    if (!DecodeAlternative(op, r, decoded)) return DecodeError::UnknownOp;
    // The one check after the fields are read, so it depends on AtEnd being false for a failed
    // reader as well as for leftover bytes.
    if (!r.AtEnd()) return DecodeError::Malformed;
    out = std::move(decoded);
    return DecodeError::None;
}

Op OpOf(const Message& m) {
    return std::visit([](auto& x) { return std::decay_t<decltype(x)>::kOp; }, m);
}

// Relies on client codes being contiguous from 1; a client operation appended after TakeSeat has
// to move this bound.
bool IsClientOp(Op op) {
    return static_cast<uint8_t>(op) >= 1 && op <= Op::TakeSeat;
}

// Also decides which codes Reader accepts in an Op field, so an operation without a case here is
// refused there.
const char* OpName(Op op) {
    switch (op) {
        case Op::Hello:
            return "Hello";
        case Op::JoinLobby:
            return "JoinLobby";
        case Op::LeaveLobby:
            return "LeaveLobby";
        case Op::CreateRoom:
            return "CreateRoom";
        case Op::JoinRoom:
            return "JoinRoom";
        case Op::JoinRandomRoom:
            return "JoinRandomRoom";
        case Op::LeaveRoom:
            return "LeaveRoom";
        case Op::SetRoomProperties:
            return "SetRoomProperties";
        case Op::SetNickname:
            return "SetNickname";
        case Op::Instantiate:
            return "Instantiate";
        case Op::Destroy:
            return "Destroy";
        case Op::RequestOwnership:
            return "RequestOwnership";
        case Op::TransferOwnership:
            return "TransferOwnership";
        case Op::Call:
            return "Call";
        case Op::Ping:
            return "Ping";
        case Op::JoinOrCreateRoom:
            return "JoinOrCreateRoom";
        case Op::SetLinkTimeout:
            return "SetLinkTimeout";
        case Op::TakeSeat:
            return "TakeSeat";
        case Op::Redirect:
            return "Redirect";
        case Op::Welcome:
            return "Welcome";
        case Op::LobbyJoined:
            return "LobbyJoined";
        case Op::LobbyLeft:
            return "LobbyLeft";
        case Op::RoomList:
            return "RoomList";
        case Op::OperationFailed:
            return "OperationFailed";
        case Op::JoinedRoom:
            return "JoinedRoom";
        case Op::LeftRoom:
            return "LeftRoom";
        case Op::PlayerJoined:
            return "PlayerJoined";
        case Op::PlayerLeft:
            return "PlayerLeft";
        case Op::MasterChanged:
            return "MasterChanged";
        case Op::NicknameChanged:
            return "NicknameChanged";
        case Op::RoomPropertiesChanged:
            return "RoomPropertiesChanged";
        case Op::Instantiated:
            return "Instantiated";
        case Op::Destroyed:
            return "Destroyed";
        case Op::OwnershipRequested:
            return "OwnershipRequested";
        case Op::OwnershipChanged:
            return "OwnershipChanged";
        case Op::CallRelay:
            return "CallRelay";
        case Op::Pong:
            return "Pong";
    }
    // Reached by values cast from raw bytes, such as 0 or 19. Reader compares against this exact
    // text.
    return "unknown";
}

}  // namespace netservice
