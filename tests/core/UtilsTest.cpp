/*
 * Checks small helpers: number conversions, colour text, hierarchy operations, setters for one
 * axis, and the download of an image into a sprite. Most of the simpler tests run a table of cases
 * through a function. The download tests swap the world's web transport for one that holds its
 * answers back, so waiting, answered and abandoned requests can be examined without a network.
 * There, Load starts a routine on a host component, frames let it reach its wait, the transport is
 * given an answer and released, and further frames let the routine go on to its callback.
 */
#include <gtest/gtest.h>

#include <stb_image_write.h>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "core/ExtensionsMethods.h"
#include "core/GeneralUtils.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/web/WebSystem.h"
#include "engine/web/WebTransport.h"

using namespace game;
using engine::Vec3;

namespace {

// Shared by the byte and the short table; expected is an int so that it holds the range of both.
struct ByteCase {
    float value;
    int expected;
};

// The fraction is cut off, not rounded: 254.99 gives 254 and 0.99 gives 0. Values out of range
// stop at 0 or 255, infinities included, and NaN gives 0. In C++ a bare cast of such values to an
// integer type is undefined, so the helper has to deal with them before it converts.
TEST(GeneralUtils, ByteItSaturatesAndTruncates) {
    const ByteCase cases[] = {
        {255.9f, 255},
        {300, 255},
        {-4, 0},
        {12.7f, 12},
        {0, 0},
        {0.99f, 0},
        {255, 255},
        {254.99f, 254},
        {1, 1},
        {std::numeric_limits<float>::infinity(), 255},
        {-std::numeric_limits<float>::infinity(), 0},
        {std::nanf(""), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GeneralUtils::ByteIt(c.value), c.expected) << "ByteIt(" << c.value << ")";
}

// Truncation goes toward zero, so -2.5 gives -2 where rounding down would give -3. The values half
// a step beyond the limits, -32768.5 and 32767.5, must land on the limits themselves.
TEST(GeneralUtils, ShortItSaturatesAndTruncatesTowardZero) {
    const ByteCase cases[] = {
        {-40000, -32768}, {-2.5f, -2},        {2.5f, 2},           {40000, 32767},
        {32767, 32767},   {-32768, -32768},   {-32768.5f, -32768}, {32767.5f, 32767},
        {0, 0},           {std::nanf(""), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GeneralUtils::ShortIt(c.value), c.expected) << "ShortIt(" << c.value << ")";
}

TEST(GeneralUtils, ColorToHexGivesSixUpperCaseDigitsWithoutAlpha) {
    struct Case {
        engine::Color32 color;
        const char* hex;
    };
    // Each channel takes two digits, so 10 becomes 0A with its leading zero, 171 becomes AB and
    // 205 CD. The alphas differ from case to case and must leave no trace.
    const Case cases[] = {
        {{255, 128, 0, 10}, "FF8000"},
        {{0, 0, 0, 255}, "000000"},
        {{10, 171, 205, 0}, "0AABCD"},
    };
    for (const auto& c : cases) EXPECT_EQ(GeneralUtils::ColorToHex(c.color), c.hex);
}

TEST(GeneralUtils, SetLayerRecursivelyReachesEveryDescendant) {
    engine::World world;
    world.MakeCurrent();
    engine::Entity* root = world.CreateEntity("Root");
    engine::Entity* child = world.CreateEntity("Child", &root->GetTransform());
    engine::Entity* grandchild = world.CreateEntity("Grandchild", &child->GetTransform());
    // Stands outside the tree and has to keep layer 0; the grandchild shows that the call goes
    // deeper than the direct children.
    engine::Entity* other = world.CreateEntity("Other");
    GeneralUtils::SetLayerRecursively(*root, 9);
    EXPECT_EQ(root->Layer(), 9);
    EXPECT_EQ(child->Layer(), 9);
    EXPECT_EQ(grandchild->Layer(), 9);
    EXPECT_EQ(other->Layer(), 0);
}

TEST(GeneralUtils, RemoveAllChildsDestroysEveryChildAtTheEndOfTheFrame) {
    engine::World world;
    world.MakeCurrent();
    engine::Entity* parent = world.CreateEntity("Parent");
    for (int i = 0; i < 4; ++i) world.CreateEntity("Child", &parent->GetTransform());
    // Shows after the frame whether the parent itself survived the removal of its children.
    engine::Ref<engine::Entity> keptParent(parent);
    GeneralUtils::RemoveAllChilds(parent->GetTransform());
    EXPECT_EQ(parent->GetTransform().ChildCount(), 4);  // destroys wait for the frame's end
    // One frame carries out the pending destroys. Code that counts or walks the children within
    // the same frame still meets the old ones.
    world.Step(1.0 / 60);
    ASSERT_TRUE(keptParent);
    EXPECT_EQ(parent->GetTransform().ChildCount(), 0);
}

TEST(ExtensionsMethods, EachSetterChangesOneAxisOnly) {
    using Setter = void (*)(engine::Transform&, float);
    using Reader = Vec3 (*)(const engine::Transform&);
    // Lambdas without captures convert to plain function pointers, which lets the table pair each
    // setter with the getter for the same space.
    Reader position = [](const engine::Transform& t) { return t.Position(); };
    Reader localPosition = [](const engine::Transform& t) { return t.LocalPosition(); };
    Reader euler = [](const engine::Transform& t) { return t.EulerAngles(); };
    Reader localEuler = [](const engine::Transform& t) { return t.LocalEulerAngles(); };
    Reader localScale = [](const engine::Transform& t) { return t.LocalScale(); };
    struct Case {
        const char* name;
        Setter set;
        Reader read;
        // 0, 1 and 2 stand for x, y and z. It must name the axis that the setter changes, since
        // the other two are expected to stay as they were.
        int axis;
        float value;
    };
    namespace X = ExtensionsMethods;
    const Case cases[] = {
        {"SetPositionX", X::SetPositionX, position, 0, 7},
        {"SetPositionY", X::SetPositionY, position, 1, 7},
        {"SetPositionZ", X::SetPositionZ, position, 2, 7},
        {"SetLocalPositionX", X::SetLocalPositionX, localPosition, 0, -3},
        {"SetLocalPositionY", X::SetLocalPositionY, localPosition, 1, -3},
        {"SetLocalPositionZ", X::SetLocalPositionZ, localPosition, 2, -3},
        {"SetEulerX", X::SetEulerX, euler, 0, 20},
        {"SetEulerY", X::SetEulerY, euler, 1, 70},
        {"SetEulerZ", X::SetEulerZ, euler, 2, 35},
        {"SetLocalEulerX", X::SetLocalEulerX, localEuler, 0, 15},
        {"SetLocalEulerY", X::SetLocalEulerY, localEuler, 1, 100},
        {"SetLocalEulerZ", X::SetLocalEulerZ, localEuler, 2, 45},
        {"SetLocalScaleX", X::SetLocalScaleX, localScale, 0, 4},
        {"SetLocalScaleY", X::SetLocalScaleY, localScale, 1, 4},
        {"SetLocalScaleZ", X::SetLocalScaleZ, localScale, 2, 4},
    };
    engine::World world;
    world.MakeCurrent();
    for (const auto& c : cases) {
        // A moved, turned and scaled parent makes world and local values differ.
        engine::Entity* parent = world.CreateEntity("Parent");
        parent->GetTransform().SetPosition({10, 2, -5});
        parent->GetTransform().SetEulerAngles({0, 30, 0});
        parent->GetTransform().SetLocalScale({2, 2, 2});
        engine::Entity* e = world.CreateEntity("Moved", &parent->GetTransform());
        engine::Transform& t = e->GetTransform();
        t.SetLocalPosition({1, 2, 3});
        t.SetLocalEulerAngles({10, 20, 30});
        t.SetLocalScale({1.5f, 0.5f, 3});

        // Read through the same getter before and after, so both values are in the setter's own
        // space. For SetLocalPositionY, (1, 2, 3) must become (1, -3, 3).
        Vec3 before = c.read(t);
        c.set(t, c.value);
        Vec3 after = c.read(t);
        const float b[3] = {before.x, before.y, before.z};
        const float a[3] = {after.x, after.y, after.z};
        for (int axis = 0; axis < 3; ++axis) {
            float expected = axis == c.axis ? c.value : b[axis];
            // World values pass through the parent's rotation and scale and back in float
            // arithmetic, so exact equality cannot be asked for.
            EXPECT_NEAR(a[axis], expected, 1e-3f) << c.name << " axis " << axis;
        }
        // Takes the child along at once, so the next case starts from a new pair that no earlier
        // setter has touched.
        world.DestroyImmediate(parent);
    }
}

// ---- image downloads ------------------------------------------------------------------------

// Answers every request with `answer`, but only when the test says so.
struct HeldBackTransport : engine::WebTransport {
    // Has to be set before ReleaseAll, which hands the same answer to all waiting requests.
    engine::WebResponse answer;
    // Keeps growing across releases, so a test can count the requests made and not just those
    // still waiting.
    std::vector<std::string> urls;
    std::vector<std::function<void(engine::WebResponse)>> waiting;
    void Send(const engine::WebRequestParams& params,
              std::function<void(engine::WebResponse)> done) override {
        urls.push_back(params.url);
        waiting.push_back(std::move(done));
    }
    // Clearing afterwards keeps a request from being answered again by a later release.
    void ReleaseAll() {
        for (auto& done : waiting) done(answer);
        waiting.clear();
    }
};

// Encodes a real image in memory, so the decoder runs on valid data without a file. Every byte of
// every pixel is 200.
std::string Png(int width, int height) {
    // The cast comes first so that the whole product is computed as size_t; 64 by 32 pixels of 4
    // bytes make 8192.
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4, 200);
    std::string out;
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            // context is the address of out passed below. The size is given explicitly because PNG
            // data contains zero bytes, at which a plain C string would end.
            static_cast<std::string*>(context)->append(static_cast<const char*>(data), size);
        },
        &out, width, height, 4, pixels.data(), width * 4);
    return out;
}

