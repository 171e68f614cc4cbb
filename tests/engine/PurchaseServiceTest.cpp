// The purchase service: products, the initialisation callback, purchases completed or failed
// between frames, and purchases kept on disk until the application confirms their credit.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "engine/core/World.h"
#include "engine/purchasing/PurchaseService.h"

using namespace engine;

namespace {

// Drives the purchase service through a world whose frames are stepped by hand, because the tests
// expect results to reach the listener when a frame runs and not inside the call. The fixture's
// Initialize installs a listener that writes what it hears into one shared record, and the tests
// alternate service calls with world.Step and then read that record. One step has to follow
// initialisation before a purchase can begin. The last test leaves the fixture aside and runs two
// worlds in turn over one store path.
struct Heard {
    int initialized = 0;
    std::vector<Product> purchased;
    std::vector<PurchaseFailureReason> failed;
};

class PurchaseServiceTest : public ::testing::Test {
protected:
    void SetUp() override { world.MakeCurrent(); }
    PurchaseService& Service() { return *PurchaseService::Of(world); }
    // The listener gives the same answer for every product delivered: Complete settles a purchase
    // on delivery, Pending leaves it held. Calling this again within a test keeps what was heard
    // before, so counts run on across initialisations.
    void Initialize(PurchaseProcessingResult answer = PurchaseProcessingResult::Complete) {
        PurchaseListener listener;
        listener.onInitialized = [this] { ++heard.initialized; };
        // The answer is captured by value because the listener is called after this method has
        // returned.
        listener.processPurchase = [this, answer](const Product& p) {
            heard.purchased.push_back(p);
            return answer;
        };
        listener.onPurchaseFailed = [this](const Product&, PurchaseFailureReason r) {
            heard.failed.push_back(r);
        };
        Service().Initialize({{"gold", ProductType::Consumable}, {"gems"}}, listener);
    }
    World world;
    Heard heard;
};

TEST_F(PurchaseServiceTest, TheInitialisationIsHeardAtTheNextFrame) {
    Initialize();
    EXPECT_EQ(heard.initialized, 0);
    EXPECT_FALSE(Service().IsInitialized());
    world.Step(1.0 / 60);
    EXPECT_EQ(heard.initialized, 1);
    EXPECT_TRUE(Service().IsInitialized());
    // Further frames must not repeat the callback.
    world.RunFrames(3);
    EXPECT_EQ(heard.initialized, 1);
}

TEST_F(PurchaseServiceTest, PurchasesThatCannotBeginFail) {
    Initialize();
    Service().InitiatePurchase("gold");  // not ready yet
    world.Step(1.0 / 60);
    Service().InitiatePurchase("silver");
    world.Step(1.0 / 60);
    // The order matters: "gold" was requested before the service was ready, "silver" after it but
    // outside the product list.
    EXPECT_EQ(heard.failed, (std::vector<PurchaseFailureReason>{
                                PurchaseFailureReason::PurchasingUnavailable,
                                PurchaseFailureReason::ProductUnavailable}));
    EXPECT_TRUE(heard.purchased.empty());
    EXPECT_EQ(Service().PendingPurchases(), 0);
}

TEST_F(PurchaseServiceTest, TheScriptedOutcomeDecidesEachPurchase) {
    Initialize();
    world.Step(1.0 / 60);
    Service().InitiatePurchase("gold");
    // No frame runs between the three requests, so the test passes only if each purchase takes the
    // outcome in force at its own call. The first one runs under the default, which has to be
    // success.
    Service().scriptedOutcome = PurchaseOutcome::Cancel;
    Service().InitiatePurchase("gold");
    Service().scriptedOutcome = PurchaseOutcome::Fail;
    Service().InitiatePurchase("gems");
    EXPECT_TRUE(heard.purchased.empty() && heard.failed.empty()) << "nothing inside the call";
    world.Step(1.0 / 60);
    ASSERT_EQ(heard.purchased.size(), 1u);
    EXPECT_EQ(heard.purchased[0].definition.id, "gold");
    EXPECT_FALSE(heard.purchased[0].transactionID.empty());
    EXPECT_EQ(heard.failed, (std::vector<PurchaseFailureReason>{
                                PurchaseFailureReason::UserCancelled,
                                PurchaseFailureReason::PaymentDeclined}));
    EXPECT_EQ(Service().PendingPurchases(), 0);
}

TEST_F(PurchaseServiceTest, ThePlayerIsAskedAndOnlyTheFirstAnswerCounts) {
    Initialize();
    world.Step(1.0 / 60);
    std::function<void(PurchaseOutcome)> answer;
    std::string asked;
    Service().askPlayer = [&](const ProductDefinition& p, std::function<void(PurchaseOutcome)> a) {
        asked = p.id;
        // Keeping the callback holds the purchase open across a frame, until the test answers.
        answer = std::move(a);
    };
    Service().InitiatePurchase("gems");
    EXPECT_EQ(asked, "gems");
    // A second purchase while the first is being answered is refused.
    Service().InitiatePurchase("gold");
    world.Step(1.0 / 60);
    EXPECT_EQ(heard.failed,
              (std::vector<PurchaseFailureReason>{PurchaseFailureReason::ExistingPurchasePending}));
    answer(PurchaseOutcome::Succeed);
    // Both answers arrive before the next frame, and still only one purchase may be delivered.
    answer(PurchaseOutcome::Succeed);
    world.Step(1.0 / 60);
    ASSERT_EQ(heard.purchased.size(), 1u);
    EXPECT_EQ(heard.purchased[0].definition.id, "gems");
}

TEST_F(PurchaseServiceTest, APendingPurchaseStaysUntilItIsConfirmed) {
    Initialize(PurchaseProcessingResult::Pending);
    world.Step(1.0 / 60);
    Service().InitiatePurchase("gold");
    world.Step(1.0 / 60);
    ASSERT_EQ(heard.purchased.size(), 1u);
    EXPECT_EQ(Service().PendingPurchases(), 1);
    // Delivered again after every initialisation until it is confirmed.
    Initialize(PurchaseProcessingResult::Pending);
    world.Step(1.0 / 60);
    ASSERT_EQ(heard.purchased.size(), 2u);
    // The same transaction shows that the stored purchase came back, not a new one.
    EXPECT_EQ(heard.purchased[1].transactionID, heard.purchased[0].transactionID);
    Service().ConfirmPendingPurchase(heard.purchased[1]);
    EXPECT_EQ(Service().PendingPurchases(), 0);
    // A purchase still held would be delivered here and raise the count to three.
    Initialize();
    world.Step(1.0 / 60);
    EXPECT_EQ(heard.purchased.size(), 2u);
}

TEST_F(PurchaseServiceTest, ADestroyedListenerHearsNothingAndThePurchaseWaits) {
    Entity* owner = world.CreateEntity("Shop");
    PurchaseListener listener;
    listener.processPurchase = [this](const Product& p) {
        heard.purchased.push_back(p);
        return PurchaseProcessingResult::Complete;
    };
    Service().Initialize({{"gold"}}, listener, owner);
    world.Step(1.0 / 60);
    Service().InitiatePurchase("gold");
    // The owner goes after the request but before the frame that would deliver it. The purchase
    // then stays pending although the listener would have answered Complete.
    world.DestroyImmediate(owner);
    world.Step(1.0 / 60);
    EXPECT_TRUE(heard.purchased.empty());
    EXPECT_EQ(Service().PendingPurchases(), 1);
}

TEST(PurchaseServiceOnDisk, TransactionsStayDistinctAcrossRestarts) {
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's directory.
    fs::path dir = fs::temp_directory_path() / ("tr-purchases-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    WorldOptions options;
    options.storePath = (dir / "prefs.sqlite").string();
    std::vector<std::string> ids;
    for (int run = 0; run < 2; ++run) {
        // Each pass destroys its world at the end, so the second one opens the store the first
        // left on disk.
        World world(options);
        world.MakeCurrent();
        PurchaseListener listener;
        listener.processPurchase = [&ids](const Product& p) {
            ids.push_back(p.transactionID);
            return PurchaseProcessingResult::Complete;
        };
        PurchaseService& service = *PurchaseService::Of(world);
        service.Initialize({{"gold"}}, listener);
        world.Step(1.0 / 60);
        service.InitiatePurchase("gold");
        world.Step(1.0 / 60);
    }
    // Removed before the assertions, so a failing one leaves no directory behind.
    fs::remove_all(dir);
    // A first purchase delivered again in the second run would make three.
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_NE(ids[0], ids[1]);
}

}  // namespace
