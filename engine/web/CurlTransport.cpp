/*
 * Runs HTTP transfers on background threads that share one queue. Send puts a job in the queue and
 * wakes a worker; the worker takes it, performs a blocking libcurl transfer and passes the outcome
 * to the job's callback on its own thread. During a transfer, libcurl calls back into the static
 * functions here, which collect the reply in a Transfer on the worker's stack. Destroying the
 * transport raises a stop flag that aborts running transfers and fails queued ones, then joins the
 * threads, so callbacks still run during shutdown.
 */
#include <curl/curl.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/web/WebTransport.h"

namespace engine {

namespace {

constexpr int kWorkers = 2;

struct Job {
    WebRequestParams params;
    std::function<void(WebResponse)> done;
};

struct Transfer {
    std::string body;
    std::string statusLine;
    size_t maxBytes;
    bool tooLarge = false;
    const std::atomic<bool>* stopping;
};

// Returning a count other than n makes libcurl fail the transfer. A body of exactly maxBytes
// passes: with a limit of 100 and 90 bytes held, a chunk of 10 is kept and one of 11 aborts before
// anything is appended.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    if (t->body.size() + n > t->maxBytes) {
        t->tooLarge = true;
        return 0;  // abort
    }
    t->body.append(data, n);
    return n;
}

// libcurl passes one header line per call. A 302 followed by a 404 stores two status lines in
// turn, and the 404 line remains. The full size must be returned for other headers too, or the
// transfer fails.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    std::string line(data, size * count);
    // Keep the status line of the last response (after redirects).
    if (line.rfind("HTTP/", 0) == 0) {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
        t->statusLine = line;
    }
    return size * count;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    return t->stopping->load() ? 1 : 0;  // shutting down: give up at once
}

WebResponse Perform(const WebRequestParams& params, size_t maxBytes,
                    const std::atomic<bool>& stopping) {
    WebResponse response;
    CURL* curl = curl_easy_init();
    if (!curl) {
        response.networkFailure = true;
        response.error = "cannot start a transfer";
        return response;
    }
    // The options below keep pointers to t and errorBuffer, so both must live until the handle is
    // cleaned up.
    Transfer t{{}, {}, maxBytes, false, &stopping};
    char errorBuffer[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, params.url.c_str());
    // Addresses from remote documents must not reach files or other protocols.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    // Keeps libcurl from using signals for timeouts, which is needed when transfers run on several
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // Seconds become milliseconds. The default 30 gives 30000 in total and 15000 for connecting; a
    // timeout of 5 gives 5000 for both.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(params.timeoutSeconds * 1000));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(std::min(params.timeoutSeconds, 15.0f) * 1000));
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &t);
    // Without this libcurl never calls OnProgress, and shutdown would have to wait for running
    // transfers to end or time out.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    struct curl_slist* headers = nullptr;
    // curl_slist_append copies the string, so the temporary may go; the list itself must last
    // until the transfer is over.
    for (const auto& [k, v] : params.headers)
        headers = curl_slist_append(headers, (k + ": " + v).c_str());
    if (headers) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    if (params.method == "POST") {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        // libcurl does not copy these bytes, so params must outlive the transfer. The explicit
        // size lets a body contain zero bytes.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, params.body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(params.body.size()));
    } else if (params.method != "GET") {
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, params.method.c_str());
    }
    CURLcode code = curl_easy_perform(curl);
    // An HTTP error status is not a failure here: a 404 gives CURLE_OK and keeps its status and
    // body. An oversized body shows up only as a write error, hence the tooLarge flag for a
    // clearer message.
    if (code != CURLE_OK) {
        response.networkFailure = true;
        response.error = t.tooLarge ? "the response is larger than allowed"
                                    : std::string(curl_easy_strerror(code)) +
                                          (errorBuffer[0] ? std::string(": ") + errorBuffer : "");
    } else {
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        response.status = status;
        response.statusLine = t.statusLine;
        response.body = std::move(t.body);
    }
    if (headers) curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return response;
}

}  // namespace

// The mutex guards jobs and workers. The stop flag is atomic because running transfers read it
// without the lock.
struct CurlTransport::State {
    size_t maxBytes;
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Job> jobs;
    std::vector<std::thread> workers;
    std::atomic<bool> stopping{false};

    void Run() {
        for (;;) {
            Job job;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [&] { return stopping || !jobs.empty(); });
                // The wait ends with an empty queue only when stopping. Jobs still queued at that
                // point are taken first, so their callbacks get an answer.
                if (jobs.empty()) return;
                job = std::move(jobs.front());
                jobs.pop_front();
            }
            WebResponse r;
            if (stopping) {
                r.networkFailure = true;
                r.error = "shutting down";
            } else {
                r = Perform(job.params, maxBytes, stopping);
            }
            // Called without the lock, so the callback may itself call Send.
            job.done(std::move(r));
        }
    }
};

CurlTransport::CurlTransport(size_t maxBodyBytes) : state_(std::make_unique<State>()) {
    static std::once_flag once;
    // libcurl's global setup must come before the first handle and is shared by the process,
    // however many transports are created.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    state_->maxBytes = maxBodyBytes;
}

CurlTransport::~CurlTransport() {
    {
        // Setting the flag under the mutex keeps a worker from missing the wake-up between testing
        // the condition and going to sleep.
        std::lock_guard lock(state_->mutex);
        state_->stopping = true;
    }
    state_->wake.notify_all();
    for (auto& w : state_->workers) w.join();
}

void CurlTransport::Send(const WebRequestParams& params, std::function<void(WebResponse)> done) {
    {
        std::lock_guard lock(state_->mutex);
        // Workers start with the first request, so a game that never asks costs no threads.
        if (state_->workers.empty())
            for (int i = 0; i < kWorkers; ++i)
                state_->workers.emplace_back([s = state_.get()] { s->Run(); });
        state_->jobs.push_back({params, std::move(done)});
    }
    state_->wake.notify_one();
}

std::shared_ptr<WebTransport> CurlTransport::Shared() {
    static std::shared_ptr<WebTransport> shared = std::make_shared<CurlTransport>();
    return shared;
}

}  // namespace engine