// An empty component whose sole use is to own the download routine, so that destroying its entity
// can abandon the download.
class Downloader : public engine::Component {
    TR_COMPONENT(Downloader, engine::Component)
};
TR_REGISTER_COMPONENT(Downloader)

class LoadSpriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.MakeCurrent();
        host = world.CreateEntity("Host")->AddComponent<Downloader>();
        // Set before any Load, so the requests reach the held-back transport instead of the
        // network.
        world.System<engine::WebSystem>()->SetTransport(transport);
    }
    void Load(const std::string& url) {
        calls = 0;
        // Starts as a sprite that is not null. A null after the answer then proves that the
        // callback delivered null, rather than that nothing was ever stored.
        sprite = std::make_shared<engine::Sprite>();
        host->StartRoutine(GeneralUtils::LoadSprite(url, [this](std::shared_ptr<engine::Sprite> s) {
            ++calls;
            sprite = std::move(s);
        }));
    }
    // Runs a few frames while the request is pending, then lets the answer in.
    void Answer(engine::WebResponse response) {
        // These frames pass with the answer held back, so a callback that came too early would be
        // caught by the next check.
        world.RunFrames(3);
        EXPECT_EQ(calls, 0) << "the callback must wait for the answer";
        transport->answer = std::move(response);
        transport->ReleaseAll();
        // The routine resumes in a later frame, not inside ReleaseAll, so the result is looked at
        // after these frames.
        world.RunFrames(2);
    }

    engine::World world;
    Downloader* host = nullptr;
    // Shared ownership, because the fixture goes on reading urls and releasing answers after
    // handing the transport to the web system.
    std::shared_ptr<HeldBackTransport> transport = std::make_shared<HeldBackTransport>();
    std::shared_ptr<engine::Sprite> sprite;
    int calls = 0;
};

