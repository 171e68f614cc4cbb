/*
 * Holds one process-wide list of system factories behind a mutex; callers of All get a copy, so
 * they can run factories without holding the lock.
 */
#include "engine/core/WorldSystem.h"

#include <mutex>

namespace engine {

namespace {
struct SystemTable {
    std::mutex mutex;
    std::vector<WorldSystems::Entry> entries;
};
SystemTable& Table() {
    // Built on first use, so static registration objects can call Register whatever order their
    // files initialize in.
    static SystemTable table;
    return table;
}
}  // namespace

void WorldSystems::Register(std::type_index type, int order, Factory factory) {
    std::lock_guard lock(Table().mutex);
    Table().entries.push_back({type, order, std::move(factory)});
}

std::vector<WorldSystems::Entry> WorldSystems::All() {
    std::lock_guard lock(Table().mutex);
    return Table().entries;
}

}  // namespace engine
