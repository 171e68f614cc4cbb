/*
 * Runs web requests against a real HTTP server that lives on a second thread of the test process,
 * and checks what the caller gets back. Most tests send a request, then step the world until it
 * reports done, because a reply is handed over only inside a step, however early it came in. The
 * fixture gives each test a fresh world and server. Two tests leave that pattern: one awaits the
 * request from a component's routine, the other swaps the transport for one that answers inside
 * Send.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <stb_image_write.h>

#include <thread>

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/web/WebRequest.h"
#include "engine/web/WebSystem.h"

using namespace engine;

namespace {

// A web server on 127.0.0.1 for the length of one test.
class LocalServer {
public:
    LocalServer() {
        server_.Get("/hello", [](const httplib::Request&, httplib::Response& r) {
            r.set_content("Привет, client", "text/plain; charset=utf-8");
        });
        server_.Get("/missing",
                    [](const httplib::Request&, httplib::Response& r) { r.status = 404; });
        // The handler captures this and reads the picture when the request comes, so a test can
        // fill it after the server has started, as long as it does so before Send.
        server_.Get("/picture.png", [this](const httplib::Request&, httplib::Response& r) {
            r.set_content(picture, "image/png");
        });
        server_.Post("/echo", [](const httplib::Request& q, httplib::Response& r) {
            r.set_content("got " + q.body, "text/plain");
        });
        // Binding comes first so that the port is known before the thread starts. The constructor
        // then waits for the running flag, so no test sends a request before the server is up.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LocalServer() {
        // Stopping makes the listening call return, which lets the join finish. Destroying a
        // thread that is still joinable would end the process.
        server_.stop();
        thread_.join();
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    std::string picture;

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
};

// A 2 x 2 PNG: red, green on the top row; blue, white on the bottom.
std::string TinyPng() {
    // Four bytes a pixel, top row first: the blue pixel starts at byte 8, which is row 1 times 8
    // bytes a row.
    const unsigned char rgba[16] = {255, 0, 0,   255, 0,   255, 0,   255,
                                    0,   0, 255, 255, 255, 255, 255, 255};
    std::string out;
    // The flip flag is global to the image writer, so it is set here rather than left to what
    // earlier code chose.
    stbi_flip_vertically_on_write(0);
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) {
            static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size);
        },
        &out, 2, 2, 4, rgba, 8);
    return out;
}

class Web : public ::testing::Test {
protected:
    void SetUp() override { world.MakeCurrent(); }
    // Steps frames until the request is done (at most five seconds).
    bool StepUntilDone(const std::shared_ptr<WebRequest>& r) {
        // The step advances only game time, so the sleep is what gives the server real time: 500
        // waits of 10 ms make the five seconds. The second check skips the sleep once the reply is
        // in.
        for (int i = 0; i < 500 && !r->IsDone(); ++i) {
            world.Step(1.0 / 60);
            if (!r->IsDone()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return r->IsDone();
    }
    World world;
    // Declared after the world, so it is destroyed first and its thread has ended before the world
    // goes.
    LocalServer server;
};

}  // namespace

TEST_F(Web, TextArrivesBetweenFramesThroughTheCallback) {
    std::string seen;
    int frameOfDelivery = -1;
    auto request = WebRequest::Get(server.Url("/hello"))->Send([&](WebRequest& r) {
        seen = r.Text();
        frameOfDelivery = static_cast<int>(world.GetTime().frameCount);
    });
    EXPECT_FALSE(request->IsDone()) << "nothing is delivered inside Send";
    // Long enough for a local reply to come in, so an empty text here means that delivery waits
    // for a step, not that the network was slow.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(seen.empty()) << "nor between frames without a step";
    ASSERT_TRUE(StepUntilDone(request));
    EXPECT_EQ(request->Result(), WebResult::Success);
    EXPECT_EQ(request->ResponseCode(), 200);
    EXPECT_EQ(seen, "Привет, client");
    // The start value of -1 would fail here if the callback had never run.
    EXPECT_GE(frameOfDelivery, 1);
}

TEST_F(Web, AnErrorStatusIsAProtocolErrorWithItsStatusLine) {
    auto request = WebRequest::Get(server.Url("/missing"))->Send();
    ASSERT_TRUE(StepUntilDone(request));
    EXPECT_EQ(request->Result(), WebResult::ProtocolError);
    EXPECT_EQ(request->ResponseCode(), 404);
    EXPECT_NE(request->Error().find("404"), std::string::npos) << request->Error();
}

TEST_F(Web, NoServerIsAConnectionErrorWithItsReason) {
    // Nothing is expected to listen on port 1. With no HTTP reply there is no status either, so
    // the code stays 0.
    auto request = WebRequest::Get("http://127.0.0.1:1/nothing")->Send();
    ASSERT_TRUE(StepUntilDone(request));
    EXPECT_EQ(request->Result(), WebResult::ConnectionError);
    EXPECT_EQ(request->ResponseCode(), 0);
    EXPECT_FALSE(request->Error().empty());
}

TEST_F(Web, OnlyWebAddressesAreFetched) {
    auto request = WebRequest::Get("file:///etc/hostname")->Send();
    ASSERT_TRUE(StepUntilDone(request));
    EXPECT_EQ(request->Result(), WebResult::ConnectionError);
    EXPECT_TRUE(request->Text().empty());
}

TEST_F(Web, PicturesBecomeTexturesAndSpritesPivotedAtTheLowerLeft) {
    server.picture = TinyPng();
    auto request = WebRequest::Get(server.Url("/picture.png"))->Send();
    ASSERT_TRUE(StepUntilDone(request));
    auto texture = request->GetTexture();
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->Width(), 2);
    // The PNG stores its top row first and the texture counts rows from the bottom, so blue, the
    // third pixel written, is at (0, 0) and red, the first, at (0, 1).
    EXPECT_EQ(texture->GetPixel(0, 0), Color32(0, 0, 255, 255)) << "row 0 is the bottom row";
    EXPECT_EQ(texture->GetPixel(0, 1), Color32(255, 0, 0, 255));
    auto sprite = request->GetSprite();
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->pivot, Vec2(0, 0));
    EXPECT_FLOAT_EQ(sprite->pixelsPerUnit, 100);
    EXPECT_EQ(sprite->rect, Rect(0, 0, 2, 2));

    auto text = WebRequest::Get(server.Url("/hello"))->Send();
    ASSERT_TRUE(StepUntilDone(text));
    // The same address gives Success in the first test, where no picture is asked for. It is the
    // failed decoding that changes the result, so GetTexture must come before Result here.
    EXPECT_EQ(text->GetTexture(), nullptr);
    EXPECT_EQ(text->Result(), WebResult::DataProcessingError);
}

namespace {
class Fetcher : public Component {
    TR_COMPONENT(Fetcher, Component)
public:
    std::string url, result;
    bool finished = false;
    void Start() override { StartRoutine(Fetch(this)); }
    // Static, with the component passed in as a parameter that the coroutine keeps across the
    // wait. The finished flag is set last, so whoever sees it can already read the result.
    static Routine Fetch(Fetcher* self) {
        auto request = WebRequest::Get(self->url)->Send();
        co_await request->Wait();
        self->result = request->Text();
        self->finished = true;
    }
};
TR_REGISTER_COMPONENT(Fetcher)
}  // namespace

TEST_F(Web, ARoutineAwaitsARequest) {
    Entity* e = world.CreateEntity("Config");
    auto* fetcher = e->AddComponent<Fetcher>();
    // The address is set after the component is added, so the test relies on Start running no
    // earlier than the first step.
    fetcher->url = server.Url("/hello");
    for (int i = 0; i < 500 && !fetcher->finished; ++i) {
        world.Step(1.0 / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(fetcher->finished);
    EXPECT_EQ(fetcher->result, "Привет, client");
}

TEST_F(Web, PostsCarryTheirBody) {
    auto request = WebRequest::Post(server.Url("/echo"), "score=10")->Send();
    ASSERT_TRUE(StepUntilDone(request));
    EXPECT_EQ(request->Text(), "got score=10");
}

namespace {
// Answers every request at once with a canned reply.
class CannedTransport : public WebTransport {
public:
    // Calls done before Send returns, the earliest a reply can come, to show that the request
    // still holds it back until a step.
    void Send(const WebRequestParams& params, std::function<void(WebResponse)> done) override {
        urls.push_back(params.url);
        WebResponse r;
        r.status = 200;
        r.body = "{\"version\": 3}";
        done(r);
    }
    std::vector<std::string> urls;
};
}  // namespace

TEST_F(Web, TheTransportCanBeSwapped) {
    auto canned = std::make_shared<CannedTransport>();
    // The transport must be in place before Send. The address below is then only recorded, and
    // nothing goes out on the network.
    world.System<WebSystem>()->SetTransport(canned);
    auto request = WebRequest::Get("https://config.example/remote.json")->Send();
    EXPECT_FALSE(request->IsDone()) << "even an instant reply waits for the next frame";
    world.Step(1.0 / 60);
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(request->Text(), "{\"version\": 3}");
    EXPECT_EQ(canned->urls, std::vector<std::string>{"https://config.example/remote.json"});
}
