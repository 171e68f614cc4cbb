// Clip files: what they accept, the events a stretch of play time passes, and curve sampling.
#include <gtest/gtest.h>

#include "engine/anim/AnimationClip.h"

using namespace engine;

namespace {

// Gives null both for text that is not JSON and for JSON that is not a valid clip, with the reason
// in error either way.
std::shared_ptr<AnimationClip> Parse(const std::string& json, std::string& error) {
    JsonDocument doc;
    if (!Json::Parse(json, doc, &error)) return nullptr;
    return AnimationClip::FromJson(doc, "Test", error);
}

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. The test goes on
// after a failure here, so callers check the pointer themselves before they use it.
std::shared_ptr<AnimationClip> ParseOk(const std::string& json) {
    std::string error;
    auto clip = Parse(json, error);
    EXPECT_TRUE(clip) << error;
    return clip;
}

// The functions of the events in (from, to] (or [from, to]) in the order they fire.
std::vector<std::string> Passed(const AnimationClip& clip, double from, double to,
                                bool includeFrom) {
    // Returning true from the callback asks for the next event. The clip's own loop flag decides
    // whether the stretch wraps.
    std::vector<std::string> out;
    clip.ForEachEventBetween(from, to, includeFrom, clip.loop, [&](const ClipEvent& e) {
        out.push_back(e.function);
        return true;
    });
    return out;
}

}  // namespace

// The events are out of order in the text, and two of them share the time 0.4, so both the sort
// and its stability show in the result.
TEST(Clip, ReadsLengthLoopEventsWithArgumentsAndCurves) {
    auto clip = ParseOk(R"({"length": 0.5, "loop": true,
        "events": [{"time": 0.4, "function": "B", "int": 3},
                   {"time": 0.1, "function": "A", "string": "hi"},
                   {"time": 0.4, "function": "C", "float": 1.5}],
        "curves": [{"path": "Leg", "property": "rotation", "keys": [[0, 30, 0, 0], [0.5, -30, 0, 0]]}]})");
    ASSERT_TRUE(clip);
    EXPECT_FLOAT_EQ(clip->length, 0.5f);
    EXPECT_TRUE(clip->loop);
    ASSERT_EQ(clip->events.size(), 3u);
    // Sorted by time; equal times keep their order in the file.
    EXPECT_EQ(clip->events[0].function, "A");
    // The argument is an optional holding a variant. std::get throws if another type is stored, so
    // these lines check the type as well as the value.
    EXPECT_EQ(std::get<std::string>(*clip->events[0].argument), "hi");
    EXPECT_EQ(clip->events[1].function, "B");
    EXPECT_EQ(std::get<std::int32_t>(*clip->events[1].argument), 3);
    EXPECT_EQ(clip->events[2].function, "C");
    EXPECT_FLOAT_EQ(std::get<float>(*clip->events[2].argument), 1.5f);
    ASSERT_EQ(clip->curves.size(), 1u);
    EXPECT_EQ(clip->curves[0].path, "Leg");
    EXPECT_EQ(clip->curves[0].property, CurveProperty::Rotation);
}

TEST(Clip, RefusesMalformedClipsWithAReason) {
    struct Case {
        const char* json;
        const char* reason;
    };
    // Each text is well-formed JSON, so a refusal has to come from AnimationClip::FromJson and not
    // from the JSON parser.
    const Case cases[] = {
        {R"({"loop": true})", "\"length\" is missing"},
        {R"({"length": 0})", "length should be above 0"},
        {R"({"length": -1})", "length should be above 0"},
        {R"({"length": "long"})", "\"length\" should be a number"},
        {R"({"length": 1, "loops": true})", "unknown key \"loops\""},
        {R"({"length": 1, "events": [{"time": 1.5, "function": "A"}]})", "outside the clip"},
        {R"({"length": 1, "events": [{"time": -0.1, "function": "A"}]})", "outside the clip"},
        {R"({"length": 1, "events": [{"time": 0.5}]})", "\"function\" is missing"},
        {R"({"length": 1, "events": [{"time": 0.5, "function": ""}]})", "\"function\" is empty"},
        {R"({"length": 1, "events": [{"time": 0.5, "function": "A", "int": 1, "string": "x"}]})",
         "at most one argument"},
        {R"({"length": 1, "events": [{"time": 0.5, "function": "A", "int": 1.5}]})",
         "should be an integer"},
        {R"({"length": 1, "curves": [{"path": "A", "property": "color", "keys": [[0, 1, 1, 1]]}]})",
         "not position, rotation or scale"},
        {R"({"length": 1, "curves": [{"path": "A", "property": "scale", "keys": []}]})",
         "\"keys\" should be a list"},
        {R"({"length": 1, "curves": [{"path": "A", "property": "scale", "keys": [[0, 1, 1]]}]})",
         "should be [time, x, y, z]"},
        {R"({"length": 1, "curves": [{"path": "A", "property": "scale",
                                      "keys": [[0.5, 1, 1, 1], [0.5, 2, 2, 2]]}]})",
         "key times should increase"},
        {R"({"length": 1, "curves": [{"path": "A", "property": "scale", "keys": [[0, 1, 1, 1]]},
                                     {"path": "A", "property": "scale", "keys": [[0, 2, 2, 2]]}]})",
         "already has a curve"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Parse(c.json, error)) << c.json;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.json << " -> " << error;
        // The message also has to name the clip, here the "Test" that Parse passes in.
        EXPECT_NE(error.find("clip \"Test\""), std::string::npos) << error;
    }
}

