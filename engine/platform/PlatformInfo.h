#pragma once
// What the game may ask of the device: the platform kind, the application's identity, the system
// language, memory and graphics device. Every answer can be overridden (tests, the game binary).
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Enums.h"
#include "engine/core/WorldSystem.h"

namespace engine {

TR_ENUM(PlatformKind, int, Desktop = 0, Android, IOS)
TR_ENUM(SystemLanguage, int, English = 0, Russian, Spanish, Portuguese, French, German, Chinese,
        Japanese, Italian, Unknown)

class PlatformInfo : public WorldSystem {
public:
    PlatformInfo();

    PlatformKind kind = PlatformKind::Desktop;
    std::string applicationIdentifier = "app";
    std::string version = "0.0";
    SystemLanguage language = SystemLanguage::English;
    int systemMemoryMB = 0;
    std::string graphicsDeviceName = "None";
    // True once a window shows this world; without one, links are only logged.
    bool hasDisplay = false;
    // Replaces the system browser (tests capture the address here).
    std::function<void(const std::string&)> openUrlHandler;

    // Android and iOS are mobile; a test or the game may force the answer.
    bool IsMobilePlatform() const;
    void SetMobilePlatform(bool mobile) { mobileOverride_ = mobile ? 1 : 0; }
    void ClearMobileOverride() { mobileOverride_ = -1; }

private:
    int mobileOverride_ = -1;
};

// The language named by a locale string such as "ru_RU.UTF-8" (Unknown when none matches).
SystemLanguage LanguageFromLocale(const std::string& locale);

// The current world's platform answers.
class Platform {
public:
    static PlatformInfo* Get();
    static PlatformKind Kind();
    static bool IsMobilePlatform();
    static std::string ApplicationIdentifier();
    static std::string Version();
    static SystemLanguage Language();
    static int SystemMemoryMB();
    static std::string GraphicsDeviceName();
};

}  // namespace engine
