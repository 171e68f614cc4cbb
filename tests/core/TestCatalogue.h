#pragma once
// A small catalogue built in memory, so each lookup rule can be checked against known lists.
#include <string>

#include "engine/core/World.h"

namespace testcatalogue {

// Adds the templates and the scene "Catalogue" (one DataModel) to `world`; `dataModelFields`
// is spliced into the DataModel component to override or add fields.
void Install(engine::World& world, const std::string& dataModelFields = "");

// Loads the scene and runs until the inventory has loaded (0.1 s after creation).
void LoadAndSettle(engine::World& world);

}  // namespace testcatalogue
