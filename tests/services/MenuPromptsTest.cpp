// What the menu shows from the remote configuration and on its own: the new-game banner (its
// preview fetched from 127.0.0.1, gone for good once tried or hidden) and the rating prompt
// every fifth launch of the main menu.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "MenuWorlds.h"
#include "core/DataModel.h"
#include "engine/core/Entity.h"
#include "engine/platform/PlatformInfo.h"
#include "engine/render/AssetCache.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Image.h"
#include "engine/web/WebSystem.h"
#include "menu/NetworkManager.h"
#include "menu/NewGameBanner.h"
#include "menu/ReviewGameWidget.h"
#include "support/LoopbackHttp.h"

namespace {

using game::NetworkManager;
using menutest::Control;
using menutest::MenuClient;
using menutest::MenuWorlds;

// Open gives this to the platform as the running game's id. The list in Promotion spells the same
// id out, so the two have to change together.
constexpr const char* kThisGame = "com.toyrumble.game";

// The configuration and the banner's preview picture.
class PromoServer {
public:
    // The handlers capture this object and look at body when a request arrives, not when they are
    // registered. A test can therefore build the server first, use its address inside the
    // document, and swap the document between two runs.
    PromoServer() {
        // A picture from the game's own content, read before the server starts, so the client
        // receives a real PNG to decode.
        engine::ReadWholeFile(engine::CurrentContentDir() + "/textures/GameWindow_Vignette.png",
                              picture);
        http_.server.Get("/config.json", [this](const httplib::Request&, httplib::Response& r) {
            r.set_content(body, "application/json");
        });
        http_.server.Get("/preview.png", [this](const httplib::Request&, httplib::Response& r) {
            ++previewHits;
            r.set_content(picture, "image/png");
        });
        // Started last, once both routes and the picture are in place.
        http_.Start();
    }
    std::string Url(const std::string& path) const { return http_.Url(path); }
    // A banner for `id`, its preview at `image`.
    std::string Banner(const std::string& id, const std::string& image) const {
        // The pieces are joined without escaping, so an id or address must hold no quote or
        // backslash. Title and store address are the same whatever the id, which matters to a test
        // that swaps the game.
        return R"({"Apps": [], "NewGameBanner": {"IsActive": true, "Id": ")" + id +
               R"(", "gameTitle": "Sky Racers", "AndroidUrl": "https://store.test/sky", "Image": ")" +
               image + R"("}})";
    }

    // Read by the server's thread without a lock: change it while no fetch is under way, as the
    // tests do before Open or after Settle.
    std::string body;
    std::string picture;
    // Atomic because the server's thread counts while the test's thread reads.
    std::atomic<int> previewHits{0};

private:
    // Declared last and so destroyed first, while the strings its handlers read still exist.
    testsupport::LoopbackHttp http_;
};

class MenuPrompts : public ::testing::Test {
protected:
    // The address is static and would otherwise send the next test's menu to a server that is
    // gone.
    void TearDown() override { NetworkManager::urlOverride.clear(); }

    // The order matters: the address is set before the client exists, and the game's id and the
    // link handler before the menu opens, since the menu may use them from its first frame. Links
    // are noted in `opened` instead of going to a browser.
    MenuClient& Open(const std::string& url) {
        NetworkManager::urlOverride = url;
        MenuClient& c = w.NewClient();
        c.World().System<engine::PlatformInfo>()->applicationIdentifier = kThisGame;
        c.World().System<engine::PlatformInfo>()->openUrlHandler = [this](const std::string& u) {
            opened.push_back(u);
        };
        w.OpenMenu(c, [] {});
        return c;
    }
    // Runs frames until no web request is pending, then one more so that the last answer can take
    // effect. The loop steps before it looks, since before the first frame nothing may have been
    // asked and Pending would already be 0. After five seconds it gives up silently, and the
    // caller's own expectations have to fail.
    void Settle(MenuClient& c) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        do {
            w.Step();
            // Frames pass in stepped time, but the server answers in real time; the pause gives
            // its thread room to do so.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        } while (c.World().System<engine::WebSystem>()->Pending() > 0 &&
                 std::chrono::steady_clock::now() < deadline);
        w.Step();
    }
    // A later run on this device: the menu again, with nothing kept in memory.
    void NextRun(MenuClient& c) {
        // Dropping the response makes the menu fetch the document again, and dropping the sprite
        // does the same for the picture. The store is left alone, so what the player tried or hid
        // carries over as it would on a real device.
        c.In([&] {
            NetworkManager::status->cachedResponse.clear();
            *game::NewGameBanner::cachedSprite = nullptr;
            return c.World().Scenes().LoadSceneNow("MainMenu");
        });
        Settle(c);
    }
    bool BannerShown(MenuClient& c) { return c.Shown(Control("MainMenu", "NewGameBanner/Window")); }

    MenuWorlds w;
    std::vector<std::string> opened;
};

