/*
 * Lets a character spawn, grab, move, throw and remove sandbox objects across the network.
 * Spawning goes from CreateItem to the master client and returns through CreatedEvent to
 * OnSomeItemCreated, which recognises the object by its prefab name. Grabbing is sent as
 * ItemSelectedRPC and ends in Selection; letting go is sent as DecelectItemRPC and ends in
 * Release. While the local player holds an item it is a child of the pivot, so moving the pivot
 * carries it. currentItemObject links these paths, and the on-screen controls follow through
 * ShowHoldingControls.
 */
#include "sandbox/PlayerInventaryManager.h"

#include <algorithm>
#include <vector>

#include "ai/InvZombie.h"
#include "ai/ZombieManager.h"
#include "character/CharacterMotor.h"
#include "character/ICharacterWindow.h"
#include "core/CatalogueEnums.h"
#include "core/InventoryObject.h"
#include "core/LocalizatioManager.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/RandomSource.h"
#include "engine/net/NetworkService.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "match/ArenaScript.h"
#include "match/GameController.h"
#include "network/GameMessageLogger.h"
#include "sandbox/InventoryConnectionLine.h"
#include "sandbox/InventoryInputController.h"
#include "vehicles/Vehicle.h"

namespace game {

TR_REGISTER_COMPONENT(PlayerInventaryManager)

namespace {

// Selection gives the grab marker this name and OnNewPlayerJoined looks it up by the same name
// under the held item, so both must use this constant.
constexpr const char* kSelectionPointName = "SelectionPoint";
constexpr float kFirstPersonAimLength = 2.5f;
constexpr float kThirdPersonAimLength = 5.0f;
constexpr float kAimRaiseBelow = 0.51f;
constexpr float kDeepItem = 3.0f;
constexpr float kReleasedPhysicsLift = 1.2f;

bool IsVehicleCategory(InventoryCategoryType category) {
    return category == InventoryCategoryType::Vehicles ||
           category == InventoryCategoryType::OtherVehicles;
}

// An empty list gives null, which MakeRoomFor treats as having nothing it may remove.
template <class T>
T* Pick(engine::World& world, const std::vector<T*>& from) {
    if (from.empty()) return nullptr;
    return from[static_cast<size_t>(world.Random().Range(0, static_cast<int>(from.size())))];
}

engine::NetworkView* ViewOf(const engine::Component& c) {
    return c.GetEntity().GetComponent<engine::NetworkView>();
}

void ShowMessage(const std::string& text) {
    if (GameMessageLogger* line = GameMessageLogger::instance.Get()) line->LogMessage(text);
}

}  // namespace

void PlayerInventaryManager::Reflect(engine::TypeBuilder<PlayerInventaryManager>& t) {
    t.Field("bodyContainer", &PlayerInventaryManager::bodyContainer)
        .Field("itemPivotContainer", &PlayerInventaryManager::itemPivotContainer)
        .Field("layerMaskForTarget", &PlayerInventaryManager::layerMaskForTarget)
        .Field("connectionLine", &PlayerInventaryManager::connectionLine)
        .Method("CreateSceneObj", &PlayerInventaryManager::CreateSceneObj)
        .Method("RemoveObject", &PlayerInventaryManager::RemoveObject)
        .Method("ItemSelectedRPC", &PlayerInventaryManager::ItemSelectedRPC)
        .Method("DecelectItemRPC", &PlayerInventaryManager::DecelectItemRPC)
        .Method("UpdStateOnNew", &PlayerInventaryManager::UpdStateOnNew);
}

PlayerInventaryManager* PlayerInventaryManager::Local() {
    CharacterMotor* local = CharacterMotor::Local();
    return local ? local->GetEntity().GetComponent<PlayerInventaryManager>() : nullptr;
}

engine::NetworkView* PlayerInventaryManager::View() const {
    return ViewOf(*this);
}

CharacterMotor* PlayerInventaryManager::Character() const {
    return GetEntity().GetComponent<CharacterMotor>();
}

// False also when the entity has no CharacterMotor, so such a copy never drives the controls or
// the pivot.
bool PlayerInventaryManager::IsLocal() const {
    CharacterMotor* character = Character();
    return character ? character->IsMine() : false;
}

int PlayerInventaryManager::ViewId() const {
    engine::NetworkView* view = View();
    return view ? view->ViewId() : 0;
}

void PlayerInventaryManager::Start() {
    // Every copy of the character subscribes, local or remote; only the part after the IsLocal
    // check below is for the player's own one.
    InventoryObject::CreatedEvent->Add(this,
                                       [this](InventoryObject* item) { OnSomeItemCreated(item); });
    GameController::NewPlayerJoined->Add(this,
                                         [this](IMatchCharacter* c) { OnNewPlayerJoined(c); });
    if (CharacterMotor* character = Character()) {
        character->PlayerCrashed.Add(this, [this](CharacterMotor*) {
            // Only the owning client sends the release, so a crash seen on several clients does
            // not send it several times.
            if (IsLocal() && currentItemObject.Get()) DeselectCurrentItem();
        });
    }
    if (!IsLocal()) return;
    if (InventoryInputController* controls = InventoryInputController::instance) {
        inventoryInputController = controls;
        controls->inventoryManager = this;
    }
    if (engine::Transform* pivot = Pivot()) {
        engine::Transform* body = bodyContainer.Get() ? bodyContainer.Get() : &GetTransform();
        pivot->SetPosition(body->Position() + body->Forward() * kHoldingDistance);
    }
    ShowHoldingControls(false);
}

void PlayerInventaryManager::OnDestroy() {
    // Both events are static and outlive this component; a listener left behind would call into a
    // destroyed object.
    InventoryObject::CreatedEvent->RemoveAll(this);
    GameController::NewPlayerJoined->RemoveAll(this);
}

// The holding point looks where the body looks, level.
void PlayerInventaryManager::LateUpdate() {
    if (!IsLocal()) return;
    engine::Transform* pivot = Pivot();
    if (!pivot) return;
    engine::Transform* body = bodyContainer.Get() ? bodyContainer.Get() : &GetTransform();
    // Only the heading survives: a body pitched 30 degrees with a heading of 90 gives (0, 90, 0).
    // A held item is a child of the pivot, so it turns with the body but does not tip with it.
    engine::Vec3 euler = engine::Quat::LookRotation(body->Forward()).EulerAngles();
    pivot->SetEulerAngles({0, euler.y, 0});
}

// --- spawning ---

bool PlayerInventaryManager::MakeRoomFor(const InventoryObject& item) {
    // True means the item may be spawned, if need be after asking for one older object to be
    // removed. Zombies at their limit are refused outright, while vehicles and other objects make
    // room by giving up a random one that is not in use.
    engine::World& world = GetWorld();
    // However they came (the inventory, a survival match, the map), the zombies of the world
    // share one limit.
    if (item.GetEntity().GetComponent<InvZombie>() && !ZombieManager::CanSpawnZombie(world)) {
        engine::Log::Info("too many zombies");
        ShowMessage("too many zombies");
        return false;
    }
    ArenaScript* arena = ArenaScript::instance;
    // With no arena the limits are 10 and 100. Nine vehicles let a tenth in at once; with ten
    // present, a free one has to go first.
    int maxVehicles = arena ? arena->maxVehiclesCount : 10;
    int maxObjects = arena ? arena->maxInvObjectsCount : 100;
    if (IsVehicleCategory(item.category)) {
        std::vector<Vehicle*> vehicles = world.FindObjectsOfType<Vehicle>();
        if (static_cast<int>(vehicles.size()) < maxVehicles) return true;
        std::vector<Vehicle*> free;
        for (Vehicle* v : vehicles) {
            auto* held = v->GetEntity().GetComponent<InventoryObject>();
            // A vehicle that somebody sits in or holds is never given up. One without an
            // InventoryObject cannot be held, so only the seats count for it.
            if (v->AreFreeForSitting() && !(held && held->isSelected())) free.push_back(v);
        }
        Vehicle* chosen = Pick(world, free);
        if (!chosen) {
            engine::Log::Info("Too many vehicles in the scene!");
            ShowMessage(LocalizatioManager::GetStringByKey("too_many_vehicles"));
            return false;
        }
        if (engine::NetworkView* view = View())
            view->Call("RemoveObject", netservice::CallTarget::All(), {ViewOf(*chosen)->ViewId()});
        return true;
    }
    // Vehicles that carry an InventoryObject count towards this limit too, but they are not
    // offered for removal here.
    std::vector<InventoryObject*> objects = world.FindObjectsOfType<InventoryObject>();
    if (static_cast<int>(objects.size()) < maxObjects) return true;
    std::vector<InventoryObject*> removable;
    for (InventoryObject* o : objects)
        if (!o->isSelected() && !o->GetEntity().GetComponent<Vehicle>() && ViewOf(*o))
            removable.push_back(o);
    InventoryObject* chosen = Pick(world, removable);
    if (!chosen) return false;
    if (engine::NetworkView* view = View())
        view->Call("RemoveObject", netservice::CallTarget::All(), {ViewOf(*chosen)->ViewId()});
    return true;
}

void PlayerInventaryManager::CreateItem(const InventoryObject& item) {
    // One item at a time: a request made while something is held is dropped.
    if (InventoryObject* held = currentItemObject.Get(); held && held->isSelected()) return;
    if (!MakeRoomFor(item)) return;
    // Moves the pivot to the aimed point first, since the position, rotation and forward read
    // below come from it.
    UpdatePivotContainerPos();
    engine::Transform* pivot = Pivot();
    engine::Vec3 from = pivot ? pivot->Position() : GetTransform().Position();
    engine::Quat rotation = pivot ? pivot->Rotation() : GetTransform().Rotation();
    engine::Vec3 forward = pivot ? pivot->Forward() : GetTransform().Forward();
    engine::Vec3 position = from;
    engine::RaycastHit hit;
    // Drops the spawn point straight down onto whatever lies beneath the pivot. If nothing is hit
    // within kSpawnRayLength, the pivot's own height is kept.
    if (engine::Physics::Raycast(from, engine::Vec3(0, -1, 0), &hit, kSpawnRayLength,
                                 engine::Layers::DefaultRaycastMask(),
                                 engine::QueryTriggerInteraction::Ignore))
        position = hit.point;
    float depth = item.Size().z;
    // Items deeper than 3 units are shifted ahead by half their depth: one 5 units deep moves 2.5
    // units along forward, one of exactly 3 stays.
    if (depth > kDeepItem) position = position + forward * (depth * 0.5f);
    // Never below the character's own height: with the character at y 4 and ground found at y 1,
    // the item is spawned at y 4.
    position.y = std::max(position.y, GetTransform().Position().y);
    // Has to be set before the call goes out, because OnSomeItemCreated knows the new object only
    // by this name, and on the master client the creation may follow at once.
    myCurrentCreatingObjPrfName = item.prefabName();
    if (engine::NetworkView* view = View())
        view->Call("CreateSceneObj", netservice::CallTarget::MasterClient(),
                   {myCurrentCreatingObjPrfName, position, rotation});
}

void PlayerInventaryManager::CreateSceneObj(std::string prefabName, engine::Vec3 position,
                                            engine::Quat rotation) {
    engine::NetworkService* net = engine::NetworkService::Get();
    // Only the master client creates the room object, so one request gives one object.
    if (!net || !net->IsMasterClient()) return;
    net->InstantiateRoomObject(prefabName, position, rotation, 0);
}

void PlayerInventaryManager::RemoveObject(std::int32_t viewId) {
    engine::NetworkService* net = engine::NetworkService::Get();
    engine::NetworkView* view = net ? net->Find(viewId) : nullptr;
    // The call reaches all clients, but only the one that owns the view destroys it. A view found
    // here also means net is not null.
    if (view && view->IsMine()) net->Destroy(view);
}

void PlayerInventaryManager::OnSomeItemCreated(InventoryObject* item) {
    // CreatedEvent reports everybody's objects; only the prefab this copy is waiting for is taken.
    if (!item || item->prefabName() != myCurrentCreatingObjPrfName) return;
    currentItemObject = item;
    // Stops waiting after the first match, so later objects of the same prefab are not taken as
    // well.
    myCurrentCreatingObjPrfName = kNoneCreating;
    engine::NetworkView* itemView = ViewOf(*item);
    // The master client created the object, so a player on another client has to ask for
    // ownership.
    if (itemView && !itemView->IsMine()) itemView->RequestOwnership();
    engine::Transform* pivot = Pivot();
    engine::Vec3 forward = pivot ? pivot->Forward() : GetTransform().Forward();
    float depth = item->Size().z;
    engine::Transform& t = item->GetTransform();
    if (depth > kDeepItem) t.SetPosition(t.Position() + forward * (depth * 0.5f));
    if (item->shouldDeselectAfterCreation) {
        if (item->isPhysicsObject)
            t.SetPosition(t.Position() + engine::Vec3(0, kReleasedPhysicsLift, 0));
        // Called directly rather than sent, since no other client has been told of a selection.
        // currentItemObject is already set, so Release finds the item and clears it again.
        DecelectItemRPC(ViewId());
        return;
    }
    item->SetSelected(true);
    if (pivot) t.SetParent(pivot);
    ShowHoldingControls(true);
    if (ICharacterWindow* window = ICharacterWindow::current->Get()) window->HideGetInCarBtn();
    // Tells the other clients about the hold. The call comes back here as well, so Selection runs
    // on an item that is already a child of the pivot.
    if (engine::NetworkView* view = View())
        view->Call("ItemSelectedRPC", netservice::CallTarget::All(),
                   {itemView ? itemView->ViewId() : 0, ViewId(), t.Position()});
}

// --- aiming and grabbing ---

void PlayerInventaryManager::UpdatePivotContainerPos() {
    engine::Transform* pivot = Pivot();
    engine::Camera* camera = engine::Camera::Main();
    if (!pivot || !camera) return;
    engine::Vec3 aim{engine::Screen::Width() * 0.5f, engine::Screen::Height() * 0.5f, 0.0f};
    if (ICharacterWindow* window = ICharacterWindow::current->Get()) {
        engine::Vec2 p = window->AimScreenPosition();
        // The window and the camera count y from opposite edges: on a screen 1080 high, an aim
        // point at y 300 becomes 780.
        aim = {p.x, engine::Screen::Height() - p.y, 0};
    }
    engine::Ray ray = camera->ScreenPointToRay(aim);
    GameController* match = GameController::instance;
    float length = match && match->cameraMode == CameraMode::TPS ? kThirdPersonAimLength
                                                                 : kFirstPersonAimLength;
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(ray.origin, ray.direction, &hit, length, layerMaskForTarget)) {
        engine::Vec3 point = hit.point;
        float height = GetTransform().Position().y;
        // A hit more than 0.51 below the character is lifted to its height. With the character at
        // y 10, a hit at 9.4 becomes 10, while one at 9.6 stays as it is.
        if (point.y < height - kAimRaiseBelow) point.y = height;
        pivot->SetPosition(point);
    } else {
        // With nothing in reach the pivot goes to the far end of the ray, so it still follows the
        // aim.
        pivot->SetPosition(ray.origin + ray.direction * length);
    }
}

