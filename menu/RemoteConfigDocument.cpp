/*
 * Turns configuration text into a RemoteConfigDocument and stops at the first value of the wrong
 * type. Parse reads the top-level object, then the entries of "Apps", then the banner, and gives
 * each JSON object its own Reader, which knows the place to name in a message. The readers write
 * into the caller's error string, so a false result travels straight up with its reason already
 * set.
 */
#include "menu/RemoteConfigDocument.h"

#include <limits>

#include "engine/json/Json.h"

namespace game {

namespace {

using engine::JsonValue;

// Reads `key` of `object` into `out` when present; false (and why) when it has another type.
class Reader {
public:
    // The object and the error string are held by reference and must outlive the reader. `where`
    // is put directly before the quoted key, so it has to end with its own separator.
    Reader(const JsonValue& object, std::string where, std::string& error)
        : object_(object), where_(std::move(where)), error_(error) {}

    // A missing or null key counts as success and leaves `out` untouched, so the default from the
    // struct stands.
    bool Text(const char* key, std::string& out) {
        const JsonValue* v = engine::Json::Find(object_, key);
        if (!v || v->IsNull()) return true;
        if (!v->IsString()) return Wrong(key, "text");
        out = v->GetString();
        return true;
    }
    bool Flag(const char* key, bool& out) {
        const JsonValue* v = engine::Json::Find(object_, key);
        if (!v || v->IsNull()) return true;
        if (!v->IsBool()) return Wrong(key, "true or false");
        out = v->GetBool();
        return true;
    }
    // Leaves the optional empty for a missing key, which keeps "not given" apart from a given 0.
    bool Whole(const char* key, std::optional<int>& out) {
        const JsonValue* v = engine::Json::Find(object_, key);
        if (!v || v->IsNull()) return true;
        if (!v->IsInt()) return Wrong(key, "a whole number");
        out = v->GetInt();
        return true;
    }
    // Unlike Text and Flag, this overload writes `out` for a missing key too: it becomes 0
    // whatever it held.
    bool Whole(const char* key, int& out) {
        std::optional<int> value;
        if (!Whole(key, value)) return false;
        out = value.value_or(0);
        return true;
    }

private:
    bool Wrong(const char* key, const char* wanted) {
        // With where_ `"Apps"[2].` and key `Id`, the message reads `"Apps"[2]."Id" is not text`.
        error_ = where_ + "\"" + key + "\" is not " + wanted;
        return false;
    }
    const JsonValue& object_;
    std::string where_;
    std::string& error_;
};

}  // namespace

bool RemoteConfigDocument::Parse(const std::string& text, RemoteConfigDocument& out,
                                 std::string& error) {
    // Clears what an earlier parse left. After a false return `out` may still hold the parts read
    // before the error, so use it only when the result is true.
    out = RemoteConfigDocument{};
    engine::JsonDocument doc;
    if (!engine::Json::Parse(text, doc, &error)) return false;
    if (!doc.IsObject()) {
        error = "the document is not an object";
        return false;
    }
    Reader root(doc, "", error);
    if (!root.Flag("IsAdsActive", out.IsAdsActive)) return false;
    if (const JsonValue* apps = engine::Json::Find(doc, "Apps"); apps && !apps->IsNull()) {
        if (!apps->IsArray()) {
            error = "\"Apps\" is not a list";
            return false;
        }
        // Set for an empty list as well, which tells `[]` apart from a missing or null "Apps".
        out.hasApps = true;
        int index = 0;
        for (const JsonValue& entry : apps->GetArray()) {
            std::string where = "\"Apps\"[" + std::to_string(index++) + "].";
            if (!entry.IsObject()) {
                // Drops the closing dot of the prefix: `"Apps"[0].` becomes `"Apps"[0] is not an
                // object`.
                error = where.substr(0, where.size() - 1) + " is not an object";
                return false;
            }
            RemoteConfigApp app;
            Reader r(entry, where, error);
            if (!r.Text("Id", app.Id) || !r.Text("Name", app.Name) || !r.Text("Icon", app.Icon) ||
                !r.Text("UrlAndroid", app.UrlAndroid) || !r.Text("UrlIOS", app.UrlIOS) ||
                !r.Whole("v_and", app.v_and) || !r.Whole("v_ios", app.v_ios) ||
                !r.Whole("AdsPeriod", app.AdsPeriod))
                return false;
            out.Apps.push_back(std::move(app));
        }
    }
    if (const JsonValue* banner = engine::Json::Find(doc, "NewGameBanner");
        banner && !banner->IsNull()) {
        if (!banner->IsObject()) {
            error = "\"NewGameBanner\" is not an object";
            return false;
        }
        RemoteConfigBanner b;
        Reader r(*banner, "\"NewGameBanner\".", error);
        if (!r.Flag("IsActive", b.IsActive) || !r.Text("Id", b.Id) ||
            !r.Text("gameTitle", b.gameTitle) || !r.Text("AndroidUrl", b.AndroidUrl) ||
            !r.Text("Image", b.Image))
            return false;
        out.NewGameBanner = b;
    }
    return true;
}

// The pointer leads into Apps, so it is good only while the document lives and the list is
// unchanged. Ids are compared exactly, case included.
const RemoteConfigApp* RemoteConfigDocument::AppWithId(const std::string& id) const {
    for (const RemoteConfigApp& app : Apps)
        if (app.Id == id) return &app;
    return nullptr;
}

}  // namespace game
