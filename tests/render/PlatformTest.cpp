/*
 * Checks the answers Platform and Browser give about the device, the locale and the opening of
 * addresses. The static functions answer from the PlatformInfo of the current World, so each test
 * that uses them makes its world current first and then sets fields or a handler on that object.
 * Locale parsing is a plain function and needs no world.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/platform/Browser.h"
#include "engine/platform/PlatformInfo.h"

using namespace engine;

TEST(Platform, AnswersCanBeOverriddenPerWorld) {
    World world;
    world.MakeCurrent();
    PlatformInfo& info = *world.System<PlatformInfo>();
    EXPECT_EQ(Platform::Kind(), PlatformKind::Desktop);
    EXPECT_FALSE(Platform::IsMobilePlatform());
    info.kind = PlatformKind::Android;
    EXPECT_TRUE(Platform::IsMobilePlatform());
    // An explicit setting wins over the platform kind in both directions: Android can be reported
    // as not mobile, and below Desktop as mobile.
    info.SetMobilePlatform(false);
    EXPECT_FALSE(Platform::IsMobilePlatform());
    info.kind = PlatformKind::Desktop;
    info.SetMobilePlatform(true);
    EXPECT_TRUE(Platform::IsMobilePlatform());
    info.applicationIdentifier = "com.example.app";
    info.version = "2.5";
    info.graphicsDeviceName = "Test GPU";
    info.systemMemoryMB = 1024;
    info.language = SystemLanguage::Russian;
    EXPECT_EQ(Platform::ApplicationIdentifier(), "com.example.app");
    EXPECT_EQ(Platform::Version(), "2.5");
    EXPECT_EQ(Platform::GraphicsDeviceName(), "Test GPU");
    EXPECT_EQ(Platform::SystemMemoryMB(), 1024);
    EXPECT_EQ(Platform::Language(), SystemLanguage::Russian);

    World other;
    // Makes the second world current until the end of the test, so the overrides made above no
    // longer answer.
    World::Scope scope(other);
    EXPECT_FALSE(Platform::IsMobilePlatform()) << "another world keeps its own answers";
    EXPECT_GT(Platform::SystemMemoryMB(), 0) << "read from the system";
    EXPECT_EQ(Platform::GraphicsDeviceName(), "None") << "no window, no graphics device";
}

TEST(Platform, LanguageComesFromTheLocale) {
    EXPECT_EQ(LanguageFromLocale("ru_RU.UTF-8"), SystemLanguage::Russian);
    EXPECT_EQ(LanguageFromLocale("en_GB.UTF-8"), SystemLanguage::English);
    EXPECT_EQ(LanguageFromLocale("de"), SystemLanguage::German);
    EXPECT_EQ(LanguageFromLocale("pt_BR"), SystemLanguage::Portuguese);
    // "C" names no language and falls back to English, while a well-formed but unlisted code gives
    // Unknown.
    EXPECT_EQ(LanguageFromLocale("C"), SystemLanguage::English);
    EXPECT_EQ(LanguageFromLocale("xx_YY"), SystemLanguage::Unknown);
}

TEST(Browser, OnlyWebAndMailAddressesAreOpened) {
    World world;
    world.MakeCurrent();
    std::vector<std::string> opened;
    // The handler takes the place of really opening an address and collects what passes the check,
    // so refused addresses must be missing from the list.
    world.System<PlatformInfo>()->openUrlHandler = [&](const std::string& url) {
        opened.push_back(url);
    };
    EXPECT_TRUE(Browser::OpenURL("https://example.com/privacy"));
    EXPECT_TRUE(Browser::OpenURL("mailto:team@example.com"));
    EXPECT_FALSE(Browser::OpenURL("file:///etc/passwd"));
    EXPECT_FALSE(Browser::OpenURL("javascript:alert(1)"));
    // The scheme is accepted here; the line break is what gets the address refused.
    EXPECT_FALSE(Browser::OpenURL("https://example.com/\n--evil"));
    EXPECT_EQ(opened,
              (std::vector<std::string>{"https://example.com/privacy", "mailto:team@example.com"}));
    EXPECT_TRUE(world.Logs().Contains("Refusing to open \"file:///etc/passwd\""));
}

TEST(Browser, WithoutADisplayTheAddressIsLogged) {
    World world;
    world.MakeCurrent();
    // With no handler and no display the call still reports success, and the log line is its
    // visible result.
    EXPECT_TRUE(Browser::OpenURL("https://example.com/"));
    EXPECT_TRUE(world.Logs().Contains("Open URL (no display): https://example.com/"));
}