bool PlayerInventaryManager::SelectItemInFront() {
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) return false;
    engine::Vec3 aim{engine::Screen::Width() * 0.5f, engine::Screen::Height() * 0.5f, 0.0f};
    if (ICharacterWindow* window = ICharacterWindow::current->Get()) {
        engine::Vec2 p = window->AimScreenPosition();
        aim = {p.x, engine::Screen::Height() - p.y, 0};
    }
    engine::Ray ray = camera->ScreenPointToRay(aim);
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(ray.origin, ray.direction, &hit, kGrabRayLength)) return false;
    // The collider that was hit may sit on a child of the object, hence the search through its
    // parents.
    InventoryObject* item =
        hit.entity ? hit.entity->GetComponentInParent<InventoryObject>() : nullptr;
    // An item that is already held, by this player or another, cannot be grabbed until it is
    // released.
    if (!item || item->isSelected() || !item->isSelectable) return false;
    engine::NetworkView* itemView = ViewOf(*item);
    if (!itemView) return false;
    if (engine::NetworkView* view = View())
        view->Call("ItemSelectedRPC", netservice::CallTarget::All(),
                   {itemView->ViewId(), ViewId(), hit.point});
    if (!itemView->IsMine()) itemView->RequestOwnership();
    ShowHoldingControls(true);
    if (ICharacterWindow* window = ICharacterWindow::current->Get()) window->HideGetInCarBtn();
    return false;
}

