// The inventory window on the game's own catalogue: a tab per category, a button per item that
// the hands can spawn (locked while not bought), and the lock over the window after a spawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/DataModel.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "network/MultiplayerController.h"
#include "sandbox/InventaryItemButton.h"
#include "sandbox/InventaryWidget.h"
#include "vehicles/InventoryCarObject.h"

namespace {

// A minimal button that stands in for both the tabs and the items. The component finds its icon,
// title and lock by the names of the children, so these must match. The lock starts hidden and
// shows only when the widget locks the button.
constexpr const char* kButtonJson = R"({"components": [
    {"type": "Button"},
    {"type": "InventaryItemButton", "icon": "Icon", "title": "Title", "lockImg": "Lock"}],
  "children": [
    {"name": "Icon", "components": [{"type": "Image"}]},
    {"name": "Title", "components": [{"type": "Text"}]},
    {"name": "Lock", "active": false, "components": [{"type": "Image"}]}]})";

// Builds the window by hand around the real catalogue. Order matters in SetUp: the game mode and
// the catalogue have to be ready before the widget takes its first step.
class InventoryWindow : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        world = std::make_unique<engine::World>(engine::WorldOptions{});
        scope = std::make_unique<engine::World::Scope>(*world);
        *game::MultiplayerController::gameType = mode;
        // A failed ASSERT in SetUp keeps the test body from running, so no test goes on without a
        // catalogue.
        ASSERT_NE(world->InstantiateTemplate("DataModel"), nullptr);
        world->Templates().AddFromJson("TestInvButton", kButtonJson);
        Run(0.3);  // the catalogue numbers its inventory shortly after it comes up
        engine::Entity* root = world->CreateEntity("Inventory");
        tabs = world->CreateEntity("Tabs");
        grid = world->CreateEntity("Grid");
        windowPanel = world->CreateEntity("Window");
        lock = world->CreateEntity("Lock");
        // Hidden at the start, so a visible lock later can only come from the widget.
        lock->SetActive(false);
        widget = root->AddComponent<game::InventaryWidget>();
        // Containers, templates and panels are handed over before the world steps again. After
        // that one step the tests expect the tabs and the first category's buttons to be there.
        widget->categoriesTabsContainer = &tabs->GetTransform();
        widget->itemsContainer = &grid->GetTransform();
        widget->categoryButtonPrefab = engine::TemplateRef("TestInvButton");
        widget->inventaryItenButtonPrefab = engine::TemplateRef("TestInvButton");
        widget->window = windowPanel;
        widget->loadingLockPanel = lock;
        Run(1.0 / 60);
    }
    void TearDown() override {
        scope.reset();
        world.reset();
        engine::Log::SetEcho(true);
    }
    void Run(double seconds) {
        // Adding 0.5 rounds to the nearest step, so a product that lands just under a whole
        // number, as 1.0 / 60 times 60 might, still counts as a full step.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) world->Step(1.0 / 60);
    }
    // The templates of the item buttons shown, by the buttons' object names.
    std::vector<std::string> Templates() {
        std::vector<std::string> out;
        // Entries whose button is gone read as null and are skipped. Cutting off the five
        // characters of "Item_" turns Item_Pet_Dog into Pet_Dog.
        for (auto& b : widget->items)
            if (b) out.push_back(b->GetEntity().name.substr(std::string("Item_").size()));
        return out;
    }
    // Searches by template name, which stays exact where the shown title has been reworded. Null
    // means the item is not offered.
    game::InventaryItemButton* ButtonFor(const std::string& templateName) {
        for (auto& b : widget->items)
            if (b && b->GetEntity().name == "Item_" + templateName) return b.Get();
        return nullptr;
    }
    // Searches a container's children by title. This is how the tabs are reached, since the
    // widget's items list holds only the buttons in the grid.
    game::InventaryItemButton* ButtonTitled(engine::Entity* container, const std::string& title) {
        for (engine::Transform* child : container->GetTransform().Children()) {
            auto* b = child->GetEntity().GetComponent<game::InventaryItemButton>();
            if (b && b->Title() == title) return b;
        }
        return nullptr;
    }
    // Presses the real button component, so whatever the widget attached to it runs, including the
    // check for a locked item.
    void Click(game::InventaryItemButton* b) {
        b->GetEntity().GetComponent<engine::Button>()->Press();
    }

    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::World::Scope> scope;
    engine::Entity *tabs = nullptr, *grid = nullptr, *windowPanel = nullptr, *lock = nullptr;
    game::InventaryWidget* widget = nullptr;
    // Read in SetUp, so a derived fixture must change it before calling the base version.
    game::GameMode mode = game::GameMode::Sandbox;
};

