/*
 * Keeps settings in a map in memory and mirrors them to one SQLite table. The constructor loads
 * the whole table, and from then on reads and writes touch only the map. Setters and deletions
 * note the changed keys in dirty_, and Save turns those notes into one transaction, also when the
 * store is destroyed. Without an open database everything still works, but only in memory. The
 * Prefs functions at the end forward to the store of the current world.
 */
#include "engine/store/KeyValueStore.h"

#include <sqlite3.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
// Run at every open, so it must leave an existing table alone. Each row fills one of the three
// value columns, the one its kind names, and the other two stay NULL.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, "
    "kind INTEGER NOT NULL, ival INTEGER, fval REAL, sval TEXT)";
// These numbers are stored in the file, and Save writes them as the index of the variant's
// alternative. The order integer, float, string must therefore stay the same here and in Stored.
enum Kind { kInt = 0, kFloat = 1, kString = 2 };

// Owns a prepared statement. A failed prepare leaves stmt null, which the bool test reports and
// sqlite3_finalize accepts. Statements must be gone before Close, because sqlite3_close refuses a
// connection that still has some.
struct Statement {
    sqlite3_stmt* stmt = nullptr;
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr); }
    ~Statement() { sqlite3_finalize(stmt); }
    explicit operator bool() const { return stmt != nullptr; }
};
}  // namespace

// An empty path means a store in memory only. Otherwise there are two tries: a file that fails to
// open or load is moved away, and the second try starts on a new one.
KeyValueStore::KeyValueStore(std::string path) : path_(std::move(path)) {
    if (path_.empty()) return;
    if (Open() && LoadAll()) return;
    // The message belongs to the connection, but the argument is copied into a string before
    // SetAside closes it.
    SetAside(db_ ? sqlite3_errmsg(db_) : "cannot be opened");
    if (!Open() || !LoadAll()) {
        Log::Error(Format("Store {0} cannot be created; settings will not be kept", path_));
        Close();
    }
}

KeyValueStore::~KeyValueStore() {
    Save();
    Close();
}

// A directory that cannot be made is not reported here; opening the file then fails instead. db_
// may be set even when this returns false, so the caller still has to Close.
bool KeyValueStore::Open() {
    std::error_code ec;
    fs::path parent = fs::path(path_).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);
    if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK)
        return false;
    // Waits up to 2 seconds for a lock held by another connection before a statement fails as
    // busy.
    sqlite3_busy_timeout(db_, 2000);
    // SQLite reads the file lazily, so one that is no database usually shows itself at this first
    // statement, not at the open.
    return sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr) == SQLITE_OK;
}

