/*
 * Checks an address, then sends it to one of three outlets: a handler set on the current world's
 * platform object, the log when there is no such object or no display, or an xdg-open child
 * process. The child is not waited for; its pid goes into a list guarded by a mutex, and the next
 * launch collects those that have ended.
 */
#include "engine/platform/Browser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/PlatformInfo.h"

extern char** environ;

namespace engine {

namespace {
// Browsers started earlier; reaped without waiting so they leave no zombies behind.
std::mutex childrenMutex;
std::vector<pid_t> children;

void ReapFinishedChildren() {
    std::lock_guard lock(childrenMutex);
    // With WNOHANG, waitpid returns 0 while the child still runs, so only those pids stay; a
    // reaped child (its pid) or an error (-1) drops the entry.
    std::erase_if(children, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    // Only the text is lowered, so the prefix must be given in lower case.
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}
}  // namespace

bool Browser::IsAllowedUrl(std::string_view url) {
    if (!(StartsWith(url, "http://") || StartsWith(url, "https://") || StartsWith(url, "mailto:")))
        return false;
    // Without the cast, bytes from 0x80 up would be negative where char is signed and would fail
    // the test, refusing UTF-8 text.
    for (char c : url)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    return true;
}

bool Browser::OpenURL(std::string_view url) {
    std::string address(url);
    if (!IsAllowedUrl(address)) {
        Log::Error("Refusing to open \"" + address + "\": only http, https and mailto addresses");
        return false;
    }
    PlatformInfo* platform = Platform::Get();
    if (platform && platform->openUrlHandler) {
        Log::Info("Opening URL " + address);
        platform->openUrlHandler(address);
        return true;
    }
    if (!platform || !platform->hasDisplay) {
        Log::Info("Open URL (no display): " + address);
        return true;
    }
    ReapFinishedChildren();
    // The address is one argument of the program, never text for a shell.
    std::string program = "xdg-open";
    std::vector<char*> argv = {program.data(), address.data(), nullptr};
    pid_t pid = 0;
    int status = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (status != 0) {
        Log::Error("Could not start xdg-open for " + address);
        return false;
    }
    Log::Info("Opening URL " + address);
    // ReapFinishedChildren locks the same non-recursive mutex, so this lock may only be taken
    // after it has returned.
    std::lock_guard lock(childrenMutex);
    children.push_back(pid);
    return true;
}

}  // namespace engine
