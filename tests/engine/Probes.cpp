/*
 * Holds the one journal, searches it for exact entries, and registers the probe types so that
 * scene data can name them.
 */
#include "Probes.h"

#include <algorithm>

namespace probes {

std::vector<std::string>& Journal() {
    // Built on first use, so the order of static initialisation does not matter.
    static std::vector<std::string> journal;
    return journal;
}

int CountOf(const std::string& entry) {
    return static_cast<int>(std::count(Journal().begin(), Journal().end(), entry));
}

int IndexOf(const std::string& entry) {
    auto it = std::find(Journal().begin(), Journal().end(), entry);
    return it == Journal().end() ? -1 : static_cast<int>(it - Journal().begin());
}

TR_REGISTER_COMPONENT(Probe)
TR_REGISTER_COMPONENT(EarlyProbe)
TR_REGISTER_COMPONENT(Counter)

}  // namespace probes
