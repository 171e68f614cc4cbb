/*
 * Chooses the content directory and gives asset loaders simple checks and whole-file reads.
 */
#include "engine/render/AssetCache.h"

#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "engine/core/World.h"

namespace engine {

std::string CurrentContentDir() {
    if (World* w = World::Current()) return w->ContentDir();
    // An empty variable counts as unset and leaves the directory fixed at build time.
    if (const char* dir = std::getenv("TR_CONTENT_DIR"); dir && *dir) return dir;
    return TR_SOURCE_CONTENT_DIR;
}

bool IsRegularFile(const std::string& path) {
    struct stat st {};
    // stat follows symbolic links, so a link to a regular file passes.
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool ReadWholeFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

}  // namespace engine
