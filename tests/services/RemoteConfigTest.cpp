// The remote configuration, fetched from a web server on 127.0.0.1: once per run, handed to the
// version checker (update panel, interstitial period), served from memory on later menu visits;
// every kind of failure leaves the game's own defaults in force with one log line.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "MenuWorlds.h"
#include "engine/platform/PlatformInfo.h"
#include "engine/web/WebSystem.h"
#include "match/IAdsController.h"
#include "menu/NetworkManager.h"
#include "menu/NewVersionChecker.h"
#include "menu/RemoteConfigDocument.h"
#include "support/CaseNames.h"
#include "support/LoopbackHttp.h"

namespace {

using game::NetworkManager;
using menutest::MenuClient;
using menutest::MenuWorlds;

constexpr const char* kAppId = "com.toyrumble.game";

// Another game comes first, with a higher version and a period of 5. Code that took the first
// entry instead of matching the id would offer an update and set 5, and the tests would see it.
// The argument goes in as it is, so it has to be a complete JSON object.
std::string Document(const std::string& ours) {
    return R"({"IsAdsActive": true, "Apps": [)"
           R"({"Id": "com.other.game", "Name": "Other", "v_and": 99, "AdsPeriod": 5},)" +
           ours + R"(], "NewGameBanner": {"IsActive": false}})";
}

// The newest version 2 of this game on Android, an interstitial at most every 45 s.
const std::string kNewer = Document(R"({"Id": "com.toyrumble.game", "v_and": 2, "v_ios": 1,)"
                                    R"( "AdsPeriod": 45})");

// The configuration's web server: every answer as the test sets it.
class ConfigServer {
public:
    // The answer is put together from the fields at the moment of the request. The hit is counted
    // before the delay, so a request that the game gives up on still counts.
    ConfigServer() {
        http_.server.Get("/config.json", [this](const httplib::Request&, httplib::Response& r) {
            ++hits;
            // Sleeps on the server's thread, so the game's frames go on while it waits for the
            // answer.
            if (delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
            // An error status still carries the body, so a test can send a valid document that has
            // to be refused for its status.
            r.status = status;
            r.set_content(body, "application/json");
        });
        http_.Start();
    }
    std::string Url() const { return http_.Url("/config.json"); }

    // Counted on the server's thread and read on the test's.
    std::atomic<int> hits{0};
    // This and the two settings below are plain values that the server's thread reads, so they are
    // set before the menu opens.
    std::string body = kNewer;
    int status = 200;
    int delayMs = 0;

private:
    // Last in the class, hence destroyed first, while the body that its handler reads still
    // exists.
    testsupport::LoopbackHttp http_;
};

class RemoteConfig : public ::testing::Test {
protected:
    void TearDown() override { NetworkManager::urlOverride.clear(); }

