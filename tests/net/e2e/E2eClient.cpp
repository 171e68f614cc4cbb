// One player of the end-to-end test: connects to a real room-server over loopback and plays its
// part of the scenario (see EndToEndTest.cpp). Prints one line and exits 0 when everything it
// had to see arrived in time, 1 otherwise.

#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <set>
#include <string>
#include <thread>

#include "netservice/Client.h"
#include "netservice/EnetTransport.h"
#include "netservice/ViewIds.h"

using namespace netservice;

namespace {

constexpr const char* kVersion = "e2e-v1";
constexpr const char* kRoom = "E2E";

class Player : public ClientListener {
public:
    Player(int index, Client& client) : index(index), client(client) {}

    void OnConnectedToMaster() override {
        if (!joinedOnce) client.JoinLobby();
    }
    void OnRoomListUpdated() override {
        if (index == 1 || client.State() != ConnectionState::InLobby) return;
        for (auto& r : client.RoomList()) {
            if (r.name != kRoom || r.playerCount < index - 1) continue;
            // The second player joins by filter (stored bytes against 32-bit values), the
            // third by name.
            if (index == 2) client.JoinRandomRoom({{"md", int32_t(1)}, {"mp", int32_t(5)}}, 3);
            if (index == 3) client.JoinRoom(kRoom);
        }
    }
    void OnJoinedLobby() override {
        if (index != 1) return;
        RoomOptions o;
        o.maxPlayers = 3;
        o.properties = {{"md", uint8_t(1)}, {"mp", uint8_t(5)}};
        o.lobbyKeys = {"md", "mp"};
        client.CreateRoom(kRoom, o);
    }
    void OnJoinedRoom() override {
        joinedOnce = true;
        ValueList data(6);
        for (int i = 0; i < 6; ++i) data[i] = uint8_t(index * 10 + i);
        myView = client.Instantiate("PlayerPrefab", {float(index), 0, 0}, {0, 0, 0, 1}, data);
        client.SetStreamSource(myView, [this](StreamWriter& w) {
            for (int i = 0; i < 5; ++i) w.WriteInt16(int16_t(counter * 5 + i));
            ++counter;
            return true;
        });
    }
    void OnInstantiate(const ObjectRecord& r) override {
        if (r.data.size() == 6 && std::get<uint8_t>(r.data[0]) == r.creator * 10) {
            othersObjects.insert(r.viewId);
        }
    }
    void OnRemoteCall(const RemoteCall& call) override {
        if (call.method == "Hello" && call.sender != client.LocalActor()) {
            // The sender named in the arguments must be the one the server stamped.
            if (std::get<int32_t>(call.args[0]) == call.sender)
                hellos.insert(call.sender);
            else
                forged = true;
            // The call left the sender before it reached us, so the sender's clock may read
            // ahead of ours only by the clocks' disagreement; the delivery delay (long when a
            // lossy link makes it resent) only ever makes it read behind.
            double theirs = std::get<double>(call.args[1]);
            clockGap = std::max(clockGap, theirs - client.NetworkTime());
        }
        if (call.method == "Done" && call.sender != client.LocalActor()) done.insert(call.sender);
    }
    void OnStream(int32_t viewId, double sendTime, std::span<const uint8_t> payload) override {
        StreamReader r(payload);
        int16_t first = r.ReadInt16();
        if (payload.size() != 10 || first % 5 != 0) badStream = true;
        auto it = lastStream.find(viewId);
        if (it != lastStream.end() &&
            (sendTime <= it->second.first || first <= it->second.second)) {
            badStream = true;
        }
        lastStream[viewId] = {sendTime, first};
        streamCount[viewId]++;
    }
    void OnMasterClientSwitched(int32_t master) override {
        // Only the first switch is the one under test: over a lossy link the second player's
        // own leaving (and the switch to the third) can arrive in the same service call.
        if (newMaster != 0) return;
        newMaster = master;
        // Counted now: the other stayer may finish and leave before this one looks again.
        playersAtSwitch = client.Players().size();
    }
    void OnDestroy(int32_t viewId) override { destroyed.insert(viewId); }
    void OnConnectionFailed(DisconnectCause cause) override { failure = CauseText(cause); }
    void OnJoinRoomFailed(ErrorCode code) override { failure = ErrorText(code); }
    void OnJoinRandomFailed(ErrorCode code) override { failure = ErrorText(code); }
    void OnCreateRoomFailed(ErrorCode code) override { failure = ErrorText(code); }

