/*
 * Turns the server's running totals into one block of metrics text that other threads can fetch.
 * Sample() reads the totals, works out rates against those kept from its previous call, writes the
 * block into a local MetricsWriter and then swaps it in under the mutex. Text() copies the block
 * under the same mutex, so a reader gets a finished one.
 */
#include "netservice/ServerMetrics.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "netservice/RoomServer.h"

namespace netservice {

namespace {

// These become label values and are written without escaping, so they must stay free of quotes,
// backslashes and line breaks. A number outside the enum falls past the switch to "other".
const char* DropReasonLabel(DropKind kind) {
    switch (kind) {
        case DropKind::Malformed:
            return "malformed";
        case DropKind::Oversized:
            return "oversized";
        case DropKind::UnknownOp:
            return "unknown_operation";
        case DropKind::Unexpected:
            return "unexpected";
        case DropKind::Flood:
            return "rate_limit";
        case DropKind::NotMaster:
            return "not_master";
        case DropKind::NotOwner:
            return "not_owner";
        case DropKind::BadViewId:
            return "bad_view_id";
        case DropKind::InvalidArgument:
            return "invalid_argument";
        case DropKind::CallPolicy:
            return "call_policy";
    }
    return "other";
}

// Appends to one growing string. Head() goes once before a metric's values, because the format
// allows a single HELP and TYPE line per name.
class MetricsWriter {
public:
    void Head(const char* name, const char* type, const char* help) {
        out += "# HELP room_server_";
        out += name;
        out += " ";
        out += help;
        out += "\n# TYPE room_server_";
        out += name;
        out += " ";
        out += type;
        out += "\n";
    }
    // labels comes without braces but with its quotes: "dropped_total", 3 and reason="malformed"
    // give room_server_dropped_total{reason="malformed"} 3.
    void Value(const char* name, double v, const std::string& labels = {}) {
        char number[64];
        std::snprintf(number, sizeof number, "%.9g", v);
        out += "room_server_";
        out += name;
        if (!labels.empty()) out += "{" + labels + "}";
        out += " ";
        out += number;
        out += "\n";
    }
    void One(const char* name, const char* type, const char* help, double v) {
        Head(name, type, help);
        Value(name, v);
    }
    std::string out;
};

}  // namespace

// Takes the samples by value because it sorts them. The result is an existing sample's value, not
// an interpolation: for 1 ms weighing 90, 5 ms weighing 9 and 20 ms weighing 1, q 0.5 gives rank
// 50 and so 1 ms, while q 0.99 gives rank 99, first reached at 5 ms.
double WeightedQuantile(std::vector<WeightedSample> samples, double q) {
    if (samples.empty()) return 0;
    std::sort(samples.begin(), samples.end(), [](auto& a, auto& b) { return a.value < b.value; });
    uint64_t total = 0;
    for (auto& s : samples) total += s.weight;
    double rank = q * static_cast<double>(total);
    uint64_t seen = 0;
    for (auto& s : samples) {
        seen += s.weight;
        if (static_cast<double>(seen) >= rank) return s.value;
    }
    // Reached when the rank exceeds the total weight, as with q above 1.
    return samples.back().value;
}

void ServerMetrics::Sample(RoomServer& server, double now) {
    const ServerStats& s = server.Stats();
    // A negative lastTime means there was no earlier sample. The span is then 0 and rate() returns
    // 0 instead of dividing by it. Otherwise totals of 1000 and then 1200, taken 4 seconds apart,
    // give 50 per second.
    double span = lastTime < 0 ? 0 : now - lastTime;
    auto rate = [&](uint64_t current, uint64_t before) {
        return span > 0 ? static_cast<double>(current - before) / span : 0.0;
    };
    std::vector<WeightedSample> latency;
    // Weighting by message count makes the quantiles describe messages rather than latency
    // entries.
    for (auto& l : server.TakeLatencySamples()) latency.push_back({l.seconds, l.messages});

    MetricsWriter w;
    w.One("rooms", "gauge", "Rooms open.", static_cast<double>(server.RoomCount()));
    w.One("players", "gauge", "Connections in a room.", static_cast<double>(server.PlayerCount()));
    w.One("connections", "gauge", "Connections, in a room or not.",
          static_cast<double>(server.ConnectionCount()));
    w.One("messages_in_per_second", "gauge",
          "Reliable records and stream items received per second over the last sample.",
          rate(s.messagesReceived + s.streamItemsReceived,
               last.messagesReceived + last.streamItemsReceived));
    w.One("messages_out_per_second", "gauge",
          "Reliable records and stream datagrams sent per second over the last sample.",
          rate(s.messagesSent, last.messagesSent));
    w.Head("dropped_total", "counter", "Messages dropped, by reason.");
    // Relies on DropKind running from 0 without gaps, as the same number indexes dropped. Kinds
    // with a zero count are written too, so their series exist from the first sample.
    for (int k = 0; k < kDropKindCount; ++k) {
        w.Value("dropped_total", static_cast<double>(s.dropped[k]),
                std::string("reason=\"") + DropReasonLabel(static_cast<DropKind>(k)) + "\"");
    }
    // The same count already appears under reason="call_policy", so adding the two metrics counts
    // those calls twice.
    w.One("policy_refusals_total", "counter",
          "Remote calls the call policy refused (also in dropped_total).",
          static_cast<double>(s.Dropped(DropKind::CallPolicy)));
    w.Head("connections_refused_total", "counter", "Connections turned away or closed, by reason.");
    w.Value("connections_refused_total", static_cast<double>(s.refusedUserLimit),
            "reason=\"user_limit\"");
    w.Value("connections_refused_total", static_cast<double>(s.refusedAddressLimit),
            "reason=\"address_limit\"");
    w.Value("connections_refused_total", static_cast<double>(s.refusedClosing),
            "reason=\"closing\"");
    w.Value("connections_refused_total", static_cast<double>(s.helloTimeouts),
            "reason=\"no_hello\"");
    w.Head("added_latency_seconds", "summary",
           "Time a message spent in the server over the last sample, upper bound.");
    w.Value("added_latency_seconds", WeightedQuantile(latency, 0.5), "quantile=\"0.5\"");
    w.Value("added_latency_seconds", WeightedQuantile(latency, 0.99), "quantile=\"0.99\"");
    // Without a directory this whole group is absent from the text, including the three figures
    // that come from the server's own totals.
    if (const DirectoryThread* directory = server.Directory()) {
        DirectoryCounters d = directory->Counters();
        w.One("directory_up", "gauge", "1 while the cluster's room directory answers, else 0.",
              directory->Available() ? 1 : 0);
        w.One("directory_operations_total", "counter", "Round trips to the room directory.",
              static_cast<double>(d.operations));
        w.One("directory_failures_total", "counter",
              "Directory operations that failed or found it unreachable.",
              static_cast<double>(d.failures));
        w.One("directory_losses_total", "counter", "Times the room directory was lost.",
              static_cast<double>(d.losses));
        w.One("redirects_total", "counter", "Players sent on to the server holding their seat.",
              static_cast<double>(s.redirects));
        w.One("seats_taken_total", "counter", "Redirected players who arrived and took their seat.",
              static_cast<double>(s.seatsTaken));
        w.One("directory_refusals_total", "counter",
              "Joins into other servers' rooms refused while the directory was lost.",
              static_cast<double>(s.directoryRefusals));
    }

    // Must follow the rate() calls above, which still need the previous totals.
    last = s;
    lastTime = now;
    // Only text is shared with readers, so the lock covers just the move and not the formatting;
    // last and lastTime are used by Sample() alone.
    std::lock_guard lock(mutex);
    text = std::move(w.out);
}

std::string ServerMetrics::Text() const {
    std::lock_guard lock(mutex);
    return text;
}

}  // namespace netservice