void KeyValueStore::Close() {
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

bool KeyValueStore::LoadAll() {
    Statement q(db_, "SELECT key, kind, ival, fval, sval FROM prefs");
    if (!q) return false;
    values_.clear();
    int rc;
    while ((rc = sqlite3_step(q.stmt)) == SQLITE_ROW) {
        // A row the game could not have written (no key, a value missing or of another type
        // than its kind says) is left out on its own: every other setting still loads.
        const unsigned char* keyText = sqlite3_column_text(q.stmt, 0);
        // Stays -1 for an unknown kind, which then fails the type check below.
        int valueColumn = -1;
        int expected = SQLITE_NULL;
        switch (sqlite3_column_int(q.stmt, 1)) {
            case kInt:
                valueColumn = 2;
                expected = SQLITE_INTEGER;
                break;
            case kFloat:
                valueColumn = 3;
                expected = SQLITE_FLOAT;
                break;
            case kString:
                valueColumn = 4;
                expected = SQLITE_TEXT;
                break;
        }
        // A whole number is accepted where a float is expected, as sqlite3_column_double converts
        // it: 3 loads as 3.0.
        bool typeOk = valueColumn >= 0 &&
                      (sqlite3_column_type(q.stmt, valueColumn) == expected ||
                       (expected == SQLITE_FLOAT &&
                        sqlite3_column_type(q.stmt, valueColumn) == SQLITE_INTEGER));
        if (!keyText || !typeOk) {
            Log::Error(Format("Store {0}: the setting \"{1}\" holds no value of its kind; it is "
                              "left out",
                              path_, keyText ? reinterpret_cast<const char*>(keyText) : ""));
            // Removed from the file at the next save, so it is reported once.
            if (keyText) dirty_.insert(reinterpret_cast<const char*>(keyText));
            continue;
        }
        std::string key(reinterpret_cast<const char*>(keyText));
        switch (valueColumn) {
            case 2:
                values_[key] = static_cast<std::int64_t>(sqlite3_column_int64(q.stmt, 2));
                break;
            case 3:
                values_[key] = sqlite3_column_double(q.stmt, 3);
                break;
            default:
                values_[key] =
                    std::string(reinterpret_cast<const char*>(sqlite3_column_text(q.stmt, 4)));
        }
    }
    // Any other code means the walk broke off early, so the rows read so far do not count as a
    // loaded store.
    return rc == SQLITE_DONE;
}

// Closes first, so that the file is not renamed under an open connection.
void KeyValueStore::SetAside(const std::string& reason) {
    Close();
    char stamp[32];
    std::time_t now = std::time(nullptr);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::gmtime(&now));
    std::string aside = path_ + ".corrupt-" + stamp;
    std::error_code ec;
    fs::rename(path_, aside, ec);
    // SQLite finds these companions by the database's name, so leftovers could be applied to the
    // fresh file.
    for (const char* suffix : {"-journal", "-wal", "-shm"}) fs::remove(path_ + suffix, ec);
    Log::Error(
        Format("Store {0} could not be read ({1}); kept aside as {2}, starting with a fresh store",
               path_, reason, aside));
    values_.clear();
}

// Kinds are not converted: a key set with SetFloat gives the fallback here, as does a missing key.
// The other getters behave alike.
int KeyValueStore::GetInt(std::string_view key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* i = std::get_if<std::int64_t>(&it->second)) return static_cast<int>(*i);
    return fallback;
}

float KeyValueStore::GetFloat(std::string_view key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* f = std::get_if<double>(&it->second)) return static_cast<float>(*f);
    return fallback;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(fallback);
    if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    return std::string(fallback);
}

// Changes memory only; the file follows at the next Save. Setting a key several times before that
// costs one row write, with the last value.
void KeyValueStore::SetInt(std::string_view key, int value) {
    values_[std::string(key)] = static_cast<std::int64_t>(value);
    dirty_.insert(std::string(key));
}

void KeyValueStore::SetFloat(std::string_view key, float value) {
    values_[std::string(key)] = static_cast<double>(value);
    dirty_.insert(std::string(key));
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
    values_[std::string(key)] = std::string(value);
    dirty_.insert(std::string(key));
}

bool KeyValueStore::HasKey(std::string_view key) const {
    return values_.count(key) > 0;
}

KeyValueStore::Kind KeyValueStore::KindOf(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return Kind::None;
    if (std::holds_alternative<std::int64_t>(it->second)) return Kind::Int;
    if (std::holds_alternative<double>(it->second)) return Kind::Float;
    return Kind::String;
}

// The map is sorted, so keys sharing a prefix lie side by side. With "map.1", "map.2" and "music",
// the prefix "map." starts at the first and stops at "music".
std::vector<std::string> KeyValueStore::KeysWithPrefix(std::string_view prefix) const {
    std::vector<std::string> keys;
    for (auto it = values_.lower_bound(prefix);
         it != values_.end() && std::string_view(it->first).starts_with(prefix); ++it)
        keys.push_back(it->first);
    return keys;
}

void KeyValueStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    // A dirty key without a value is how Save knows to delete the row.
    dirty_.insert(std::string(key));
}

