#pragma once
// The room directory on Redis (see DirectoryScripts.h for what is kept there). Synchronous:
// every call is one short round trip to a Redis on the same network, bounded by a time-out; the
// room server makes them from a thread of its own (DirectoryThread), so a slow Redis delays
// only directory work, never game traffic. When Redis cannot be reached the directory says so once in the log,
// reports itself unavailable (the server then plays its own rooms alone and refuses joins
// elsewhere) and tries again every retry interval; once back, the server registers again.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "netservice/Logger.h"
#include "netservice/RoomDirectory.h"

typedef struct redisContext redisContext;
typedef struct redisReply redisReply;

namespace netservice {

struct RedisDirectoryConfig {
    std::string host = "127.0.0.1";
    uint16_t port = 6379;
    std::string address;  // HOST:PORT players are sent to for this server's rooms
    std::string prefix = "rooms:";
    // How long a registration lives unless refreshed: a dead server's rooms are gone after it.
    double expiry = 3;
    double seatTime = 10;  // a redirected player's seat waits this long for it
    double retry = 1;      // seconds between attempts to reach a lost Redis
    double timeout = 1;    // of one connection attempt
    // Of one command. Only a Redis that stays silent this long counts as lost: a slow answer is
    // still an answer, and it holds up nothing but the directory's own queue.
    double commandTimeout = 3;
    Logger logger;
};

class RedisDirectory final : public RoomDirectory {
public:
    // Parses "redis://HOST:PORT" (the port defaults to 6379); false with a reason otherwise.
    static bool ParseUrl(const std::string& url, std::string& host, uint16_t& port,
                         std::string& error);

    explicit RedisDirectory(RedisDirectoryConfig config);
    ~RedisDirectory() override;
    RedisDirectory(const RedisDirectory&) = delete;
    RedisDirectory& operator=(const RedisDirectory&) = delete;

    // Tries to reach Redis now (otherwise the first heartbeat does); false when it cannot.
    bool Open();

    bool Available() const override { return context != nullptr; }
    bool Due(double now) const override { return !left && now >= nextBeat; }
    double SecondsUntilDue(double now) const override;
    void Heartbeat(double now, size_t players, const std::vector<DirectoryRoom>& rooms) override;
    void Publish(const std::vector<DirectoryRoom>& rooms) override;
    void Remove(const std::string& appVersion, const std::string& name) override;
    bool List(const std::string& appVersion, std::vector<ListedRoom>& rooms) override;
    SeatOutcome Reserve(const SeatRequest& request) override;
    SeatOutcome Claim(const std::string& token) override;
    void Leave() override;

    const std::string& ServerId() const { return serverId; }
    DirectoryCounters Counters() const override { return counters; }

private:
    enum Script { kReserveScript, kClaimScript, kRegisterScript, kRemoveScript, kLeaveScript,
                  kListScript, kScriptCount };
    bool Connect();
    void Lose(const std::string& why);
    // Runs a script; nullptr when Redis could not be reached or the script failed.
    struct ReplyDeleter {
        void operator()(redisReply* r) const;
    };
    using Reply = std::unique_ptr<redisReply, ReplyDeleter>;
    Reply Run(Script script, const std::vector<std::string>& args);
    bool Register(bool beat, size_t players, const std::vector<DirectoryRoom>& rooms);
    SeatOutcome OutcomeOf(const redisReply& reply) const;
    std::string NewToken();

    RedisDirectoryConfig config;
    std::string serverId;
    redisContext* context = nullptr;
    std::string sha[kScriptCount];
    double nextBeat = 0;
    bool left = false;
    bool everConnected = false;
    DirectoryCounters counters;
};

}  // namespace netservice
