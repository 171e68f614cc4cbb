/*
 * Sends the directory's Lua scripts to Redis and turns their replies into C++ results. Connecting
 * loads each script and keeps its hash; Run then calls a script by that hash, and the public
 * operations build its arguments in the order the script reads them. A dead connection is dropped
 * in Run, after which operations fail at once until a due heartbeat, or Open, connects again. The
 * connection, hashes, beat time and counters are shared without a lock, so calls on one object
 * must not overlap.
 */
#include "netservice/cluster/RedisDirectory.h"

#include <hiredis/hiredis.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <random>

#include "netservice/ByteWriter.h"
#include "netservice/MessageCodec.h"
#include "netservice/ValueCodec.h"
#include "netservice/cluster/DirectoryScripts.h"

namespace netservice {

namespace {

// Two digits per byte, high half first: the byte 0x3f becomes "3f".
std::string Hex(const uint8_t* bytes, size_t n) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < n; ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

// Options travel as the record a CreateRoom carries, so the directory needs no format of its own.
std::string EncodeOptions(const RoomOptions& options) {
    auto bytes = EncodeMessage(msg::CreateRoom{"", options});
    return {bytes.begin(), bytes.end()};
}

// Leaves options untouched on failure, whether the bytes do not decode or hold some other message.
bool DecodeOptions(std::string_view blob, RoomOptions& options) {
    Message m;
    auto* data = reinterpret_cast<const uint8_t*>(blob.data());
    if (DecodeMessage({data, blob.size()}, m) != DecodeError::None) return false;
    auto* create = std::get_if<msg::CreateRoom>(&m);
    if (!create) return false;
    options = std::move(create->options);
    return true;
}

// How a property is compared in the directory: numbers by their value whatever their type (as
// SameValue does: a filter's 3 finds a room's byte 3), everything else by its encoding.
std::string MatchKey(const Value& v) {
    std::optional<double> number;
    std::visit(
        [&](auto& x) {
            using T = std::decay_t<decltype(x)>;
            // bool counts as arithmetic in C++, so without the exclusion a filter's true would
            // match a room's 1.
            if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) number = x;
        },
        v);
    if (number) {
        char text[40];
        // 17 significant digits tell any two doubles apart. Zero is written out because -0.0
        // equals 0 but would print as "-0". The longest finite result, such as
        // n:-1.7976931348623157e+308, fits the buffer.
        std::snprintf(text, sizeof text, "n:%.17g", *number == 0 ? 0.0 : *number);
        return text;
    }
    std::vector<uint8_t> bytes;
    ByteWriter w(bytes);
    WriteValue(w, v);
    // The differing "v:" and "n:" openings keep an encoded value from ever equalling a number's
    // text.
    return "v:" + std::string(bytes.begin(), bytes.end());
}

// The count goes first because the scripts use it to find where the next argument starts: two
// properties make five arguments, "2", key, value, key, value.
void AppendProperties(std::vector<std::string>& args, const PropertyMap& props) {
    args.push_back(std::to_string(props.size()));
    for (auto& [key, value] : props) {
        args.push_back(key);
        args.push_back(MatchKey(value));
    }
}

// The view points into the reply, so it must not outlive it. Nil, integer and array replies give
// an empty view.
std::string_view Text(const redisReply& r) {
    return r.type == REDIS_REPLY_STRING || r.type == REDIS_REPLY_STATUS ? std::string_view(r.str, r.len)
                                                                        : std::string_view();
}

// The names must match the reasons returned by kReserve and kClaim; one added there but not here
// reaches the caller as InvalidRequest.
ErrorCode ErrorNamed(std::string_view name) {
    if (name == "RoomNotFound") return ErrorCode::RoomNotFound;
    if (name == "RoomFull") return ErrorCode::RoomFull;
    if (name == "RoomClosed") return ErrorCode::RoomClosed;
    if (name == "RoomNameTaken") return ErrorCode::RoomNameTaken;
    if (name == "NoMatchingRoom") return ErrorCode::NoMatchingRoom;
    if (name == "MaxRoomsReached") return ErrorCode::MaxRoomsReached;
    if (name == "SeatGone") return ErrorCode::SeatGone;
    return ErrorCode::InvalidRequest;
}

const char* ScriptBody(int script) {
    using namespace cluster_scripts;
    // The order must follow the Script enum: Connect stores each hash under this index and Run
    // looks it up by the enum, so a swap would run one script with another's arguments.
    const char* bodies[] = {kReserve, kClaim, kRegister, kRemove, kLeave, kList};
    return bodies[script];
}

}  // namespace

void RedisDirectory::ReplyDeleter::operator()(redisReply* r) const {
    freeReplyObject(r);
}