// Earlier notes are dropped because the whole table will be emptied. Keys set afterwards become
// dirty again and are written after the wipe.
void KeyValueStore::DeleteAll() {
    values_.clear();
    dirty_.clear();
    clearAll_ = true;
}

bool KeyValueStore::Save() {
    if (!db_) {
        dirty_.clear();
        clearAll_ = false;
        return true;
    }
    if (dirty_.empty() && !clearAll_) return true;
    // Takes the write lock at once, so waiting for another writer happens here and not midway
    // through the changes.
    bool ok = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (ok && clearAll_)
        ok = sqlite3_exec(db_, "DELETE FROM prefs", nullptr, nullptr, nullptr) == SQLITE_OK;
    {
        // The inner block finalises both statements before the transaction ends.
        Statement put(
            db_,
            "INSERT OR REPLACE INTO prefs (key, kind, ival, fval, sval) VALUES (?, ?, ?, ?, ?)");
        Statement del(db_, "DELETE FROM prefs WHERE key = ?");
        ok = ok && put && del;
        for (auto it = dirty_.begin(); ok && it != dirty_.end(); ++it) {
            const std::string& key = *it;
            auto value = values_.find(key);
            sqlite3_stmt* s = value == values_.end() ? del.stmt : put.stmt;
            // A statement that has been stepped must be reset before it can be bound again. Reset
            // keeps the old bindings, hence the clearing: otherwise an integer row could inherit
            // the text of the string row before it.
            sqlite3_reset(s);
            sqlite3_clear_bindings(s);
            sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
            if (value != values_.end()) {
                const Stored& v = value->second;
                sqlite3_bind_int(s, 2, static_cast<int>(v.index()));
                if (auto* i = std::get_if<std::int64_t>(&v)) sqlite3_bind_int64(s, 3, *i);
                if (auto* f = std::get_if<double>(&v)) sqlite3_bind_double(s, 4, *f);
                if (auto* str = std::get_if<std::string>(&v))
                    sqlite3_bind_text(s, 5, str->data(), static_cast<int>(str->size()),
                                      SQLITE_TRANSIENT);
            }
            ok = sqlite3_step(s) == SQLITE_DONE;
        }
    }
    if (ok) ok = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    // dirty_ and clearAll_ stay as they are, so the next Save tries the same changes again. The
    // message is read before ROLLBACK, which would replace it.
    if (!ok) {
        Log::Error(Format("Store {0} could not be saved: {1}", path_, sqlite3_errmsg(db_)));
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    dirty_.clear();
    clearAll_ = false;
    return true;
}

// Variables that are set but empty count as unset. The last resort is relative to the working
// directory.
std::string DefaultDataDirectory() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/toy-rumble";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/toy-rumble";
    return "toy-rumble-data";
}

namespace {
// Needs a current world: the Prefs functions may only be called while there is one.
KeyValueStore& S() {
    return World::Current()->Store();
}
}  // namespace

int Prefs::GetInt(std::string_view key, int fallback) {
    return S().GetInt(key, fallback);
}
float Prefs::GetFloat(std::string_view key, float fallback) {
    return S().GetFloat(key, fallback);
}
std::string Prefs::GetString(std::string_view key, std::string_view fallback) {
    return S().GetString(key, fallback);
}
void Prefs::SetInt(std::string_view key, int value) {
    S().SetInt(key, value);
}
void Prefs::SetFloat(std::string_view key, float value) {
    S().SetFloat(key, value);
}
void Prefs::SetString(std::string_view key, std::string_view value) {
    S().SetString(key, value);
}
bool Prefs::HasKey(std::string_view key) {
    return S().HasKey(key);
}
void Prefs::DeleteKey(std::string_view key) {
    S().DeleteKey(key);
}
void Prefs::DeleteAll() {
    S().DeleteAll();
}
// The result is dropped, so a failed save shows only in the log.
void Prefs::Save() {
    S().Save();
}

}  // namespace engine