// --- selection on every client ---

void PlayerInventaryManager::ItemSelectedRPC(std::int32_t itemViewId, std::int32_t selectorViewId,
                                             engine::Vec3 point) {
    Selection(itemViewId, selectorViewId, point);
}

void PlayerInventaryManager::UpdStateOnNew(std::int32_t itemViewId, engine::Vec3 point) {
    Selection(itemViewId, ViewId(), point);
}

// The common end of a fresh grab and of the state sent for late joiners. It has to bear being run
// again for an item already held, as both OnSomeItemCreated and OnNewPlayerJoined can cause that.
void PlayerInventaryManager::Selection(std::int32_t itemViewId, std::int32_t selectorViewId,
                                       const engine::Vec3& point) {
    engine::Transform* pivot = Pivot();
    // One marker is reused from grab to grab. It stays a child of the last item and can be
    // destroyed with it, in which case a new one is made here.
    if (!tempPoint.Get()) tempPoint = GetWorld().CreateEntity(kSelectionPointName);
    engine::Transform& grab = tempPoint->GetTransform();
    // Detached from the previous item before it is placed, as it must end up under the new one.
    grab.SetParent(nullptr);
    grab.SetPosition(point);
    grab.SetRotation(pivot ? pivot->Rotation() : engine::Quat::Identity());
    engine::NetworkService* net = engine::NetworkService::Get();
    engine::NetworkView* itemView = net ? net->Find(itemViewId) : nullptr;
    InventoryObject* item =
        itemView ? itemView->GetEntity().GetComponent<InventoryObject>() : nullptr;
    // An unknown id, such as the 0 sent for an item without a view, ends here with the current
    // hold unchanged.
    if (!item) return;
    currentItemObject = item;
    item->Select(selectorViewId);
    // As a child of the item the marker moves and turns with it, which keeps the end of the line
    // on the grabbed spot.
    grab.SetParent(&item->GetTransform());
    if (InventoryConnectionLine* line = connectionLine.Get()) {
        line->Show(true);
        line->SetEndPos(&grab);
    }
    if (!IsLocal()) return;
    if (pivot) {
        // The object stays where it was grabbed; only the holding point comes to it.
        item->GetTransform().SetParent(nullptr);
        // The item must be loose at this moment: a newly created one is already a child of the
        // pivot and would be dragged along by the move, taking the marker with it.
        pivot->SetPosition(grab.Position());
        item->GetTransform().SetParent(pivot);
    }
    ShowHoldingControls(true);
}

