/*
 * Builds each event as one JSON line, remembers it in the world's sent list and hands it to a
 * writer that appends it to a file on its own thread. The state is kept per world, and the file is
 * chosen on first use unless SetFile came earlier. The writer does not log its failures itself: it
 * stores a message, which the next Send or Flush picks up and logs on the caller's side.
 */
#include "core/AnaliticsManager.h"

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/json/Json.h"
#include "engine/store/KeyValueStore.h"

namespace game {

// Appends lines to one file on its own thread.
class AnalyticsWriter {
public:
    explicit AnalyticsWriter(std::string path) : path_(std::move(path)) {
        // Started in the body, when all members are constructed, because Run uses the mutex and
        // the queue straight away.
        thread_ = std::thread([this] { Run(); });
    }
    // Run returns only once the queue is empty, so lines still waiting are attempted before the
    // join ends. Destroying a writer can therefore block on the disk.
    ~AnalyticsWriter() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    const std::string& Path() const { return path_; }
    void Append(std::string line) {
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(line));
        }
        wake_.notify_all();
    }
    void Flush() {
        std::unique_lock lock(mutex_);
        // An empty queue is not enough: Run takes the whole batch out before writing it, and
        // writing_ covers that gap.
        drained_.wait(lock, [this] { return queue_.empty() && !writing_; });
    }
    // The first failure since the last call, once.
    std::string TakeError() {
        std::lock_guard lock(mutex_);
        return std::exchange(error_, {});
    }

private:
    void Run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (queue_.empty() && stopping_) return;
            std::deque<std::string> batch;
            // Taking the whole queue lets the lock go during the disk work, so Append waits for no
            // more than a swap or a push.
            batch.swap(queue_);
            writing_ = true;
            lock.unlock();
            std::string failure = Write(batch);
            lock.lock();
            writing_ = false;
            // A failed batch is not queued again. The first failure is stored and the following
            // ones stay silent until a write succeeds, which clears reported_ and lets a later
            // failure be told.
            if (!failure.empty() && !reported_) {
                error_ = failure;
                reported_ = true;  // one line for a file that stays broken
            }
            if (failure.empty()) reported_ = false;
            drained_.notify_all();
        }
    }
    std::string Write(const std::deque<std::string>& lines) {
        // Opened anew for each batch, in append mode, so earlier lines are kept and a failed open
        // is tried again with the next batch. Binary mode keeps the line ending a plain '\n' on
        // every platform.
        std::ofstream out(path_, std::ios::app | std::ios::binary);
        if (!out) return "Analytics events not written to " + path_ + ": cannot open the file";
        for (const std::string& line : lines) out << line << '\n';
        out.flush();
        if (!out) return "Analytics events not written to " + path_ + ": the write failed";
        return {};
    }

    std::string path_;
    std::mutex mutex_;
    std::condition_variable wake_, drained_;
    std::deque<std::string> queue_;
    bool writing_ = false, stopping_ = false, reported_ = false;
    std::string error_;
    std::thread thread_;
};

namespace {

struct Analytics {
    bool chosen = false;
    std::unique_ptr<AnalyticsWriter> writer;
    std::vector<std::string> sent;
};

engine::PerWorld<Analytics> analytics;

Analytics& Current() {
    Analytics& a = *analytics;
    // Decided once per world: a store at save/settings.db gives save/analytics.jsonl. With no
    // world or an empty store path there is no writer, yet events still collect in sent.
    if (!a.chosen) {
        a.chosen = true;
        engine::World* world = engine::World::Current();
        std::string store = world ? world->Store().Path() : "";
        if (!store.empty())
            a.writer = std::make_unique<AnalyticsWriter>(
                (std::filesystem::path(store).parent_path() / "analytics.jsonl").string());
    }
    return a;
}

void ReportFailure(Analytics& a) {
    if (!a.writer) return;
    if (std::string error = a.writer->TakeError(); !error.empty()) engine::Log::Error(error);
}

}  // namespace

void AnaliticsManager::Send(const std::string& event, const std::vector<Param>& texts,
                            const std::vector<std::pair<std::string, int>>& numbers) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
    w.StartObject();
    w.Key("event");
    w.String(event.c_str());
    w.Key("time");
    w.Double(engine::Time::RealTime());
    w.Key("params");
    w.StartObject();
    for (const auto& [key, value] : texts) {
        w.Key(key.c_str());
        // Passing the size keeps a text whole even if it contains a null character.
        w.String(value.c_str(), static_cast<rapidjson::SizeType>(value.size()));
    }
    for (const auto& [key, value] : numbers) {
        w.Key(key.c_str());
        w.Int(value);
    }
    w.EndObject();
    w.EndObject();
    Analytics& a = Current();
    std::string line = buffer.GetString();
    // Copied before the line is moved into the writer, and kept whether or not the write succeeds.
    // A finished line looks like {"event":"BuyGood","time":12.5,"params":{"goodId":"x"}}.
    a.sent.push_back(line);
    // Tells of failures from earlier lines; one from this line surfaces at a later Send or Flush.
    ReportFailure(a);
    if (a.writer) a.writer->Append(std::move(line));
}

void AnaliticsManager::LogGameStartConfigs(const std::string& weaponId, const std::string& skin,
                                           const std::string& hat, const std::string& shoes,
                                           const std::string& eyes, const std::string& smile) {
    Send("GameStartConfigs",
         {{"weaponId", weaponId},
          {"skin", skin},
          {"hat", hat},
          {"shoes", shoes},
          {"eyes", eyes},
          {"smile", smile}},
         {});
}

void AnaliticsManager::LogBuyGood(const std::string& goodId) {
    Send("BuyGood", {{"goodId", goodId}}, {});
}

void AnaliticsManager::LogCurrencyCount(int Currency) {
    Send("Currency", {}, {{"Currency", Currency}});
}

void AnaliticsManager::SetFile(const std::string& path) {
    // Reads the state directly, as Current would first start a writer for the default file.
    Analytics& a = *analytics;
    a.chosen = true;
    // An empty path turns writing off. A replaced writer finishes its queue before this returns,
    // so its lines come before new ones even if the path is the same.
    a.writer = path.empty() ? nullptr : std::make_unique<AnalyticsWriter>(path);
}

std::string AnaliticsManager::File() {
    Analytics& a = Current();
    return a.writer ? a.writer->Path() : "";
}

void AnaliticsManager::Flush() {
    Analytics& a = Current();
    if (!a.writer) return;
    a.writer->Flush();
    ReportFailure(a);
}

const std::vector<std::string>& AnaliticsManager::Sent() {
    return Current().sent;
}

}  // namespace game