bool RedisDirectory::ParseUrl(const std::string& url, std::string& host, uint16_t& port,
                              std::string& error) {
    const std::string scheme = "redis://";
    if (url.rfind(scheme, 0) != 0) {
        error = "the cluster address must look like redis://HOST:PORT, not \"" + url + "\"";
        return false;
    }
    std::string rest = url.substr(scheme.size());
    if (!rest.empty() && rest.back() == '/') rest.pop_back();
    auto colon = rest.rfind(':');
    host = rest.substr(0, colon);
    port = 6379;
    if (colon != std::string::npos) {
        std::string digits = rest.substr(colon + 1);
        // At most five digits keeps std::stoi from overflowing; 99999 still converts and is then
        // turned down by the range check, as is the 0 that stands for text that is not a number.
        bool numeric = !digits.empty() && digits.size() <= 5 &&
                       std::all_of(digits.begin(), digits.end(), ::isdigit);
        int value = numeric ? std::stoi(digits) : 0;
        if (value < 1 || value > 65535) {
            error = "bad port in the cluster address \"" + url + "\"";
            return false;
        }
        port = static_cast<uint16_t>(value);
    }
    // Credentials, paths and queries are not supported, so their marks are refused here instead of
    // ending up in a host name.
    if (host.empty() || host.find_first_of("/@?") != std::string::npos) {
        error = "bad host in the cluster address \"" + url + "\"";
        return false;
    }
    return true;
}

RedisDirectory::RedisDirectory(RedisDirectoryConfig c) : config(std::move(c)) {
    // The address names the server for people; the random part keeps a restarted or
    // misconfigured twin from taking over another's rooms.
    serverId = config.address + "#" + NewToken().substr(0, 8);
}

RedisDirectory::~RedisDirectory() {
    if (context) redisFree(context);
}

// Four 32-bit draws make 128 random bits, returned as 32 hex digits. Seats in Redis are keyed by
// this text alone, so two equal tokens would share one seat entry.
std::string RedisDirectory::NewToken() {
    static thread_local std::random_device device;
    uint8_t bytes[16];
    for (size_t i = 0; i < sizeof bytes; i += 4) {
        uint32_t word = device();
        for (size_t k = 0; k < 4; ++k) bytes[i + k] = static_cast<uint8_t>(word >> (8 * k));
    }
    return Hex(bytes, sizeof bytes);
}

bool RedisDirectory::Open() {
    return context || Connect();
}

bool RedisDirectory::Connect() {
    // Splits seconds into whole seconds and microseconds: 1.5 becomes 1 and 500000.
    auto seconds = [](double s) {
        timeval tv;
        tv.tv_sec = static_cast<time_t>(s);
        tv.tv_usec = static_cast<suseconds_t>((s - std::floor(s)) * 1e6);
        return tv;
    };
    redisContext* c = redisConnectWithTimeout(config.host.c_str(), config.port, seconds(config.timeout));
    std::string where = config.host + ":" + std::to_string(config.port);
    if (!c || c->err) {
        // Only the first failure is logged, otherwise every retry would repeat the warning. The
        // counter must therefore be raised after this test.
        if (!everConnected && counters.failures == 0) {
            config.logger.Warning("room directory at " + where + " cannot be reached (" +
                                  (c ? std::string(c->errstr) : std::string("no memory")) +
                                  "); this server plays its own rooms alone until it can");
        }
        ++counters.failures;
        if (c) redisFree(c);
        return false;
    }
    // Set before the scripts are loaded, so that loading them is bounded too.
    redisSetTimeout(c, seconds(config.commandTimeout));
    for (int s = 0; s < kScriptCount; ++s) {
        // The prelude goes in front of each body because the bodies use its P, now and key
        // helpers.
        std::string body = std::string(cluster_scripts::kPrelude) + ScriptBody(s);
        // %b takes a pointer and a length, so the script travels as one argument whatever spaces
        // or percent signs it holds.
        auto* r = static_cast<redisReply*>(redisCommand(c, "SCRIPT LOAD %b", body.data(), body.size()));
        bool ok = r && r->type == REDIS_REPLY_STRING;
        if (ok) sha[s].assign(r->str, r->len);
        std::string why = r && r->type == REDIS_REPLY_ERROR ? std::string(r->str, r->len) : "";
        if (r) freeReplyObject(r);
        if (!ok) {
            config.logger.Error("room directory at " + where + " refused its scripts " + why);
            ++counters.failures;
            redisFree(c);
            return false;
        }
    }
    // Assigned only once every script is loaded: a non-null context means that all the hashes are
    // filled in.
    context = c;
    config.logger.Info(std::string(everConnected ? "room directory reachable again at "
                                                 : "room directory at ") +
                       where + "; registered as " + serverId);
    everConnected = true;
    nextBeat = 0;  // register at once
    return true;
}

