#include "MatchFixture.h"

#include "core/DataModel.h"

namespace match_test {

CatalogueWorld::CatalogueWorld() {
    world.MakeCurrent();
}

void CatalogueWorld::StartWithCatalogue() {
    // The real menu brings more than the catalogue; the arena only needs the catalogue.
    world.Scenes().AddScene("TestMenu",
                            R"({"objects": [{"name": "DataModel",
                                             "components": [{"type": "DataModel"}]}]})");
    ASSERT_TRUE(world.Scenes().LoadSceneNow("TestMenu"));
    world.RunFrames(1);
    ASSERT_TRUE(game::DataModel::instance);
}

void CatalogueWorld::LoadInline(const std::string& name, std::string json) {
    world.Scenes().AddScene(name, std::move(json));
    ASSERT_TRUE(world.Scenes().LoadSceneNow(name));
    world.RunFrames(1);
}

}  // namespace match_test