void PlayerInventaryManager::DeselectCurrentItem() {
    // Sent to all clients including this one, so the local release also happens in Release and not
    // here.
    if (engine::NetworkView* view = View())
        view->Call("DecelectItemRPC", netservice::CallTarget::All(), {ViewId()});
}

void PlayerInventaryManager::DecelectItemRPC(std::int32_t selectorViewId) {
    Release(selectorViewId);
}

void PlayerInventaryManager::Release(std::int32_t selectorViewId) {
    // Works without an item too: the line and the controls are still put away, so a repeated
    // release does no harm.
    if (InventoryObject* item = currentItemObject.Get()) {
        item->GetTransform().SetParent(nullptr);
        item->Deselect(selectorViewId);
    }
    if (InventoryConnectionLine* line = connectionLine.Get()) line->Show(false);
    if (IsLocal()) ShowHoldingControls(false);
    currentItemObject = nullptr;
}

void PlayerInventaryManager::RemoveSelectedItem() {
    if (InventoryConnectionLine* line = connectionLine.Get()) line->Show(false);
    InventoryObject* item = currentItemObject.Get();
    // Forgotten before the destroy, so that nothing run by it still finds the item as held.
    currentItemObject = nullptr;
    if (item) {
        item->GetTransform().SetParent(nullptr);
        engine::NetworkService* net = engine::NetworkService::Get();
        engine::NetworkView* itemView = ViewOf(*item);
        if (net && itemView) net->Destroy(itemView);
    }
    ShowHoldingControls(false);
}