class InventoryWindowInAMatch : public InventoryWindow {
protected:
    void SetUp() override {
        mode = game::GameMode::TeamFight;
        InventoryWindow::SetUp();
    }
};

// In a team fight the widget switches off its own object, so the window cannot be opened there.
TEST_F(InventoryWindowInAMatch, IsNotShownOutsideTheSandbox) {
    EXPECT_FALSE(widget->GetEntity().ActiveSelf());
}

TEST_F(InventoryWindow, HasATabPerCategoryAndOpensClosedOnTheFirst) {
    const auto& categories = game::DataModel::instance->InventoryCategories;
    EXPECT_EQ(tabs->GetTransform().ChildCount(), static_cast<int>(categories.size()));
    EXPECT_NE(ButtonTitled(tabs, "Pets"), nullptr);
    EXPECT_FALSE(windowPanel->ActiveSelf());
    std::vector<std::string> props = Templates();
    ASSERT_FALSE(props.empty());
    // Equal counts mean that no item of the first category was left out.
    EXPECT_EQ(props.size(), categories.front().items.size());
    EXPECT_EQ(props.front(), categories.front().items.front().Name());
    widget->Show();
    EXPECT_TRUE(windowPanel->ActiveSelf());
    // Show works as a switch: the second call closes the window again.
    widget->Show();
    EXPECT_FALSE(windowPanel->ActiveSelf());
}

TEST_F(InventoryWindow, ATabShowsItsCategoryAndLocksWhatIsNotBought) {
    Click(ButtonTitled(tabs, "Pets"));
    // The children are counted after a step, by which time the buttons of the previous tab must
    // have left the grid.
    Run(1.0 / 60);
    EXPECT_EQ(grid->GetTransform().ChildCount(), 5);
    std::vector<std::string> pets = Templates();
    EXPECT_EQ(pets.size(), 5u);
    game::InventaryItemButton* dog = ButtonFor("Pet_Dog");
    ASSERT_NE(dog, nullptr);
    EXPECT_TRUE(dog->IsLocked()) << "the dog costs coins";
    // A locked item does nothing when clicked.
    Click(dog);
    // A spawn would switch this lock on, so its staying off shows that the click did nothing.
    EXPECT_FALSE(lock->ActiveSelf());
}

TEST_F(InventoryWindow, ASpawnLocksTheWindowForAMoment) {
    game::InventaryItemButton* crate = ButtonFor("Prop_Crate");
    ASSERT_NE(crate, nullptr);
    EXPECT_FALSE(crate->IsLocked());
    widget->Show();
    Click(crate);
    EXPECT_TRUE(lock->ActiveSelf());
    // 48 steps here and 12 more below make one second, so the lock must end between 0.8 and 1
    // second after the click.
    Run(0.8);
    EXPECT_TRUE(lock->ActiveSelf());
    Run(0.2);
    EXPECT_FALSE(lock->ActiveSelf());
    EXPECT_TRUE(windowPanel->ActiveSelf()) << "the window stays open for more";
}

}  // namespace

namespace {

TEST_F(InventoryWindow, EveryButtonOfEveryTabSpawnsAnInventoryObject) {
    // The walk relies on the tabs staying in place while each click replaces the buttons in the
    // grid.
    for (engine::Transform* tab : tabs->GetTransform().Children()) {
        Click(tab->GetEntity().GetComponent<game::InventaryItemButton>());
        Run(1.0 / 60);
        for (auto& b : widget->items)
            EXPECT_NE(widget->ItemOf(*b), nullptr)
                << tab->GetEntity().name << ": " << b->Title() << " cannot be spawned";
    }
}

}  // namespace