// Leaves nextBeat alone, so reconnecting waits for the next heartbeat that falls due.
void RedisDirectory::Lose(const std::string& why) {
    if (!context) return;
    redisFree(context);
    context = nullptr;
    ++counters.losses;
    config.logger.Warning("room directory lost (" + why +
                          "): rooms go on, joins into other servers' rooms are refused, "
                          "trying again every " + std::to_string(static_cast<int>(config.retry)) + " s");
}

// Sends EVALSHA, hash, key count, prefix, then args. The prefix is the script's ARGV[1], so
// args[0] is its ARGV[2].
RedisDirectory::Reply RedisDirectory::Run(Script script, const std::vector<std::string>& args) {
    if (!context) return nullptr;
    ++counters.operations;
    std::vector<const char*> argv;
    std::vector<size_t> lengths;
    // No keys are declared; the scripts build their key names from the prefix.
    std::string count = "0";
    // Only pointers are kept, so whatever is added must live until the command is sent. That is
    // why the command and the count are named variables and not temporaries.
    auto add = [&](const std::string& s) {
        argv.push_back(s.data());
        lengths.push_back(s.size());
    };
    std::string command = "EVALSHA";
    add(command);
    add(sha[script]);
    add(count);
    add(config.prefix);
    for (auto& a : args) add(a);
    // Explicit lengths let encoded options and property values contain zero bytes.
    Reply reply(static_cast<redisReply*>(
        redisCommandArgv(context, static_cast<int>(argv.size()), argv.data(), lengths.data())));
    if (!reply) {
        ++counters.failures;
        // After a null reply hiredis cannot use the context again. The error text is copied into a
        // string for the call, so it survives the context being freed inside.
        Lose(context->errstr);
        return nullptr;
    }
    if (reply->type == REDIS_REPLY_ERROR) {
        ++counters.failures;
        std::string why(reply->str, reply->len);
        // A Redis that restarted between two calls has forgotten the scripts.
        if (why.rfind("NOSCRIPT", 0) == 0) {
            // Dropping a working connection is deliberate: Connect is the only place that loads
            // the scripts.
            Lose("it restarted");
        } else {
            config.logger.Error("room directory refused an operation: " + why);
        }
        return nullptr;
    }
    return reply;
}

// After leaving, no beat is ever due, so the answer is about 31 years; an overdue beat gives 0,
// not a negative wait.
double RedisDirectory::SecondsUntilDue(double now) const {
    return left ? 1e9 : std::max(0.0, nextBeat - now);
}

// The player count overwrites the load in Redis, including what kReserve added for seats since the
// last beat, so those additions steer placement only until the next one.
void RedisDirectory::Heartbeat(double now, size_t players, const std::vector<DirectoryRoom>& rooms) {
    if (left) return;
    if (!context && !Connect()) {
        nextBeat = now + config.retry;
        return;
    }
    // Three beats per expiry, so that one late beat loses nothing; a failed one retries.
    bool ok = Register(true, players, rooms);
    nextBeat = now + (ok ? config.expiry / 3 : config.retry);
}

// The 0 players is never stored, as the script reads the load only on a beat.
void RedisDirectory::Publish(const std::vector<DirectoryRoom>& rooms) {
    if (!left && !rooms.empty()) Register(false, 0, rooms);
}

// Each room takes 9 arguments plus 2 per property. With two properties the first room fills
// ARGV[8] to ARGV[20] and the next starts at 21; a field added here must move the offsets in
// kRegister too.
bool RedisDirectory::Register(bool beat, size_t players, const std::vector<DirectoryRoom>& rooms) {
    std::vector<std::string> args{serverId, config.address,
                                  std::to_string(std::lround(config.expiry * 1000)),
                                  beat ? "1" : "0", std::to_string(players),
                                  std::to_string(rooms.size())};
    for (auto& r : rooms) {
        args.push_back(r.appVersion);
        args.push_back(r.name);
        args.push_back(std::to_string(r.players));
        args.push_back(EncodeOptions(r.options));
        args.push_back(std::to_string(r.options.maxPlayers));
        args.push_back(r.options.open ? "1" : "0");
        args.push_back(r.options.visible ? "1" : "0");
        AppendProperties(args, r.options.properties);
        // Lets the script keep seats this server has not dealt with yet: with 3 players, 2 applied
        // and 3 granted in Redis, it stores 3 + 3 - 2 = 4.
        args.push_back(std::to_string(r.seatsApplied));
    }
    Reply reply = Run(kRegisterScript, args);
    if (!reply) return false;
    // The reply lists only clashing names. They do not make the call fail, since everything else
    // was written.
    for (size_t i = 0; reply->type == REDIS_REPLY_ARRAY && i < reply->elements; ++i) {
        config.logger.Warning("room \"" + std::string(Text(*reply->element[i])) +
                              "\" is also held by another server; it stays off the cluster's lists");
    }
    return true;
}