    // A game on an Android device at version 1, its menu fetching from `url`; `configure` runs in
    // the menu before its first frame.
    MenuClient& Open(const std::string& url, const std::function<void()>& configure = {}) {
        NetworkManager::urlOverride = url;
        MenuClient& c = w.NewClient();
        auto* platform = c.World().System<engine::PlatformInfo>();
        platform->applicationIdentifier = kAppId;
        // With Android the version to compare is "v_and"; kNewer has 2 there but 1 for iOS, so the
        // offer depends on reading the right one.
        platform->kind = engine::PlatformKind::Android;
        w.OpenMenu(c, [&] {
            // Calling an empty std::function throws, so the default argument has to be checked
            // first.
            if (configure) configure();
        });
        return c;
    }
    // Steps frames until the fetch is answered (at most five seconds of real time).
    bool StepUntilAnswered(MenuClient& c) {
        // Real time, because the answer comes from a real server however many frames have been
        // stepped.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < deadline) {
            w.Step();
            // Pending is 0 before the menu has asked as well as after the answer, so a request
            // must have been counted before 0 means "answered". On a second visit the count is
            // already above 0, and Pending alone decides.
            bool asked = c.In([] { return NetworkManager::status->requests > 0; });
            if (asked && c.World().System<engine::WebSystem>()->Pending() == 0) {
                // One more frame, so that the parts of the menu that wait for the document can act
                // on it before the test looks.
                w.Step();
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    // A pointer is carried out of In, so the caller gets the live status and not a copy; a
    // reference taken once follows later requests.
    NetworkManager::Status& Status(MenuClient& c) {
        return *c.In([] { return &NetworkManager::status.Get(); });
    }
    int AdsPauseTime(MenuClient& c) {
        return c.In([] { return game::IAdsController::pacing->AdsPauseTime; });
    }
    // A menu without a checker counts as no offer, so a test that expects false does not prove
    // that the checker is there.
    bool UpdateOffered(MenuClient& c) {
        return c.In([&] {
            auto* checker = c.World().FindObjectOfType<game::NewVersionChecker>();
            return checker && checker->UpdatePanelShown();
        });
    }
    // Loading the scene again replaces its components, so limits set on the earlier ones are lost
    // and `configure` has to be given again. It runs after the load and before the first frame, as
    // in Open. The remembered response is not touched.
    void VisitMenuAgain(MenuClient& c, const std::function<void()>& configure = {}) {
        c.In([&] {
            c.World().Scenes().LoadSceneNow("MainMenu");
            if (configure) configure();
            return 0;
        });
        w.Step();
    }

    MenuWorlds w;
};

// The document gives version 2 against the game's 1, so an update is offered, and a period of 45,
// which becomes the pause between interstitials. "Not now" closes the panel for this visit and no
// longer.
TEST_F(RemoteConfig, FetchedOnceAndAppliedThenServedFromMemory) {
    ConfigServer server;
    MenuClient& c = Open(server.Url());
    ASSERT_TRUE(StepUntilAnswered(c));
    EXPECT_EQ(Status(c).source, "remote");
    EXPECT_EQ(Status(c).cachedResponse, kNewer);
    EXPECT_EQ(AdsPauseTime(c), 45);
    EXPECT_TRUE(UpdateOffered(c));
    EXPECT_EQ(c.Front(), "UpdatePanel");
    ASSERT_TRUE(c.Click(menutest::Control("MainMenu", "NewVersionChecker/UpdatePanel/Box/NotNow")));
    EXPECT_FALSE(UpdateOffered(c));
    // Back from a match: the document comes from memory at once, and asks the player again.
    VisitMenuAgain(c);
    VisitMenuAgain(c);
    EXPECT_TRUE(UpdateOffered(c));
    // The server's count and the game's own are both checked: three visits to the menu, one
    // request.
    EXPECT_EQ(server.hits.load(), 1);
    EXPECT_EQ(Status(c).requests, 1);
}

// The offer needs a higher version, and 1 against 1 is not higher. That the source is "remote"
// shows that the document was accepted, so the missing panel is not the result of a failed fetch.
TEST_F(RemoteConfig, TheSameVersionOffersNoUpdate) {
    ConfigServer server;
    server.body = Document(R"({"Id": "com.toyrumble.game", "v_and": 1})");
    MenuClient& c = Open(server.Url());
    ASSERT_TRUE(StepUntilAnswered(c));
    EXPECT_EQ(Status(c).source, "remote");
    EXPECT_FALSE(UpdateOffered(c));
    // Without "AdsPeriod" the period stays as it was.
    EXPECT_EQ(AdsPauseTime(c), 200);
}

// Open has already set Android; the callback changes it to desktop before the first frame, through
// the current world because the client has not been returned yet. The period of 45 still applies,
// so the document was used and just the version was passed over.
TEST_F(RemoteConfig, ADesktopHasNoStoreVersionToCompare) {
    ConfigServer server;
    MenuClient& c = Open(server.Url(), [&] {
        engine::World::Current()->System<engine::PlatformInfo>()->kind =
            engine::PlatformKind::Desktop;
    });
    ASSERT_TRUE(StepUntilAnswered(c));
    EXPECT_FALSE(UpdateOffered(c));
    EXPECT_EQ(AdsPauseTime(c), 45);
}

struct Failure {
    const char* what;
    int status;
    std::string body;
    int delayMs;
    // The address is swapped for one where nothing should be listening; status, body and delay
    // then have no effect.
    bool noServer;
};

void PrintTo(const Failure& f, std::ostream* os) {
    *os << f.what;
}

// RemoteConfig is already a test fixture, so the parameter comes in through the interface class;
// deriving from TestWithParam as well would bring in a second Test base.
class FailedFetch : public RemoteConfig, public ::testing::WithParamInterface<Failure> {};

// However the fetch fails, the outcome must be the same: source "default", nothing remembered, a
// pause of 200, no update offered, and one log line. Since nothing was remembered, the next visit
// asks again and the count of requests goes from 1 to 2.
TEST_P(FailedFetch, KeepsTheDefaultsWithOneLogLineAndTriesAgainNextVisit) {
    const Failure& f = GetParam();
    ConfigServer server;
    server.status = f.status;
    server.body = f.body;
    server.delayMs = f.delayMs;
    std::string url = server.Url();
    if (f.noServer) url = "http://127.0.0.1:1/config.json";
    auto started = std::chrono::steady_clock::now();
    // Tight limits keep the failures quick and easy to cause: an answer delayed by 600 ms overruns
    // 0.3 s, and 5000 spaces overrun 4096 bytes. The manager is looked up on each call, because
    // the second visit has a new one.
    auto strict = [] {
        auto* manager = engine::World::Current()->FindObjectOfType<NetworkManager>();
        manager->timeoutSeconds = 0.3f;
        manager->maxBodyBytes = 4096;
    };
    MenuClient& c = Open(url, strict);
    ASSERT_TRUE(StepUntilAnswered(c));
    // Shorter than the five seconds StepUntilAnswered allows, so a time-out that was ignored would
    // not slip through unnoticed.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
    EXPECT_EQ(Status(c).source, "default");
    EXPECT_EQ(Status(c).cachedResponse, "");
    EXPECT_EQ(AdsPauseTime(c), 200);
    EXPECT_FALSE(UpdateOffered(c));
    EXPECT_EQ(c.World().Logs().Count("error request [" + url), 1) << Status(c).lastError;
    // The next visit of the menu asks again.
    VisitMenuAgain(c, strict);
    ASSERT_TRUE(StepUntilAnswered(c));
    EXPECT_EQ(Status(c).requests, 2);
    EXPECT_EQ(Status(c).source, "default");
}

// The first five rows send a document that would be valid, so accepting it by mistake would show
// as an offered update and a period of 45. The padding of the large one is blanks, which JSON
// allows, so its size is the only ground for refusal. In the row with the period 4.5 the version 2
// is well formed, yet no update may be offered: one bad value rejects the whole document, not just
// its own key.
INSTANTIATE_TEST_SUITE_P(
    Kinds, FailedFetch,
    ::testing::Values(
        Failure{"an error status", 404, kNewer, 0, false},
        Failure{"a server error", 500, kNewer, 0, false},
        Failure{"no server at the address", 200, kNewer, 0, true},
        Failure{"an answer later than the time-out", 200, kNewer, 600, false},
        Failure{"a body too large", 200, kNewer + std::string(5000, ' '), 0, false},
        Failure{"not JSON", 200, "{\"Apps\": [", 0, false},
        Failure{"an empty body", 200, "", 0, false},
        Failure{"a list, not an object", 200, "[1, 2]", 0, false},
        Failure{"a version given as text", 200,
                Document(R"({"Id": "com.toyrumble.game", "v_and": "2"})"), 0, false},
        Failure{"a period given as a fraction", 200,
                Document(R"({"Id": "com.toyrumble.game", "v_and": 2, "AdsPeriod": 4.5})"), 0,
                false},
        Failure{"Apps not a list", 200, R"({"Apps": {"Id": "com.toyrumble.game"}})", 0, false},
        Failure{"a banner flag given as text", 200,
                R"({"Apps": [], "NewGameBanner": {"IsActive": "yes"}})", 0, false}),
    testsupport::NamedByWhat<Failure>);

// A missing "AdsPeriod" stays empty instead of turning into 0, which lets the game keep the period
// it has; a missing version simply reads as 0.
TEST(RemoteConfigDocumentRead, MissingKeysReadAsEmptyFalseOrZero) {
    game::RemoteConfigDocument d;
    std::string error;
    ASSERT_TRUE(game::RemoteConfigDocument::Parse(R"({"Apps": [{"Id": "x"}]})", d, error)) << error;
    EXPECT_FALSE(d.IsAdsActive);
    ASSERT_EQ(d.Apps.size(), 1u);
    EXPECT_EQ(d.Apps[0].v_and, 0);
    EXPECT_FALSE(d.Apps[0].AdsPeriod.has_value());
    EXPECT_FALSE(d.NewGameBanner.has_value());
    // The same object is read into again, so hasApps being false also shows that nothing is left
    // over from the first document.
    ASSERT_TRUE(game::RemoteConfigDocument::Parse("{}", d, error));
    EXPECT_FALSE(d.hasApps);
}

// The first entry is sound and the second is not, and the message counts from zero, so it names
// [1]. The path lets whoever edits the document find the bad value.
TEST(RemoteConfigDocumentRead, AWrongTypeNamesItsKey) {
    game::RemoteConfigDocument d;
    std::string error;
    EXPECT_FALSE(game::RemoteConfigDocument::Parse(
        R"({"Apps": [{"Id": "a"}, {"Id": "b", "v_ios": true}]})", d, error));
    EXPECT_EQ(error, "\"Apps\"[1].\"v_ios\" is not a whole number");
}

// The fallback goes through the same parser as a fetched document, so a slip in it fails here
// rather than in a run without a network. Its period of 200 is the value that the tests above
// expect when nothing else was applied.
TEST(RemoteConfigDocumentRead, TheGamesOwnDocumentIsSound) {
    engine::World world;
    engine::World::Scope scope(world);
    std::string text = NetworkManager::DefaultDocument();
    game::RemoteConfigDocument d;
    std::string error;
    ASSERT_TRUE(game::RemoteConfigDocument::Parse(text, d, error)) << error;
    // Asserted, because the next line reads through the pointer.
    ASSERT_NE(d.AppWithId(kAppId), nullptr);
    EXPECT_EQ(d.AppWithId(kAppId)->AdsPeriod, 200);
}

}  // namespace
