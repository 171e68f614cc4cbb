#pragma once
// How web requests reach the network. The default sends them with libcurl on worker threads;
// tests swap in their own or point the default at a local server.
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct WebRequestParams {
    std::string url;
    std::string method = "GET";
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    float timeoutSeconds = 30;
};

struct WebResponse {
    bool networkFailure = false;  // nothing came back: no connection, timeout, bad address
    long status = 0;              // the HTTP status when something came back
    std::string statusLine;       // "HTTP/1.1 404 Not Found"
    std::string body;
    std::string error;  // what went wrong, for the log
};

class WebTransport {
public:
    virtual ~WebTransport() = default;
    // Starts the request; `done` may run on any thread, exactly once.
    virtual void Send(const WebRequestParams& params, std::function<void(WebResponse)> done) = 0;
};

// libcurl on two worker threads; http and https only. Bodies over `maxBodyBytes` fail.
class CurlTransport : public WebTransport {
public:
    explicit CurlTransport(size_t maxBodyBytes = 64u << 20);
    ~CurlTransport() override;
    void Send(const WebRequestParams& params, std::function<void(WebResponse)> done) override;
    // The process's shared transport.
    static std::shared_ptr<WebTransport> Shared();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace engine