// The result is ignored: if the call fails, the room's entry runs out by its own expiry.
void RedisDirectory::Remove(const std::string& appVersion, const std::string& name) {
    Run(kRemoveScript, {serverId, appVersion, name});
}

void RedisDirectory::Leave() {
    if (left) return;
    Run(kLeaveScript, {serverId});
    // Set even when the script could not run; with no more beats, the server's entry then expires
    // by itself.
    left = true;
}

// On failure rooms is left empty. The script stops at 1000 rooms, taking those whose registration
// expires soonest.
bool RedisDirectory::List(const std::string& appVersion, std::vector<ListedRoom>& rooms) {
    rooms.clear();
    Reply reply = Run(kListScript, {appVersion, "1000"});
    if (!reply || reply->type != REDIS_REPLY_ARRAY) return false;
    for (size_t i = 0; i + 2 < reply->elements; i += 3) {
        ListedRoom room;
        room.name = Text(*reply->element[i]);
        // One room with unreadable options is skipped, so it does not spoil the whole list.
        if (!DecodeOptions(Text(*reply->element[i + 1]), room.options)) continue;
        room.players = std::strtoul(std::string(Text(*reply->element[i + 2])).c_str(), nullptr, 10);
        rooms.push_back(std::move(room));
    }
    // Redis hands rooms over by expiry, which shifts with every refresh; sorting by name keeps the
    // order steady for callers.
    std::sort(rooms.begin(), rooms.end(),
              [](const ListedRoom& a, const ListedRoom& b) { return a.name < b.name; });
    return true;
}

// Serves both Reserve and Claim: "here" has five elements, "there" adds the address and token for
// seven, and "failed" has only a reason.
SeatOutcome RedisDirectory::OutcomeOf(const redisReply& reply) const {
    SeatOutcome o;
    if (reply.type != REDIS_REPLY_ARRAY || reply.elements < 2) {
        o.error = ErrorCode::InvalidRequest;
        return o;
    }
    std::string_view kind = Text(*reply.element[0]);
    if (kind == "failed") {
        o.error = ErrorNamed(Text(*reply.element[1]));
        return o;
    }
    if (reply.elements < 5 || !DecodeOptions(Text(*reply.element[3]), o.options)) {
        o.error = ErrorCode::InvalidRequest;
        return o;
    }
    o.room = Text(*reply.element[1]);
    o.create = Text(*reply.element[2]) == "1";
    o.appVersion = Text(*reply.element[4]);
    if (kind == "here") {
        o.kind = SeatOutcome::Kind::Here;
    } else if (kind == "there" && reply.elements >= 7) {
        o.kind = SeatOutcome::Kind::Elsewhere;
        o.address = Text(*reply.element[5]);
        o.token = Text(*reply.element[6]);
    } else {
        o.error = ErrorCode::InvalidRequest;
    }
    return o;
}

SeatOutcome RedisDirectory::Reserve(const SeatRequest& q) {
    // Indexed by the request kind's number, so the order must follow that enum; the words are
    // those kReserve compares.
    const char* kinds[] = {"name", "random", "joc", "create"};
    std::vector<std::string> args{serverId,
                                  kinds[static_cast<int>(q.kind)],
                                  q.appVersion,
                                  q.name,
                                  std::to_string(q.expectedMaxPlayers),
                                  std::to_string(q.hardLimit),
                                  std::to_string(std::lround(config.seatTime * 1000)),
                                  std::to_string(std::lround(config.expiry * 1000)),
                                  NewToken(),
                                  EncodeOptions(q.options),
                                  std::to_string(q.options.maxPlayers),
                                  q.options.open ? "1" : "0",
                                  q.options.visible ? "1" : "0"};
    // The filters must come before the new room's own properties. kReserve reads their count at
    // ARGV[15]; with one filter, the second count is at ARGV[18].
    AppendProperties(args, q.expected);
    AppendProperties(args, q.options.properties);
    Reply reply = Run(kReserveScript, args);
    if (!reply) {
        SeatOutcome o;
        // Covers a refused script as well as a lost connection, since Run returns null for both.
        o.error = ErrorCode::DirectoryUnavailable;
        return o;
    }
    return OutcomeOf(*reply);
}

// A token works once, and only on the server its seat names: the script deletes the seat as it
// reads it, so a second claim gets SeatGone.
SeatOutcome RedisDirectory::Claim(const std::string& token) {
    Reply reply = Run(kClaimScript, {serverId, token});
    if (!reply) {
        SeatOutcome o;
        o.error = ErrorCode::DirectoryUnavailable;
        return o;
    }
    return OutcomeOf(*reply);
}

}  // namespace netservice
