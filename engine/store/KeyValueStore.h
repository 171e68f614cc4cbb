#pragma once
// The persistent key-value store of a world: integers, floats and strings by key, held in
// memory and written to one SQLite file. Writes reach the file on Save(), periodically, when the
// application pauses and when the world closes; each save is one transaction, so a crash during
// a save keeps the previous state. An empty path keeps the store in memory.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;

namespace engine {

class KeyValueStore {
public:
    explicit KeyValueStore(std::string path = {});
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view fallback = "") const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    // What a key holds, so that a reader can tell a value of the wrong type from an absent one.
    enum class Kind { None, Int, Float, String };
    Kind KindOf(std::string_view key) const;
    // Every key that begins with `prefix`, in key order.
    std::vector<std::string> KeysWithPrefix(std::string_view prefix) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Writes every change since the last save; false (with an error line) if the file refused.
    bool Save();

    const std::string& Path() const { return path_; }
    bool IsPersistent() const { return db_ != nullptr; }

private:
    using Stored = std::variant<std::int64_t, double, std::string>;
    bool Open();
    bool LoadAll();
    void Close();
    void SetAside(const std::string& reason);

    std::string path_;
    sqlite3* db_ = nullptr;
    std::map<std::string, Stored, std::less<>> values_;
    std::set<std::string, std::less<>> dirty_;
    bool clearAll_ = false;
};

// The current world's store.
class Prefs {
public:
    static int GetInt(std::string_view key, int fallback = 0);
    static float GetFloat(std::string_view key, float fallback = 0.0f);
    static std::string GetString(std::string_view key, std::string_view fallback = "");
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static void Save();
};

// The directory for the player's data: $XDG_DATA_HOME/toy-rumble, else ~/.local/share/toy-rumble.
std::string DefaultDataDirectory();

}  // namespace engine