// Follows two games through three runs. The first is shown, then hidden, which stores a mark for
// its id; in the next run the same document shows nothing. With another id in the document the
// banner returns, and this time the player follows it.
TEST_F(MenuPrompts, TheBannerShowsAnotherGameWithItsPreviewUntilHidden) {
    PromoServer server;
    server.body = server.Banner("com.other.sky", server.Url("/preview.png"));
    MenuClient& c = Open(server.Url("/config.json"));
    Settle(c);
    ASSERT_TRUE(BannerShown(c));
    EXPECT_EQ(c.Read(Control("MainMenu", "NewGameBanner/Window/Title")), "Sky Racers");
    bool hasPreview = c.In([&] {
        auto* image = c.World()
                          .Find(Control("MainMenu", "NewGameBanner/Window/Preview"))
                          ->GetComponent<engine::Image>();
        return image->sprite.Get() != nullptr;
    });
    EXPECT_TRUE(hasPreview);
    ASSERT_TRUE(c.Click(Control("MainMenu", "NewGameBanner/Window/Hide")));
    EXPECT_FALSE(c.Shown(Control("MainMenu", "NewGameBanner")));
    // The key is "HasTried" followed by the game's id, so one game's mark does not silence
    // another's.
    EXPECT_EQ(c.World().Store().GetInt("HasTriedcom.other.sky"), 1);
    EXPECT_TRUE(opened.empty());
    // The same game is never promoted again; another one is.
    NextRun(c);
    EXPECT_FALSE(BannerShown(c));
    server.body = server.Banner("com.other.boats", server.Url("/preview.png"));
    NextRun(c);
    EXPECT_TRUE(BannerShown(c));
    ASSERT_TRUE(c.Click(Control("MainMenu", "NewGameBanner/Window/Try")));
    // The address says "sky" although the game is now "boats", because Banner writes one address
    // for all ids. A single entry also proves that hiding the first banner opened nothing.
    EXPECT_EQ(opened, std::vector<std::string>{"https://store.test/sky"});
    EXPECT_EQ(c.World().Store().GetInt("HasTriedcom.other.boats"), 1);
}

// The scene is loaded again directly, not through NextRun, so what is in memory stays. One hit on
// the server together with a visible banner means that the second visit reused the first picture.
TEST_F(MenuPrompts, ThePreviewIsFetchedOncePerRun) {
    PromoServer server;
    server.body = server.Banner("com.other.sky", server.Url("/preview.png"));
    MenuClient& c = Open(server.Url("/config.json"));
    Settle(c);
    c.In([&] { return c.World().Scenes().LoadSceneNow("MainMenu"); });
    Settle(c);
    EXPECT_TRUE(BannerShown(c));
    EXPECT_EQ(server.previewHits.load(), 1);
}

// The banner is active and its preview can be fetched, so the matching id is the one reason left
// for it to stay away.
TEST_F(MenuPrompts, TheBannerNeverPromotesThisVeryGame) {
    PromoServer server;
    server.body = server.Banner(kThisGame, server.Url("/preview.png"));
    MenuClient& c = Open(server.Url("/config.json"));
    Settle(c);
    EXPECT_FALSE(BannerShown(c));
    EXPECT_FALSE(c.Shown(Control("MainMenu", "NewGameBanner")));
}

// The server has no route for /gone.png and answers 404. The document itself arrives as usual, so
// it is the picture alone that brings the banner down.
TEST_F(MenuPrompts, APreviewThatCannotBeFetchedTakesTheBannerDown) {
    PromoServer server;
    server.body = server.Banner("com.other.sky", server.Url("/gone.png"));
    MenuClient& c = Open(server.Url("/config.json"));
    Settle(c);
    EXPECT_FALSE(c.Shown(Control("MainMenu", "NewGameBanner")));
    // The search text stops after the address, leaving the reason that follows in the log line
    // open.
    EXPECT_EQ(c.World().Logs().Count("error request [" + server.Url("/gone.png")), 1);
}

// ---- the cross-promotion panel ----------------------------------------------------------------

std::string Promotion(bool active, const std::string& icon) {
    // Three entries, of which one qualifies: the first is this game itself, the second another
    // game with an Android address, and the third has an iOS address only.
    return std::string(R"({"IsAdsActive": )") + (active ? "true" : "false") +
           R"(, "Apps": [{"Id": "com.toyrumble.game", "Name": "Toy Rumble", "UrlAndroid": "https://store.test/us"},)"
           R"({"Id": "com.other.sky", "Name": "Sky Racers", "UrlAndroid": "https://store.test/sky", "Icon": ")" +
           icon +
           R"("},)"
           R"({"Id": "com.other.ios", "Name": "Only on iOS", "UrlIOS": "https://store.test/ios"}]})";
}

