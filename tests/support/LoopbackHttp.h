#pragma once
// A web server on 127.0.0.1 for the length of one test: add its routes to `server`, then Start.
#include <httplib.h>

#include <chrono>
#include <string>
#include <thread>

namespace testsupport {

class LoopbackHttp {
public:
    ~LoopbackHttp() {
        if (!thread_.joinable()) return;
        server.stop();
        thread_.join();
    }
    void Start() {
        port_ = server.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    httplib::Server server;

private:
    std::thread thread_;
    int port_ = 0;
};

}  // namespace testsupport
