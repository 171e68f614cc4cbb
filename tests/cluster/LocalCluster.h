#pragma once
// A Redis on a free loopback port and room-server processes registered in it, for the length of
// one test, and players (the service's client library over ENet) that join through any of them.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "net/NetHarness.h"
#include "net/ProcessRunner.h"

namespace clustertest {

using namespace netservice;
using nettest::ProcessRunner;
using nettest::Recorder;

// The full path of redis-server, "" when it is not installed.
std::string RedisServerPath();

class LocalCluster {
public:
    static constexpr double kExpiry = 2;  // --cluster-expiry of the servers

    ~LocalCluster();
    // Starts Redis on a free port (the same port on a restart); false when it does not come up.
    bool StartRedis();
    void KillRedis();
    // SIGSTOP / SIGCONT: a Redis that hangs without closing its connections.
    void PauseRedis(bool paused);
    // Waits until they are registered unless told not to (when Redis is not up yet).
    bool StartServers(int count, bool waitForRegistration = true, double expiry = kExpiry);
    // Picks Redis's port without starting it.
    void ChooseRedisPort();
    void KillServer(int index);  // SIGKILL

    // One command to Redis; the reply as text (integers and statuses too, arrays joined with
    // newlines), "" when Redis does not answer.
    std::string Redis(const std::vector<std::string>& command);
    // How many servers are registered and alive.
    int RegisteredServers();
    // The directory's Redis hash of a room.
    static std::string RoomKey(const std::string& room, const std::string& app = "cluster-test");
    // The index of the server that holds the room, -1 when none does.
    int HolderOf(const std::string& room, const std::string& app = "cluster-test");
    double Metric(int server, const std::string& series);
    // Standard error of a server so far.
    std::string Log(int server);

    struct Server {
        std::unique_ptr<ProcessRunner> process;
        int port = 0;
        int metricsPort = 0;
        bool alive = false;
    };
    std::vector<Server> servers;
    int redisPort = 0;

private:
    std::unique_ptr<ProcessRunner> redis;
};

// A player whose client connects to one entry point of the cluster.
struct Player {
    Player(int port, const std::string& name, double linkTimeout = 8);
    std::unique_ptr<Client> client;
    Recorder events;
    int port;
};

// Services the players until done() holds or the seconds pass; false on the latter.
bool ServiceUntil(const std::vector<std::unique_ptr<Player>>& players,
                  const std::function<bool()>& done, double seconds);

}  // namespace clustertest
