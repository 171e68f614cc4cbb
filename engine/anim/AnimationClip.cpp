/*
 * Turns clip JSON into an AnimationClip and samples it during play. FromJson reads the length
 * first, because the events are checked against it, then the events and the curves; the first
 * error abandons the whole clip, so no half-read clip gets out. Parsing establishes what playback
 * relies on without checking again: a positive length, events sorted by time, and curves with at
 * least one key and strictly rising times. At play time LocalTime maps the playhead into the clip,
 * and Sample gives a curve's value at a clip time.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

#include "engine/anim/AnimJson.h"

namespace engine {

namespace {

// The match is exact and case-sensitive; on failure `out` is left alone and the caller words the
// error.
bool ReadProperty(const std::string& text, CurveProperty& out) {
    if (text == "position")
        out = CurveProperty::Position;
    else if (text == "rotation")
        out = CurveProperty::Rotation;
    else if (text == "scale")
        out = CurveProperty::Scale;
    else
        return false;
    return true;
}

bool ReadEvent(const JsonValue& json, float length, const std::string& where, ClipEvent& out,
               std::string& error) {
    using namespace animjson;
    if (!CheckObject(json, {"time", "function", "string", "float", "int"}, where, error) ||
        !ReadFloat(json, "time", out.time, true, where, error) ||
        !ReadString(json, "function", out.function, true, where, error))
        return false;
    if (out.function.empty()) {
        error = where + ": \"function\" is empty";
        return false;
    }
    // Both ends are allowed: in a clip of length 0.5, events at 0 and 0.5 pass and one at 0.6
    // fails.
    if (out.time < 0 || out.time > length) {
        error = where + ": time " + Json::FormatDecimal(out.time) + " is outside the clip (0 to " +
                Json::FormatDecimal(length) + ")";
        return false;
    }
    // The three argument kinds share one slot, so they are counted: a second one would overwrite
    // the first, and the check below turns that into an error. None at all is fine and leaves
    // `argument` empty, which SendAnimationEvent fills with a default if the handler wants one.
    int given = 0;
    if (Json::Find(json, "string")) {
        std::string s;
        if (!ReadString(json, "string", s, true, where, error)) return false;
        out.argument = Value(std::move(s));
        ++given;
    }
    if (Json::Find(json, "float")) {
        float f = 0;
        if (!ReadFloat(json, "float", f, true, where, error)) return false;
        out.argument = Value(f);
        ++given;
    }
    if (Json::Find(json, "int")) {
        int i = 0;
        if (!ReadInt(json, "int", i, true, where, error)) return false;
        // The fixed-width type matches the one DefaultArgument uses for "int".
        out.argument = Value(static_cast<std::int32_t>(i));
        ++given;
    }
    if (given > 1) {
        error = where + ": an event passes at most one argument";
        return false;
    }
    return true;
}

bool ReadCurve(const JsonValue& json, const std::string& where, ClipCurve& out,
               std::string& error) {
    using namespace animjson;
    std::string property;
    // "path" is optional; when absent it stays "", which is the animated object itself.
    if (!CheckObject(json, {"path", "property", "keys"}, where, error) ||
        !ReadString(json, "path", out.path, false, where, error) ||
        !ReadString(json, "property", property, true, where, error))
        return false;
    if (!ReadProperty(property, out.property)) {
        error = where + ": property \"" + property + "\" is not position, rotation or scale";
        return false;
    }
    const JsonValue* keys = Json::Find(json, "keys");
    // An empty list is refused because Sample reads the front and back keys without checking.
    if (!keys || !keys->IsArray() || keys->Empty()) {
        error = where + ": \"keys\" should be a list of [time, x, y, z] rows";
        return false;
    }
    for (rapidjson::SizeType i = 0; i < keys->Size(); ++i) {
        const JsonValue& row = (*keys)[i];
        // The size test guards the indexing: `ok` is tested before each row[c], so a short row is
        // never read past its end.
        bool ok = row.IsArray() && row.Size() == 4;
        for (rapidjson::SizeType c = 0; ok && c < 4; ++c)
            ok = row[c].IsNumber() && std::isfinite(row[c].GetDouble());
        if (!ok) {
            error = where + ": key " + std::to_string(i) + " should be [time, x, y, z]";
            return false;
        }
        ClipKey key{
            static_cast<float>(row[0].GetDouble()),
            Vec3{static_cast<float>(row[1].GetDouble()), static_cast<float>(row[2].GetDouble()),
                 static_cast<float>(row[3].GetDouble())}};
        // Equal times are refused as well, since Sample divides by the gap between neighbouring
        // keys. The comparison uses the times already narrowed to float, so two that differ only
        // in double precision count as equal.
        if (!out.keys.empty() && key.time <= out.keys.back().time) {
            error = where + ": key times should increase";
            return false;
        }
        out.keys.push_back(key);
    }
    return true;
}

}  // namespace

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const JsonValue& json, std::string name,
                                                       std::string& error) {
    using namespace animjson;
    auto clip = std::make_shared<AnimationClip>();
    clip->name = std::move(name);
    // Built from clip->name because `name` has just been moved from.
    const std::string where = "clip \"" + clip->name + "\"";
    if (!CheckObject(json, {"length", "loop", "events", "curves"}, where, error) ||
        !ReadFloat(json, "length", clip->length, true, where, error) ||
        !ReadBool(json, "loop", clip->loop, false, where, error))
        return nullptr;
    // A zero length would break the fmod in LocalTime and the division in ForEachEventBetween.
    if (clip->length <= 0) {
        error = where + ": length should be above 0";
        return nullptr;
    }
    if (const JsonValue* events = Json::Find(json, "events")) {
        if (!events->IsArray()) {
            error = where + ": \"events\" should be a list";
            return nullptr;
        }
        for (rapidjson::SizeType i = 0; i < events->Size(); ++i) {
            ClipEvent e;
            if (!ReadEvent((*events)[i], clip->length, where + " event " + std::to_string(i), e,
                           error))
                return nullptr;
            clip->events.push_back(std::move(e));
        }
        // The file may list events in any order. ForEachEventBetween leaves a loop at the first
        // event past its window, which is right only when times ascend; the stable sort keeps
        // events of equal time in file order.
        std::stable_sort(clip->events.begin(), clip->events.end(),
                         [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
    }
    if (const JsonValue* curves = Json::Find(json, "curves")) {
        if (!curves->IsArray()) {
            error = where + ": \"curves\" should be a list";
            return nullptr;
        }
        for (rapidjson::SizeType i = 0; i < curves->Size(); ++i) {
            ClipCurve c;
            if (!ReadCurve((*curves)[i], where + " curve " + std::to_string(i), c, error))
                return nullptr;
            // One path may have a position, a rotation and a scale curve, but not two of the same
            // kind, which would compete for one value.
            for (const ClipCurve& other : clip->curves) {
                if (other.path == c.path && other.property == c.property) {
                    error = where + " curve " + std::to_string(i) + ": \"" + c.path +
                            "\" already has a curve for that property";
                    return nullptr;
                }
            }
            clip->curves.push_back(std::move(c));
        }
    }
    return clip;
}

float AnimationClip::LocalTime(double playTime, bool looping) const {
    if (playTime <= 0) return 0;
    if (!looping) return static_cast<float>(std::min<double>(playTime, length));
    // With length 0.5, a play time of 1.25 gives 0.25. Exactly 1.0 gives 0, so a looping clip
    // shows its start at the seam, while a non-looping one stops at `length`.
    return static_cast<float>(std::fmod(playTime, static_cast<double>(length)));
}

Vec3 ClipCurve::Sample(float time) const {
    // These two tests also guarantee that the search below finds a key with another one before it.
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // Finds the first key strictly later than `time`. A time that falls exactly on a key makes
    // that key `a`, so f is 0 and its value comes back unchanged.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const ClipKey& k) { return t < k.time; });
    const ClipKey& b = *next;
    const ClipKey& a = *(next - 1);
    // Between keys at 0 and 0.25 with x values 30 and -30, time 0.0625 gives f = 0.25 and x = 30 +
    // (-60 * 0.25) = 15.
    float f = (time - a.time) / (b.time - a.time);
    return a.value + (b.value - a.value) * f;
}

}  // namespace engine