// Three games are listed and one button is expected. The buttons are counted as children of Apps,
// so an extra one would be noticed even under an unexpected name.
TEST_F(MenuPrompts, ThePanelListsOurOtherGamesWithAStorePage) {
    PromoServer server;
    server.body = Promotion(true, server.Url("/preview.png"));
    MenuClient& c = Open(server.Url("/config.json"));
    Settle(c);
    ASSERT_TRUE(c.Shown(Control("MainMenu", "AdsWidget/Window")));
    const std::string apps = Control("MainMenu", "AdsWidget/Window/Apps");
    int buttons = c.In([&] { return c.World().Find(apps)->GetTransform().ChildCount(); });
    EXPECT_EQ(buttons, 1);
    EXPECT_EQ(c.Read(apps + "/com.other.sky"), "Sky Racers");
    bool hasIcon = c.In([&] {
        auto* image = c.World().Find(apps + "/com.other.sky")->GetComponent<engine::Image>();
        return image->sprite.Get() != nullptr;
    });
    EXPECT_TRUE(hasIcon);
    ASSERT_TRUE(c.Click(apps + "/com.other.sky"));
    EXPECT_EQ(opened, std::vector<std::string>{"https://store.test/sky"});
    // Closed, it stays away for the rest of the run.
    ASSERT_TRUE(c.Click(Control("MainMenu", "AdsWidget/Window/Close")));
    EXPECT_FALSE(c.Shown(Control("MainMenu", "AdsWidget")));
    // Memory is kept across this load, unlike in NextRun: the panel has to remember within the run
    // that it was closed.
    c.In([&] { return c.World().Scenes().LoadSceneNow("MainMenu"); });
    Settle(c);
    EXPECT_FALSE(c.Shown(Control("MainMenu", "AdsWidget")));
}

// The list is the same as in the test above; the flag alone differs.
TEST_F(MenuPrompts, ThePanelStaysHiddenWhenPromotionIsOff) {
    PromoServer server;
    server.body = Promotion(false, server.Url("/preview.png"));
    MenuClient& c = Open(server.Url("/config.json"));
    Settle(c);
    EXPECT_FALSE(c.Shown(Control("MainMenu", "AdsWidget/Window")));
}

// ---- the rating prompt -----------------------------------------------------------------------

class RatingPrompt : public MenuPrompts {
protected:
    // One more launch of the main menu with this store page; whether the prompt shows.
    bool Launch(MenuClient& c, const std::string& storePage = "https://store.test/toy-rumble") {
        // The store page is written after the scene is loaded and before the frame is stepped, so
        // it is in place when the prompt decides in that frame.
        c.In([&] {
            c.World().Scenes().LoadSceneNow("MainMenu");
            game::DataModel::instance->urlAndroid = storePage;
            return 0;
        });
        w.Step();
        return c.Shown(Control("MainMenu", "ReviewGameWidget/RatePanel"));
    }
};

// Open counts as launch 1, so the loop starts at 2 and the prompt is due at 5, 10 and 15. "Later"
// leaves the rhythm alone, and the prompt is back at 20. "Yes" opens the store page and stores the
// mark that ends the asking: launches 21 to 30 include 25 and 30, where it would have been due.
TEST_F(RatingPrompt, AsksEveryFifthLaunchUntilRatedOrNever) {
    MenuClient& c = Open("");  // the first launch
    std::vector<int> askedAt;
    for (int launch = 2; launch <= 15; ++launch)
        if (Launch(c)) askedAt.push_back(launch);
    EXPECT_EQ(askedAt, (std::vector<int>{5, 10, 15}));
    EXPECT_EQ(c.Front(), "RatePanel");
    ASSERT_TRUE(c.Click(Control("MainMenu", "ReviewGameWidget/RatePanel/Box/Later")));
    EXPECT_FALSE(c.Shown(Control("MainMenu", "ReviewGameWidget/RatePanel")));
    for (int launch = 16; launch <= 20; ++launch) Launch(c);
    ASSERT_TRUE(c.Shown(Control("MainMenu", "ReviewGameWidget/RatePanel")));
    ASSERT_TRUE(c.Click(Control("MainMenu", "ReviewGameWidget/RatePanel/Box/Yes")));
    EXPECT_EQ(opened, std::vector<std::string>{"https://store.test/toy-rumble"});
    EXPECT_EQ(c.World().Store().GetInt(game::ReviewGameWidget::kNeverAskKey), 1);
    for (int launch = 21; launch <= 30; ++launch) EXPECT_FALSE(Launch(c)) << launch;
}

// Answered at launch 5, the first time it asks. The launches that follow pass 10 and 15, both of
// which would have asked again, and the store page is never opened.
TEST_F(RatingPrompt, NeverStopsTheAsking) {
    MenuClient& c = Open("");
    for (int launch = 2; launch <= 5; ++launch) Launch(c);
    ASSERT_TRUE(c.Click(Control("MainMenu", "ReviewGameWidget/RatePanel/Box/Never")));
    EXPECT_TRUE(opened.empty());
    for (int launch = 6; launch <= 15; ++launch) EXPECT_FALSE(Launch(c)) << launch;
}

// Launches 5 and 10 fall inside the loop and pass without a prompt. The count of 11 is the one
// from Open plus the ten of the loop, so a page that turns up later would find the rhythm already
// running.
TEST_F(RatingPrompt, WithoutAStorePageItNeverAsks) {
    MenuClient& c = Open("");
    for (int launch = 2; launch <= 11; ++launch) EXPECT_FALSE(Launch(c, "")) << launch;
    // Still counted.
    EXPECT_EQ(c.World().Store().GetInt(game::ReviewGameWidget::kLaunchesKey), 11);
}

}  // namespace
