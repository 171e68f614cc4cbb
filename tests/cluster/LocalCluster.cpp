/*
 * Runs Redis and the room servers as child processes on loopback and lets tests observe them from
 * outside. Redis has to answer before servers can register in it; StartServers hands them its
 * port, reads their own ports from their output and keeps them in a list whose indexes the other
 * calls use. State is read back through single Redis commands and each server's metrics page.
 * Players are clients that ServiceUntil drives from the calling thread.
 */
#include "LocalCluster.h"

#include <hiredis/hiredis.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <thread>

#include "netservice/EnetTransport.h"
#include "support/LoopbackPorts.h"

namespace clustertest {

namespace {

// The number after the last colon, or 0 without a colon or digits; StartServers treats 0 as a
// failed start.
int PortIn(const std::string& line) {
    auto colon = line.rfind(':');
    return colon == std::string::npos ? 0 : std::atoi(line.c_str() + colon + 1);
}

// Nil and error replies add nothing, so Redis() returns the same "" for them as for a failed
// connection.
void AppendReply(const redisReply& r, std::string& out) {
    switch (r.type) {
        case REDIS_REPLY_STRING:
        case REDIS_REPLY_STATUS:
            out.append(r.str, r.len);
            break;
        case REDIS_REPLY_INTEGER:
            out += std::to_string(r.integer);
            break;
        case REDIS_REPLY_ARRAY:
            for (size_t i = 0; i < r.elements; ++i) {
                if (i) out += "\n";
                AppendReply(*r.element[i], out);
            }
            break;
        default:
            break;
    }
}

}  // namespace

std::string RedisServerPath() {
    return testsupport::ProgramPath("redis-server");
}

LocalCluster::~LocalCluster() {
    for (auto& s : servers) {
        if (s.alive) s.process->Signal(SIGKILL);
    }
    // SIGKILL also ends a Redis that PauseRedis left stopped.
    if (redis) redis->Signal(SIGKILL);
}

bool LocalCluster::StartRedis() {
    ChooseRedisPort();
    redis = std::make_unique<ProcessRunner>(std::vector<std::string>{
        RedisServerPath(), "--port", std::to_string(redisPort), "--bind", "127.0.0.1", "--save",
        "", "--appendonly", "no", "--daemonize", "no"});
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
        if (Redis({"PING"}) == "PONG") return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

void LocalCluster::PauseRedis(bool paused) {
    if (redis) redis->Signal(paused ? SIGSTOP : SIGCONT);
}

void LocalCluster::KillRedis() {
    if (!redis) return;
    redis->Signal(SIGKILL);
    redis->Wait(5);
    redis.reset();
}

void LocalCluster::ChooseRedisPort() {
    // Kept once chosen, so servers started before Redis, or left running while it restarts, find
    // it on the port they were given.
    if (redisPort == 0) redisPort = testsupport::FreeTcpPort();
}

bool LocalCluster::StartServers(int count, bool waitForRegistration, double expiry) {
    for (int i = 0; i < count; ++i) {
        Server s;
        s.process = std::make_unique<ProcessRunner>(std::vector<std::string>{
            TR_ROOM_SERVER_PATH, "--port", "0", "--metrics-port", "0", "--cluster",
            "redis://127.0.0.1:" + std::to_string(redisPort), "--cluster-expiry",
            std::to_string(expiry), "--log-level", "info"});
        // Port 0 was asked for, so the real ports come from the server's output: the client port
        // first, then the metrics port. The two reads must stay in this order.
        s.port = PortIn(s.process->ReadLine(10));
        std::string metricsLine = s.process->ReadLine(10);
        s.metricsPort = PortIn(metricsLine.substr(0, metricsLine.rfind('/')));
        if (s.port == 0 || s.metricsPort == 0) return false;
        s.alive = true;
        servers.push_back(std::move(s));
    }
    if (!waitForRegistration) return true;
    // Each registers on its first pass.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (RegisteredServers() < static_cast<int>(servers.size())) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

void LocalCluster::KillServer(int index) {
    Server& s = servers[index];
    s.process->Signal(SIGKILL);
    s.process->Wait(5);
    s.alive = false;
}

std::string LocalCluster::Redis(const std::vector<std::string>& command) {
    timeval timeout{1, 0};
    redisContext* c = redisConnectWithTimeout("127.0.0.1", redisPort, timeout);
    if (!c || c->err) {
        if (c) redisFree(c);
        return {};
    }
    std::vector<const char*> argv;
    std::vector<size_t> lengths;
    for (auto& part : command) {
        argv.push_back(part.data());
        lengths.push_back(part.size());
    }
    auto* reply = static_cast<redisReply*>(
        redisCommandArgv(c, static_cast<int>(argv.size()), argv.data(), lengths.data()));
    std::string out;
    if (reply) {
        AppendReply(*reply, out);
        freeReplyObject(reply);
    }
    redisFree(c);
    return out;
}

int LocalCluster::RegisteredServers() {
    std::string ids = Redis({"ZRANGE", "rooms:servers", "0", "-1"});
    if (ids.empty()) return 0;
    // Ids come one per line, so three ids hold two newlines. Empty text is handled above because
    // it would count as one server.
    return 1 + static_cast<int>(std::count(ids.begin(), ids.end(), '\n'));
}

// The length keeps names with colons apart: app "a:b" with room "c" ends in "3:a:b:c", app "a"
// with room "b:c" in "1:a:b:c".
std::string LocalCluster::RoomKey(const std::string& room, const std::string& app) {
    return "rooms:room:" + std::to_string(app.size()) + ":" + app + ":" + room;
}

int LocalCluster::HolderOf(const std::string& room, const std::string& app) {
    std::string id = Redis({"HGET", RoomKey(room, app), "server"});
    // Without a room the id is empty and the port 0, which matches no server because StartServers
    // keeps none with port 0.
    int port = PortIn(id.substr(0, id.find('#')));
    for (size_t i = 0; i < servers.size(); ++i) {
        if (servers[i].port == port) return static_cast<int>(i);
    }
    return -1;
}

double LocalCluster::Metric(int server, const std::string& series) {
    httplib::Client http("127.0.0.1", servers[server].metricsPort);
    http.set_connection_timeout(1);
    auto res = http.Get("/metrics");
    if (!res) return -1;
    // The newline and the space make the whole name match, not part of a longer one; the body's
    // first line has no newline before it and is tried separately. For "room_server_rooms 1" the
    // value starts 18 characters in, after 17 of name and the space.
    auto at = res->body.find("\n" + series + " ");
    if (at == std::string::npos && res->body.rfind(series + " ", 0) == 0) at = 0;
    else if (at != std::string::npos) ++at;
    return at == std::string::npos ? -1 : std::stod(res->body.substr(at + series.size() + 1));
}

std::string LocalCluster::Log(int server) {
    return servers[server].process->Errors();
}

bool ServiceUntil(const std::vector<std::unique_ptr<Player>>& players,
                  const std::function<bool()>& done, double seconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        for (auto& p : players) p->client->Service();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // One more check after the deadline, so a call with 0 seconds still tests the condition once.
    return done();
}

Player::Player(int port, const std::string& name, double linkTimeout) : port(port) {
    ClientConfig config;
    config.logger = Logger(LogLevel::Off, nullptr);
    config.linkTimeout = linkTimeout;
    config.transportFactory = [port] {
        return std::make_unique<EnetClientTransport>(
            EnetClientConfig{"127.0.0.1", static_cast<uint16_t>(port), 5});
    };
    client = std::make_unique<Client>(config);
    // The client gets the address of this object's own recorder, so a Player must stay where it
    // was built.
    client->SetListener(&events);
    client->SetNickname(name);
}

}  // namespace clustertest