// --- moving, turning, throwing ---

void PlayerInventaryManager::UpdateDistance(int sign) {
    engine::Transform* pivot = Pivot();
    if (!pivot) return;
    engine::Transform* body = bodyContainer.Get() ? bodyContainer.Get() : &GetTransform();
    engine::Vec3 along = pivot->Position() - body->Position();
    // With the pivot exactly on the body there is no direction to move along.
    if (along.Magnitude() <= 0) return;
    // Scaled by the frame time, so holding the button for a second moves the pivot equally far at
    // any frame rate. A negative sign turns the step towards the body.
    float step = kDistanceSpeed * engine::Time::DeltaTime() * static_cast<float>(sign);
    pivot->SetPosition(pivot->Position() + along.Normalized() * step);
}

void PlayerInventaryManager::SetRotationDelta(float dx, float) {
    InventoryObject* item = currentItemObject.Get();
    engine::Transform* pivot = Pivot();
    if (!item || !pivot) return;
    // Selection has put the pivot on the grabbed spot, so the item turns about that spot and not
    // about its own centre. Only sideways dragging counts; the second argument is ignored.
    item->GetTransform().RotateAround(pivot->Position(), pivot->Up(), dx * kTurnDegreesPerPixel);
}

void PlayerInventaryManager::ThrowItem(float strengthK) {
    InventoryObject* item = currentItemObject.Get();
    if (!item) return;
    auto* mesh = item->GetEntity().GetComponent<engine::MeshCollider>();
    InventoryConnectionLine* line = connectionLine.Get();
    // Taken before the release, which hides the line and lets go of the item. With a line the
    // throw goes from its start towards the grabbed spot, otherwise from the character towards the
    // item.
    engine::Vec3 direction = line ? line->EndPoint() - line->StartPoint()
                                  : item->GetTransform().Position() - GetTransform().Position();
    DeselectCurrentItem();
    // An item with a non-convex mesh collider is only let go, not thrown.
    if (mesh && !mesh->Convex()) return;
    // A zero vector cannot be normalized, so the throw falls back to the character's forward
    // direction.
    if (direction.Magnitude() <= 0) direction = GetTransform().Forward();
    // The strength has a floor of kMinThrowStrength, so even a value of 0 gives a throw.
    item->Thow(direction.Normalized() * (std::max(strengthK, kMinThrowStrength) * kThrowSpeed));
}

// --- late joiners ---

void PlayerInventaryManager::OnNewPlayerJoined(IMatchCharacter*) {
    InventoryObject* item = currentItemObject.Get();
    engine::NetworkView* view = View();
    if (!item || !view) return;
    // Selection left the marker under the item, and its present position is sent, since the item
    // may have moved since the grab. No selector id goes along because UpdStateOnNew uses the
    // receiving copy's own ViewId. Others includes players who already know of the hold, and they
    // simply run Selection again.
    engine::Transform* grab = item->GetTransform().Find(kSelectionPointName);
    engine::NetworkView* itemView = ViewOf(*item);
    if (!grab || !itemView) return;
    view->Call("UpdStateOnNew", netservice::CallTarget::Others(),
               {itemView->ViewId(), grab->Position()});
}

void PlayerInventaryManager::ShowHoldingControls(bool holding) {
    // Remote copies of a character also reach this point and must not touch this player's buttons.
    if (!IsLocal()) return;
    if (InventoryInputController* controls = inventoryInputController.Get())
        controls->OnItemSelected(holding);
}

}  // namespace game
