#pragma once
// A world in which the catalogue is up, as it is after the menu scene has run, so that map
// scenes load as they do in the game.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/World.h"

namespace match_test {

class CatalogueWorld : public ::testing::Test {
protected:
    CatalogueWorld();
    // Loads the stand-in menu with the catalogue and lets it come up.
    void StartWithCatalogue();
    // Loads a scene given as text under `name` and runs one frame.
    void LoadInline(const std::string& name, std::string json);

    engine::World world;
};

}  // namespace match_test