namespace {

// The vehicles with a model are offered, the motorbike as a motorbike; those still waiting for
// theirs are not.
TEST_F(InventoryWindow, TheVehiclesTabOffersTheCarsAndTheMotorbikeThatHaveModels) {
    Click(ButtonTitled(tabs, "Vehicles"));
    Run(1.0 / 60);
    std::vector<std::string> shown = Templates();
    for (const char* car : {"Car_Sedan", "Car_Pickup", "Car_Motorbike", "Car_Police",
                            "Car_StockCar", "Car_MonsterTruck"})
        EXPECT_NE(std::find(shown.begin(), shown.end(), car), shown.end()) << car;
    // These are in no list a player sees, so a button for one of them would be a mistake in the
    // catalogue.
    for (const char* waiting : {"Car_Bus", "Car_Tractor", "Car_WoodenCart"})
        EXPECT_EQ(std::find(shown.begin(), shown.end(), waiting), shown.end()) << waiting;
    for (auto& b : widget->items) {
        const game::InventoryObject* item = widget->ItemOf(*b);
        ASSERT_NE(item, nullptr) << b->Title();
        // The motorbike has to pass as a car too, since each button in this tab is held to this
        // check.
        EXPECT_NE(dynamic_cast<const game::InventoryCarObject*>(item), nullptr) << b->Title();
        bool moto = dynamic_cast<const game::InventoryMotoObject*>(item) != nullptr;
        // Works in both directions: the item titled Motorbike must be the special type, and no
        // other vehicle may be.
        EXPECT_EQ(moto, b->Title() == "Motorbike") << b->Title();
    }
}

TEST_F(InventoryWindow, TheAirTabOffersThePlanesAndHelicopters) {
    Click(ButtonTitled(tabs, "Air and riding"));
    Run(1.0 / 60);
    // Only the presence of these four is checked, so more aircraft or animals in the tab do not
    // break the test.
    std::vector<std::string> shown = Templates();
    for (const char* air : {"Air_Biplane", "Air_Helicopter", "Air_JetPlane", "Air_PoliceHelicopter"})
        EXPECT_NE(std::find(shown.begin(), shown.end(), air), shown.end()) << air;
}

}  // namespace

namespace {

TEST_F(InventoryWindow, ButtonsShowReadableNamesAndPictures) {
    game::InventaryItemButton* cone = ButtonFor("Prop_TrafficCone");
    ASSERT_NE(cone, nullptr);
    EXPECT_EQ(cone->Title(), "Traffic Cone");
    for (auto& b : widget->items) {
        const game::InventoryObject* item = widget->ItemOf(*b);
        ASSERT_NE(item, nullptr);
        // Checks the item's own icon rather than the button's image, so a missing picture is
        // traced to the item.
        EXPECT_NE(item->icon(), nullptr) << b->Title() << " has no picture";
    }
}

struct NameCase {
    const char* templateName;
    const char* shown;
};

class ShownNames : public testing::TestWithParam<NameCase> {};

// The part up to the first underscore is dropped, later underscores become blanks, and a blank
// goes before a capital that starts a new word. So Food_Hot_Dog gives Hot Dog, MLRS stays whole,
// and Crate, with no underscore, is kept as it is.
TEST_P(ShownNames, DropTheKindAndPartTheWords) {
    EXPECT_EQ(game::InventaryWidget::ShownName(GetParam().templateName), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Inventory, ShownNames,
    testing::Values(NameCase{"Prop_TrafficCone", "Traffic Cone"}, NameCase{"Pet_Dog", "Dog"},
                    NameCase{"Air_PoliceHelicopter", "Police Helicopter"},
                    NameCase{"Fun_Zombie", "Zombie"}, NameCase{"Crate", "Crate"},
                    NameCase{"Food_Hot_Dog", "Hot Dog"}, NameCase{"Car_MLRS", "MLRS"}),
    [](const testing::TestParamInfo<NameCase>& info) {
        // Test names may not contain blanks, so Traffic Cone becomes TrafficCone. The shortened
        // names must also differ from one another, as Dog and HotDog do.
        std::string name;
        for (const char* c = info.param.shown; *c; ++c)
            if (*c != ' ') name += *c;
        return name;
    });

}  // namespace
