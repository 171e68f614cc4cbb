/*
 * Runs purchases from request to credit. Requests and their outcomes become entries in queue_, and
 * OnNetworkDelivery hands these to the listener, so InitiatePurchase never calls the listener
 * itself. A successful purchase is also recorded in the world's key-value store, and that record,
 * not the queue, is what survives a restart. Initialize has to be called first, and its queued
 * entry delivered, before a purchase can be started.
 */
#include "engine/purchasing/PurchaseService.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace engine {

namespace {
RegisterWorldSystem<PurchaseService> purchaseServiceRegistration(215);
}

PurchaseService* PurchaseService::Of(World& world) {
    return world.System<PurchaseService>();
}

void PurchaseService::Initialize(std::vector<ProductDefinition> products,
                                 PurchaseListener listener, const Object* owner) {
    products_ = std::move(products);
    listener_ = std::move(listener);
    // Kept apart from owner_ so that a listener given without an owner counts as alive for good.
    hasOwner_ = owner != nullptr;
    owner_ = owner ? owner->Life() : nullptr;
    queue_.push_back({Delivery::Kind::Initialized, {}, {}});
}

// The pointer goes into products_ and holds only until the next Initialize replaces the list.
const ProductDefinition* PurchaseService::FindProduct(std::string_view id) const {
    for (const auto& product : products_)
        if (product.id == id) return &product;
    return nullptr;
}

bool PurchaseService::ListenerAlive() const {
    return !hasOwner_ || (owner_ && owner_->self);
}

void PurchaseService::InitiatePurchase(std::string_view productId) {
    const ProductDefinition* product = initialized_ ? FindProduct(productId) : nullptr;
    if (!initialized_) return Fail({std::string(productId)}, PurchaseFailureReason::PurchasingUnavailable);
    if (!product) return Fail({std::string(productId)}, PurchaseFailureReason::ProductUnavailable);
    if (purchaseInProgress_) return Fail(*product, PurchaseFailureReason::ExistingPurchasePending);
    // Set before asking, because askPlayer may answer at once and Finish then clears it; set
    // afterwards, it would stay on and block later purchases.
    purchaseInProgress_ = true;
    if (!askPlayer) return Finish(*product, scriptedOutcome);
    // The player answers once; a second answer from the same dialog changes nothing.
    auto answered = std::make_shared<bool>(false);
    // A copy, since the answer may come in a later frame, when products_ may have been replaced.
    ProductDefinition asked = *product;
    askPlayer(asked, [this, asked, answered](PurchaseOutcome outcome) {
        if (*answered) return;
        *answered = true;
        Finish(asked, outcome);
    });
}

void PurchaseService::Finish(const ProductDefinition& product, PurchaseOutcome outcome) {
    purchaseInProgress_ = false;
    if (outcome == PurchaseOutcome::Cancel)
        return Fail(product, PurchaseFailureReason::UserCancelled);
    if (outcome == PurchaseOutcome::Fail) return Fail(product, PurchaseFailureReason::PaymentDeclined);
    KeyValueStore& store = GetWorld().Store();
    // With 7 stored, this purchase becomes transaction "8" under the key "purchase_pending:8",
    // whose value is the product id. Counter and record go out in the same save.
    int number = store.GetInt(kLastTransactionKey) + 1;
    store.SetInt(kLastTransactionKey, number);
    Product bought{product, std::to_string(number)};
    // On disk before anyone hears of it: a purchase that is paid is never lost.
    store.SetString(std::string(kPendingPrefix) + bought.transactionID, product.id);
    store.Save();
    queue_.push_back({Delivery::Kind::Purchased, std::move(bought), {}});
}

void PurchaseService::Fail(const ProductDefinition& product, PurchaseFailureReason reason) {
    // Leaves purchaseInProgress_ alone, so refusing a second purchase does not release the first.
    // The transaction id stays empty.
    queue_.push_back({Delivery::Kind::Failed, Product{product, {}}, reason});
}

void PurchaseService::ConfirmPendingPurchase(const Product& product) {
    // Failed purchases carry no transaction id and have no record to remove.
    if (product.transactionID.empty()) return;
    Forget(product.transactionID);
}

void PurchaseService::Forget(const std::string& transactionID) {
    KeyValueStore& store = GetWorld().Store();
    store.DeleteKey(std::string(kPendingPrefix) + transactionID);
    // The application's credit, made just before, goes to disk in the same save: both or none.
    store.Save();
}

int PurchaseService::PendingPurchases() const {
    return static_cast<int>(GetWorld().Store().KeysWithPrefix(kPendingPrefix).size());
}

void PurchaseService::OnNetworkDelivery() {
    std::vector<Delivery> ready;
    // Listener calls may start purchases that append to queue_; swapping first keeps this loop
    // valid and leaves the new entries for the next call.
    ready.swap(queue_);
    for (const Delivery& delivery : ready) Deliver(delivery);
}

void PurchaseService::Deliver(const Delivery& delivery) {
    if (!ListenerAlive()) return;  // kept in the store; the next listener hears of it
    switch (delivery.kind) {
        case Delivery::Kind::Initialized: {
            // Set ahead of the callback because InitiatePurchase refuses everything until then.
            initialized_ = true;
            if (listener_.onInitialized) listener_.onInitialized();
            KeyValueStore& store = GetWorld().Store();
            for (const std::string& key : store.KeysWithPrefix(kPendingPrefix)) {
                std::string id = store.GetString(key);
                const ProductDefinition* known = FindProduct(id);
                // A product no longer on offer is still delivered, with its id and the default
                // type. The key "purchase_pending:8" gives back transaction "8".
                Product waiting{known ? *known : ProductDefinition{id},
                                key.substr(kPendingPrefix.size())};
                Log::Info("Purchase " + waiting.transactionID + " of " + id +
                          " is delivered again: it was never credited");
                // Passes through ListenerAlive again, so an owner destroyed during one call gets
                // no further ones.
                Deliver({Delivery::Kind::Purchased, std::move(waiting), {}});
            }
            break;
        }
        case Delivery::Kind::Purchased: {
            // Without a handler the answer is Pending, which keeps the record in the store.
            PurchaseProcessingResult result = listener_.processPurchase
                                                  ? listener_.processPurchase(delivery.product)
                                                  : PurchaseProcessingResult::Pending;
            if (result == PurchaseProcessingResult::Complete)
                Forget(delivery.product.transactionID);
            break;
        }
        // Failures are not stored, so one dropped for a dead listener is not repeated.
        case Delivery::Kind::Failed:
            if (listener_.onPurchaseFailed)
                listener_.onPurchaseFailed(delivery.product, delivery.reason);
            break;
    }
}

}  // namespace engine
