#pragma once
// The in-app purchase service of a world: the application names its products, hears once that
// the service is ready, starts purchases by product identifier and hears of each one completed
// or failed, always between frames on the main thread.
//
// No money changes hands here. A purchase ends as the player answers the confirmation that
// `askPlayer` shows (in a window), or else as `scriptedOutcome` says (tests, headless runs).
// A successful purchase is written to the world's key-value store, and saved, before the
// application hears of it, and stays there until the application confirms that it has credited
// it; one never confirmed (the application was closed in between) is delivered again after the
// next initialisation. So a purchase is delivered until it is credited, and credited once.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Enums.h"
#include "engine/core/WorldSystem.h"

namespace engine {

class Object;
struct LifeToken;
class World;

TR_ENUM(ProductType, int, Consumable = 0, NonConsumable, Subscription)
TR_ENUM(PurchaseOutcome, int, Succeed = 0, Fail, Cancel)
TR_ENUM(PurchaseFailureReason, int, PurchasingUnavailable = 0, ExistingPurchasePending,
        ProductUnavailable, UserCancelled, PaymentDeclined)
// What the application answers for a delivered purchase: credited at once, or later through
// ConfirmPendingPurchase.
TR_ENUM(PurchaseProcessingResult, int, Complete = 0, Pending)

struct ProductDefinition {
    std::string id;
    ProductType type = ProductType::Consumable;
};

struct Product {
    ProductDefinition definition;
    std::string transactionID;  // empty for a purchase that failed before it began
};

struct PurchaseListener {
    std::function<void()> onInitialized;
    std::function<PurchaseProcessingResult(const Product&)> processPurchase;
    std::function<void(const Product&, PurchaseFailureReason)> onPurchaseFailed;
};

class PurchaseService : public WorldSystem {
public:
    static PurchaseService* Of(World& world);

    // The outcome of every purchase while nobody is asked.
    PurchaseOutcome scriptedOutcome = PurchaseOutcome::Succeed;
    // A window is there to ask the player in: the application shows its confirmation and sets
    // askPlayer. Without one (tests, headless runs) scriptedOutcome decides.
    bool playerCanBeAsked = false;
    // Set by the application's confirmation: shows the product to the player and calls `answer` once with their
    // choice (at once or in a later frame).
    using Ask = std::function<void(const ProductDefinition& product,
                                   std::function<void(PurchaseOutcome)> answer)>;
    Ask askPlayer;

    // Readies the products; the listener hears onInitialized at the next frame, then every
    // purchase still waiting for its credit. The listener's calls stop when `owner` is destroyed.
    void Initialize(std::vector<ProductDefinition> products, PurchaseListener listener,
                    const Object* owner = nullptr);
    bool IsInitialized() const { return initialized_; }
    const ProductDefinition* FindProduct(std::string_view id) const;

    void InitiatePurchase(std::string_view productId);
    // The application has credited a purchase it answered Pending for.
    void ConfirmPendingPurchase(const Product& product);
    // Purchases kept until their credit.
    int PendingPurchases() const;

    void OnNetworkDelivery() override;

    // Store keys of the purchases waiting for their credit: this prefix and the transaction.
    static constexpr std::string_view kPendingPrefix = "purchase_pending:";
    static constexpr std::string_view kLastTransactionKey = "purchase_last_transaction";

private:
    struct Delivery {
        enum class Kind { Initialized, Purchased, Failed } kind;
        Product product;
        PurchaseFailureReason reason = PurchaseFailureReason::PurchasingUnavailable;
    };
    void Finish(const ProductDefinition& product, PurchaseOutcome outcome);
    void Fail(const ProductDefinition& product, PurchaseFailureReason reason);
    void Deliver(const Delivery& delivery);
    void Forget(const std::string& transactionID);
    bool ListenerAlive() const;

    std::vector<ProductDefinition> products_;
    PurchaseListener listener_;
    std::shared_ptr<LifeToken> owner_;
    bool hasOwner_ = false;
    bool initialized_ = false;
    bool purchaseInProgress_ = false;
    std::vector<Delivery> queue_;
};

}  // namespace engine