TEST_F(LoadSpriteTest, AnImageBecomesASpriteOfTheWholeTexturePivotedAtItsCorner) {
    Load("https://cdn.example/banner.png");
    Answer({false, 200, "HTTP/1.1 200 OK", Png(64, 32), ""});
    ASSERT_EQ(transport->urls.size(), 1u);
    EXPECT_EQ(transport->urls[0], "https://cdn.example/banner.png");
    ASSERT_EQ(calls, 1);
    ASSERT_TRUE(sprite);
    ASSERT_TRUE(sprite->texture);
    EXPECT_EQ(sprite->texture->Width(), 64);
    EXPECT_EQ(sprite->texture->Height(), 32);
    // The rect covers the full 64 by 32 texture. At 100 pixels per unit the sprite measures 0.64
    // by 0.32 units, reaching out from its corner.
    EXPECT_EQ(sprite->rect, engine::Rect(0, 0, 64, 32));
    EXPECT_EQ(sprite->pivot, engine::Vec2(0, 0));
    EXPECT_FLOAT_EQ(sprite->pixelsPerUnit, 100);
}

TEST_F(LoadSpriteTest, FailuresAreLoggedAndAnswerNone) {
    struct Case {
        engine::WebResponse response;
        const char* logged;
    };
    // When a server answered, its status line is logged; without an answer, the transport's error
    // text takes its place. The 503 case carries a valid PNG on purpose: a bad status must win
    // over a body that could be decoded.
    const Case cases[] = {
        {{false, 404, "HTTP/1.1 404 Not Found", "<html>gone</html>", ""},
         "error request [https://cdn.example/x.png, HTTP/1.1 404 Not Found]"},
        {{false, 503, "HTTP/1.1 503 Service Unavailable", Png(2, 2), ""},
         "error request [https://cdn.example/x.png, HTTP/1.1 503 Service Unavailable]"},
        {{true, 0, "", "", "Could not resolve host"},
         "error request [https://cdn.example/x.png, Could not resolve host]"},
    };
    for (const auto& c : cases) {
        // Empties the log so that a message from an earlier case cannot satisfy this one.
        world.Logs().Clear();
        Load("https://cdn.example/x.png");
        Answer(c.response);
        // A failure still calls back exactly once, with null, so a caller waiting for the image
        // learns that none will come.
        EXPECT_EQ(calls, 1) << c.logged;
        EXPECT_FALSE(sprite) << c.logged;
        EXPECT_TRUE(world.Logs().Contains(c.logged)) << c.logged;
    }
}

TEST_F(LoadSpriteTest, AnAnswerThatIsNoImageGivesNone) {
    Load("https://cdn.example/page");
    // The status is fine and the body is not an image, so the failure shows up in decoding and not
    // in the request.
    Answer({false, 200, "HTTP/1.1 200 OK", "<html>hello</html>", ""});
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(sprite);
}

TEST_F(LoadSpriteTest, ADestroyedRequesterIsNeverCalledBack) {
    Load("https://cdn.example/late.png");
    // The destroy waits for the end of the frame, so one frame must run before the answer is
    // released. Answer is not used here because the host has to be gone before the release.
    world.Destroy(&host->GetEntity());
    world.RunFrames(1);
    transport->answer = {false, 200, "HTTP/1.1 200 OK", Png(4, 4), ""};
    transport->ReleaseAll();
    world.RunFrames(2);
    // The routine ends with its host, so the late answer finds nobody to call. A callback here
    // could touch a requester that no longer exists.
    EXPECT_EQ(calls, 0);
}

}  // namespace