    bool StreamsFromOthers() const {
        int n = 0;
        // Adds one for each view with at least five updates. Two such views are needed, one for
        // each of the other players.
        for (auto& [view, count] : streamCount) n += count >= 5;
        return n >= 2;
    }

    int index;
    Client& client;
    bool joinedOnce = false;
    int32_t myView = 0;
    int counter = 0;
    std::set<int32_t> othersObjects, hellos, done, destroyed;
    std::map<int32_t, std::pair<double, int16_t>> lastStream;
    std::map<int32_t, int> streamCount;
    int32_t newMaster = 0;
    size_t playersAtSwitch = 0;
    bool forged = false, badStream = false, helloSent = false, doneSent = false, left = false;
    double clockGap = 0;
    std::string failure;
};

}  // namespace

int main(int argc, char** argv) {
    int port = 0, index = 1;
    double timeout = 20;
    std::string host = "127.0.0.1";
    CLI::App app("end-to-end test player");
    app.add_option("--port", port)->required();
    app.add_option("--index", index)->required()->check(CLI::Range(1, 3));
    app.add_option("--timeout", timeout);
    app.add_option("--host", host, "the room server's address");
    CLI11_PARSE(app, argc, argv);

    ClientConfig config;
    config.transportFactory = [port, host] {
        return std::make_unique<EnetClientTransport>(
            EnetClientConfig{host, static_cast<uint16_t>(port), 5});
    };
    config.logger = Logger(LogLevel::Warning, nullptr);
    Client client(config);
    Player p(index, client);
    client.SetListener(&p);
    client.SetNickname("P" + std::to_string(index));
    if (!client.Connect(kVersion)) {
        std::printf("e2e client %d: FAIL connect refused\n", index);
        return 1;
    }

    auto start = std::chrono::steady_clock::now();
    auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    std::string result;
    while (result.empty()) {
        client.Service();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        if (!p.failure.empty()) result = "FAIL " + p.failure;
        if (elapsed() > timeout) {
            result = "FAIL timed out: actor " + std::to_string(client.LocalActor()) + ", " +
                     std::to_string(client.Players().size()) + " players, master " +
                     std::to_string(client.MasterActor()) + ", " + std::to_string(p.hellos.size()) +
                     " hellos, " + std::to_string(p.othersObjects.size()) + " objects, streams " +
                     (p.StreamsFromOthers() ? "complete" : "missing") + ", " +
                     std::to_string(p.done.size()) + " done";
        }
        if (p.forged) result = "FAIL a call's stamped sender differs from its claim";
        if (p.badStream) result = "FAIL stream out of order or garbled";
        if (!result.empty()) break;
        if (!client.InRoom()) continue;
        if (!p.helloSent && client.Players().size() == 3) {
            p.helloSent = true;
            client.Call(p.myView, "Hello", CallTarget::All(),
                        {int32_t(client.LocalActor()), client.NetworkTime()});
        }
        bool sawAll = p.hellos.size() == 2 && p.othersObjects.size() == 2 && p.StreamsFromOthers();
        if (sawAll && !p.doneSent) {
            p.doneSent = true;
            client.Call(p.myView, "Done", CallTarget::All(), {});
        }
        if (index == 1) {
            // The master leaves once everyone has seen everyone.
            if (p.doneSent && p.done.size() == 2 && !p.left) {
                p.left = client.LeaveRoom();
                result = "ok";
            }
        } else if (p.doneSent && p.newMaster == 2 && p.destroyed.count(MakeViewId(1, 1)) &&
                   p.playersAtSwitch == 2) {
            result = "ok";
        }
    }
    if (result == "ok" && p.clockGap > 0.05) result = "FAIL clocks disagree";
    // Let the last messages leave before the process ends.
    client.Disconnect();
    for (int i = 0; i < 200 && client.State() != ConnectionState::Disconnected; ++i) {
        client.Service();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::printf("e2e client %d: %s (clock gap %.2f ms)\n", index, result.c_str(),
                p.clockGap * 1000);
    return result == "ok" ? 0 : 1;
}
