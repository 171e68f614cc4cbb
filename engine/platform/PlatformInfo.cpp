/*
 * Fills in language and memory once, when the system object is built, and serves all answers
 * through static calls that look up the current world's object each time. A field changed on that
 * object therefore shows in the next static call. Without a world or such an object the calls
 * return fixed fallbacks; only Get returns null, so its callers must check.
 */
#include "engine/platform/PlatformInfo.h"

#include <unistd.h>

#include <cstdlib>

#include "engine/core/World.h"

namespace engine {

namespace {
RegisterWorldSystem<PlatformInfo> platformInfoRegistration(11);

int ReadSystemMemoryMB() {
    long pages = sysconf(_SC_PHYS_PAGES);
    long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) return 0;
    // Widened before multiplying, because the byte count would overflow a 32-bit long: 4194304
    // pages of 4096 bytes give 16384 MB.
    return static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
}

std::string SystemLocale() {
    // The order the C library itself consults.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // A variable that is set but empty counts as unset, and the next one is tried.
        if (value && *value) return value;
    }
    return "";
}
}  // namespace

SystemLanguage LanguageFromLocale(const std::string& locale) {
    // An empty string is what SystemLocale returns when no variable names a locale.
    if (locale.empty() || locale == "C" || locale == "POSIX") return SystemLanguage::English;
    // Cuts at the first separator, so "pt_BR.UTF-8" becomes "pt"; without a separator
    // find_first_of gives npos and the whole string is kept. The comparison below is exact and
    // case-sensitive.
    std::string code = locale.substr(0, locale.find_first_of("_.@-"));
    struct Entry {
        const char* code;
        SystemLanguage language;
    };
    static const Entry table[] = {
        {"en", SystemLanguage::English}, {"ru", SystemLanguage::Russian},
        {"es", SystemLanguage::Spanish}, {"pt", SystemLanguage::Portuguese},
        {"fr", SystemLanguage::French},  {"de", SystemLanguage::German},
        {"zh", SystemLanguage::Chinese}, {"ja", SystemLanguage::Japanese},
        {"it", SystemLanguage::Italian},
    };
    for (const auto& e : table)
        if (code == e.code) return e.language;
    return SystemLanguage::Unknown;
}

PlatformInfo::PlatformInfo()
    : language(LanguageFromLocale(SystemLocale())), systemMemoryMB(ReadSystemMemoryMB()) {}

bool PlatformInfo::IsMobilePlatform() const {
    // The override is -1 when unset; 0 and 1 force the answer whatever the kind says.
    if (mobileOverride_ >= 0) return mobileOverride_ == 1;
    return kind == PlatformKind::Android || kind == PlatformKind::IOS;
}

PlatformInfo* Platform::Get() {
    World* w = World::Current();
    return w ? w->System<PlatformInfo>() : nullptr;
}
PlatformKind Platform::Kind() {
    auto* p = Get();
    return p ? p->kind : PlatformKind::Desktop;
}
bool Platform::IsMobilePlatform() {
    auto* p = Get();
    return p && p->IsMobilePlatform();
}
std::string Platform::ApplicationIdentifier() {
    auto* p = Get();
    return p ? p->applicationIdentifier : std::string();
}
std::string Platform::Version() {
    auto* p = Get();
    return p ? p->version : std::string();
}
SystemLanguage Platform::Language() {
    auto* p = Get();
    return p ? p->language : SystemLanguage::English;
}
int Platform::SystemMemoryMB() {
    auto* p = Get();
    return p ? p->systemMemoryMB : 0;
}
std::string Platform::GraphicsDeviceName() {
    auto* p = Get();
    return p ? p->graphicsDeviceName : std::string("None");
}

}  // namespace engine