TEST(Clip, EventsPassedByAStretchOfPlayTime) {
    auto once = ParseOk(R"({"length": 1, "events": [{"time": 0, "function": "Start"},
        {"time": 0.5, "function": "Mid"}, {"time": 1, "function": "End"}]})");
    auto looped = ParseOk(R"({"length": 1, "loop": true, "events": [
        {"time": 0, "function": "Start"}, {"time": 0.5, "function": "Mid"},
        {"time": 1, "function": "End"}]})");
    // The cases below keep raw pointers into these two clips, so both owners have to live until
    // the loop is done.
    ASSERT_TRUE(once && looped);
    using V = std::vector<std::string>;
    struct Case {
        const AnimationClip* clip;
        double from, to;
        bool includeFrom;
        V expected;
    };
    // The start of a stretch is left out unless includeFrom is set, and its end is counted, so
    // consecutive stretches neither repeat nor miss an event. In a loop, the end of one round and
    // the start of the next are the same moment: at time 1, End fires first and then Start. That
    // is why 0.75 to 1.0 gives both, and 1.0 to 1.25 gives neither.
    const Case cases[] = {
        {once.get(), 0, 0.25, true, V{"Start"}},
        {once.get(), 0, 0.25, false, V{}},
        {once.get(), 0.25, 0.5, false, V{"Mid"}},
        {once.get(), 0.5, 0.75, false, V{}},  // the window's start was passed last time
        {once.get(), 0, 10, true, V{"Start", "Mid", "End"}},
        {once.get(), 1, 10, false, V{}},  // a clip that does not loop passes its events once
        {looped.get(), 0, 2.25, true, V{"Start", "Mid", "End", "Start", "Mid", "End", "Start"}},
        {looped.get(), 0.75, 1.0, false, V{"End", "Start"}},
        {looped.get(), 1.0, 1.25, false, V{}},
        {looped.get(), 3.25, 3.75, false, V{"Mid"}},
        {looped.get(), 2.0, 2.0, true, V{"End", "Start"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Passed(*c.clip, c.from, c.to, c.includeFrom), c.expected)
            << c.clip->loop << " " << c.from << " to " << c.to;
}

TEST(Clip, SplittingPlayTimeIntoFramesPassesTheSameEvents) {
    auto clip = ParseOk(R"({"length": 0.3, "loop": true, "events": [
        {"time": 0, "function": "A"}, {"time": 0.1, "function": "B"},
        {"time": 0.3, "function": "C"}]})");
    ASSERT_TRUE(clip);
    const auto whole = Passed(*clip, 0, 2.0, true);
    // Rounds start every 0.3 s. A fires at 0, 0.3 up to 1.8, which is 7 times; B at 0.1, 0.4 up to
    // 1.9, also 7; C at 0.3 up to 1.8, which is 6.
    EXPECT_EQ(whole.size(), 7u + 7u + 6u);
    // The steps range from far below the gap between events to 0.7, which covers more than two
    // rounds at once. Values such as 0.1 and 0.3 have no exact binary form, so round boundaries
    // must not lose or double an event through rounding.
    for (double frame : {0.001, 0.0625, 0.1, 0.29, 0.7}) {
        std::vector<std::string> pieces;
        double t = 0;
        // Only the first stretch includes its start. Later ones begin where the last one ended,
        // and an event there has already been passed.
        bool first = true;
        while (t < 2.0) {
            // The last step is cut to end exactly at 2.0, so the pieces cover the same time as the
            // whole.
            double next = std::min(2.0, t + frame);
            auto part = Passed(*clip, t, next, first);
            pieces.insert(pieces.end(), part.begin(), part.end());
            t = next;
            first = false;
        }
        EXPECT_EQ(pieces, whole) << "frames of " << frame;
    }
}

TEST(Clip, StopsPassingEventsWhenAskedTo) {
    auto clip = ParseOk(R"({"length": 1, "events": [{"time": 0.1, "function": "A"},
        {"time": 0.2, "function": "B"}]})");
    ASSERT_TRUE(clip);
    int calls = 0;
    // Returning false ends the walk at once, so B is not reached, and the call itself returns
    // false to tell its caller.
    EXPECT_FALSE(clip->ForEachEventBetween(0, 1, true, false, [&](const ClipEvent&) {
        ++calls;
        return false;
    }));
    EXPECT_EQ(calls, 1);
}

TEST(Clip, CurvesInterpolateBetweenKeysAndHoldOutside) {
    auto clip = ParseOk(R"({"length": 1, "curves": [{"path": "", "property": "position",
        "keys": [[0.25, 0, 0, 0], [0.75, 2, 4, -2]]}]})");
    ASSERT_TRUE(clip);
    // Before the first key and after the last, the nearest key's value holds. Time 0.5 is halfway
    // between 0.25 and 0.75, so each component is the mean of the two keys.
    const ClipCurve& c = clip->curves[0];
    EXPECT_EQ(c.Sample(0), (Vec3{0, 0, 0}));
    EXPECT_EQ(c.Sample(0.5f), (Vec3{1, 2, -1}));
    EXPECT_EQ(c.Sample(1), (Vec3{2, 4, -2}));
}

TEST(Clip, LocalTimeWrapsWhenLoopingAndHoldsOtherwise) {
    auto clip = ParseOk(R"({"length": 0.5})");
    ASSERT_TRUE(clip);
    // The loop flag is passed in and need not match the clip's own. Time 0.75 in a 0.5 s clip
    // stops at 0.5 when held and becomes 0.75 - 0.5 = 0.25 when looped. A negative time gives 0
    // even when looping; it does not wrap back from the end.
    EXPECT_FLOAT_EQ(clip->LocalTime(0.75, false), 0.5f);
    EXPECT_FLOAT_EQ(clip->LocalTime(0.75, true), 0.25f);
    EXPECT_FLOAT_EQ(clip->LocalTime(-1, true), 0.0f);
}
