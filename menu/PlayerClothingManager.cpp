/*
 * Dresses one character by instantiating catalogue items under the model's pivots and keeping a
 * reference to each copy, so that a later choice can destroy the earlier one. The overloads taking
 * an index find the item's id and hand over to those taking an id. currentSkin is the state they
 * share: its canWear flags decide which pieces may show, and while it is null nothing is
 * forbidden. Visibility has two levels, single pieces and whole eyes and smile pivots, and a part
 * shows only when both are on. UpdateOwnPieces brings the model's own parts back where nothing is
 * worn over them.
 */
#include "menu/PlayerClothingManager.h"

#include "core/DataModel.h"
#include "core/ShopItem.h"
#include "core/Skin.h"
#include "core/StorageKeys.h"
#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Quat.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace game {

TR_REGISTER_COMPONENT(PlayerClothingManager)

namespace {
// A body brought by a skin is squeezed front to back a little, like the model's own bodies.
const engine::Vec3 kSkinBodyScale{1, 1, 0.88f};
// The material of a body's parts that take the skin's paint.
constexpr const char* kSkinMaterial = "PlayerSkin";

void SetShown(const engine::Ref<engine::Entity>& piece, bool shown) {
    if (engine::Entity* e = piece.Get()) e->SetActive(shown);
}

// Switches the pivot's entity, and with it everything parented there; each child keeps its own
// flag for when the pivot comes back.
void SetShown(const engine::Ref<engine::Transform>& pivot, bool shown) {
    if (engine::Transform* t = pivot.Get()) t->GetEntity().SetActive(shown);
}

void DestroyPiece(engine::Ref<engine::Entity>& piece) {
    if (engine::Entity* e = piece.Get()) engine::Destroy(e);
    // Cleared at once, so tests such as !Eyes in UpdateOwnPieces count the piece as gone whenever
    // the entity itself is removed.
    piece = nullptr;
}

bool HasRenderer(const engine::Entity& e) {
    return !e.GetComponentsInChildren<engine::Renderer>(true).empty();
}
}  // namespace

void PlayerClothingManager::Reflect(engine::TypeBuilder<PlayerClothingManager>& t) {
    t.Field("hatPivot", &PlayerClothingManager::hatPivot)
        .Field("gunPivot", &PlayerClothingManager::gunPivot)
        .Field("shoesPivots", &PlayerClothingManager::shoesPivots)
        .Field("eyesPivot", &PlayerClothingManager::eyesPivot)
        .Field("smilePivot", &PlayerClothingManager::smilePivot)
        .Field("leftGlovePivot", &PlayerClothingManager::leftGlovePivot)
        .Field("rightGlovePivot", &PlayerClothingManager::rightGlovePivot)
        .Field("bodyContainer", &PlayerClothingManager::bodyContainer)
        .Field("armsContainer", &PlayerClothingManager::armsContainer)
        .Field("jetpack", &PlayerClothingManager::jetpack)
        .Field("legsContainer", &PlayerClothingManager::legsContainer)
        .Field("ballBody", &PlayerClothingManager::ballBody)
        .Field("cubeBody", &PlayerClothingManager::cubeBody)
        .Field("diskBody", &PlayerClothingManager::diskBody)
        .Field("BittedSmilePrefab", &PlayerClothingManager::BittedSmilePrefab)
        .Field("BittedEyesPrefab", &PlayerClothingManager::BittedEyesPrefab);
}

namespace {
std::vector<engine::Ref<engine::Entity>> ChildrenOf(const engine::Ref<engine::Transform>& pivot) {
    std::vector<engine::Ref<engine::Entity>> children;
    if (engine::Transform* t = pivot.Get())
        for (engine::Transform* child : t->Children()) children.emplace_back(&child->GetEntity());
    return children;
}

void ShowAll(const std::vector<engine::Ref<engine::Entity>>& pieces, bool shown) {
    for (const auto& piece : pieces) SetShown(piece, shown);
}
}  // namespace

// Has to run after a worn or bitten reference changes, since it reads only whether they are set.
// With Eyes null and BittedEyes set, the model's own eyes stay hidden; once both are null they
// show. Shoes are judged foot by foot.
void PlayerClothingManager::UpdateOwnPieces() {
    ShowAll(ownEyes_, !Eyes && !BittedEyes);
    ShowAll(ownSmile_, !Smile && !BittedSmile);
    ShowAll(ownShoeLeft_, !ShoesLeft);
    ShowAll(ownShoeRight_, !ShoesRight);
}

// Has to come before the first Wear call: a piece worn earlier would be listed as the model's own
// and switched by UpdateOwnPieces.
void PlayerClothingManager::OnCreate() {
    // Whatever the model carries on its pivots before anything is worn is its own.
    ownEyes_ = ChildrenOf(eyesPivot);
    ownSmile_ = ChildrenOf(smilePivot);
    if (!shoesPivots.empty()) ownShoeLeft_ = ChildrenOf(shoesPivots[0]);
    if (shoesPivots.size() > 1) ownShoeRight_ = ChildrenOf(shoesPivots[1]);
    // Until a skin is applied the model shows whichever of its bodies is active.
    if (!skinBody) {
        // The first active one wins. ownsSkinBody_ stays false, so ShowBody hides this body when
        // it is replaced and does not destroy it.
        for (const auto* body : {&ballBody, &cubeBody, &diskBody})
            if (engine::Entity* e = body->Get(); e && e->ActiveSelf()) {
                skinBody = e;
                break;
            }
    }
}

// ---- skin -------------------------------------------------------------------------------------

engine::Entity* PlayerClothingManager::BuiltInBodyFor(const Skin& skin) const {
    switch (skin.meshType) {
        case Skin::MeshType::Cube:
            return cubeBody.Get();
        case Skin::MeshType::Disk:
            return diskBody.Get();
        // Ball ends here, and so does Mesh when the skin's own object has no renderer or could not
        // be copied.
        default:
            return ballBody.Get();
    }
}

// Leaves one body showing, or none when `body` is null. Going from a copied ball body to a cube
// skin, cubeBody is switched on and the other two off, the copy is destroyed because ownsSkinBody_
// is set, and skinBody then points at cubeBody. The model's own bodies are only hidden, so a later
// skin can use them again.
void PlayerClothingManager::ShowBody(engine::Entity* body) {
    for (const auto* builtIn : {&ballBody, &cubeBody, &diskBody})
        if (engine::Entity* e = builtIn->Get()) e->SetActive(e == body);
    if (ownsSkinBody_ && skinBody.Get() != body) {
        DestroyPiece(skinBody);
        ownsSkinBody_ = false;
    }
    skinBody = body;
    if (body) body->SetActive(true);
}

void PlayerClothingManager::ApplySkin(std::string_view skinId) {
    DataModel* catalogue = DataModel::instance;
    const Skin* skin = catalogue ? catalogue->GetSkinById(skinId) : nullptr;
    if (!skin) return;
    // Set before the face steps below, which read it. The catalogue's pointer is const and the
    // reference takes a mutable one; the methods here only read through it.
    currentSkin = const_cast<Skin*>(skin);

    // A skin may bring its own body: a ball skin its MeshSkin, a mesh skin its own object.
    // Without a visible one the model's body for the mesh type is shown, never nothing.
    const engine::Entity* own = nullptr;
    if (skin->meshType == Skin::MeshType::Ball && !skin->MeshSkin.Empty())
        own = skin->MeshSkin.Get();
    else if (skin->meshType == Skin::MeshType::Mesh)
        own = &skin->GetEntity();
    engine::Entity* body = nullptr;
    if (own && HasRenderer(*own) && bodyContainer) {
        engine::InstantiateParams params;
        params.parent = bodyContainer.Get();
        body = GetWorld().Instantiate(*own, params);
        if (body) {
            engine::Transform& t = body->GetTransform();
            t.SetLocalPosition({});
            t.SetLocalRotation(engine::Quat::Identity());
            t.SetLocalScale(kSkinBodyScale);
        }
    }
    bool copied = body != nullptr;
    if (!body) body = BuiltInBodyFor(*skin);
    ShowBody(body);
    // Set only after ShowBody, which still needs the flag of the previous body. Set earlier, a new
    // copy replacing cubeBody would make ShowBody see true with skinBody at cubeBody, and destroy
    // the model's own cube.
    ownsSkinBody_ = copied;

    // The model's own bodies are skin all over; on a body the skin brings, the paint goes on
    // its skin-coloured parts and a visor, plume or belt keeps its own colours.
    if (body && skin->texture)
        for (engine::Renderer* r : body->GetComponentsInChildren<engine::Renderer>(true))
            if (!copied || r->SharedMaterial()->name == kSkinMaterial)
                r->SetTexture(skin->texture.Shared());
    ApplyFaceRules();
    WearStoredFace();
}

void PlayerClothingManager::WearStoredFace() {
    // A skin that has a face gets the player's own eyes and smile when none are worn yet.
    const Skin* skin = currentSkin.Get();
    DataModel* catalogue = DataModel::instance;
    if (!skin || !catalogue) return;
    engine::KeyValueStore& store = GetWorld().Store();
    // Eyes already worn stay through a skin change; a stored id that the catalogue lacks wears
    // nothing.
    if (!Eyes && skin->canWearEyes) {
        std::string id = store.GetString(StorageKeys::SelectedEyes);
        if (catalogue->EyesDic.count(id)) WearEyes(id);
    }
    if (!Smile && skin->canWearSmile) {
        std::string id = store.GetString(StorageKeys::SelectedSmile);
        if (catalogue->SmilesDic.count(id)) WearSmile(id);
    }
}

// Only visibility changes here: pieces worn under an earlier skin keep their copies, so a hat
// hidden by one skin returns with the next that allows it.
void PlayerClothingManager::ApplyFaceRules() {
    const Skin* skin = currentSkin.Get();
    if (!skin) return;
    // The face lives on its pivots, so a skin without eyes or smile hides the model's own too.
    SetShown(eyesPivot, skin->canWearEyes);
    SetShown(smilePivot, skin->canWearSmile);
    SetShown(Hat, skin->canWearHat);
}

// ---- worn pieces ------------------------------------------------------------------------------

engine::Entity* PlayerClothingManager::Wear(const engine::Entity* item, engine::Transform* pivot,
                                            bool mirrored) {
    // Null means nothing is worn: callers store the result directly, so a missing item or pivot,
    // or a failed copy, leaves their reference empty.
    if (!item || !pivot) return nullptr;
    engine::InstantiateParams params;
    params.parent = pivot;
    engine::Entity* piece = GetWorld().Instantiate(*item, params);
    if (!piece) return nullptr;
    engine::Transform& t = piece->GetTransform();
    t.SetLocalPosition({});
    t.SetLocalRotation(engine::Quat::Identity());
    // Mirroring makes the right shoe from the same item as the left: a point at x = 0.1 lands at x
    // = -0.1, with y and z unchanged.
    t.SetLocalScale(mirrored ? engine::Vec3{-1, 1, 1} : engine::Vec3::One());
    piece->SetActive(true);
    return piece;
}

void PlayerClothingManager::WearHat(std::string_view hatId) {
    const Skin* skin = currentSkin.Get();
    bool allowed = !skin || skin->canWearHat;
    SetShown(Hat, allowed);
    // Returns before DestroyPiece, so under a skin without a hat the old one is kept hidden and
    // ApplyFaceRules can show it again.
    if (!allowed) return;
    DataModel* catalogue = DataModel::instance;
    if (!catalogue) return;
    DestroyPiece(Hat);
    Hat = Wear(catalogue->GetHatById(hatId), hatPivot.Get(), false);
}

void PlayerClothingManager::WearEyes(std::string_view eyesId) {
    // The old eyes go even when the skin allows none or there is no catalogue. The early return
    // still calls UpdateOwnPieces, because Eyes has just become null and the model's own pair has
    // to be switched back on unless bitten eyes are worn.
    DestroyPiece(Eyes);
    const Skin* skin = currentSkin.Get();
    DataModel* catalogue = DataModel::instance;
    if ((skin && !skin->canWearEyes) || !catalogue) return UpdateOwnPieces();
    Eyes = Wear(catalogue->GetEyeById(eyesId), eyesPivot.Get(), false);
    // Bitten, the new eyes wait behind the bitten ones.
    if (BittedEyes) SetShown(Eyes, false);
    UpdateOwnPieces();
}

void PlayerClothingManager::WearSmile(std::string_view smileId) {
    DestroyPiece(Smile);
    const Skin* skin = currentSkin.Get();
    DataModel* catalogue = DataModel::instance;
    if ((skin && !skin->canWearSmile) || !catalogue) return UpdateOwnPieces();
    Smile = Wear(catalogue->GetSmileById(smileId), smilePivot.Get(), false);
    if (BittedSmile) SetShown(Smile, false);
    UpdateOwnPieces();
}

void PlayerClothingManager::WearShoes(std::string_view shoesId) {
    DestroyPiece(ShoesLeft);
    DestroyPiece(ShoesRight);
    DataModel* catalogue = DataModel::instance;
    if (!catalogue) return;
    const engine::Entity* shoe = catalogue->GetShoesById(shoesId);
    // A model with one pivot gets a left shoe only: index 1 is past the end and gives null, for
    // which Wear returns null.
    auto pivot = [this](size_t i) {
        return i < shoesPivots.size() ? shoesPivots[i].Get() : nullptr;
    };
    ShoesLeft = Wear(shoe, pivot(0), false);
    ShoesRight = Wear(shoe, pivot(1), true);
    UpdateOwnPieces();
}

namespace {
std::string IdOf(const engine::Entity* item) {
    const ShopItem* shop = item ? item->GetComponent<ShopItem>() : nullptr;
    return shop ? shop->id : std::string();
}

// With 5 items, index 4 is looked up, while 5 and -1 return an empty id, and the accessory
// overloads then leave the worn piece on.
template <class Lookup>
std::string ItemId(int index, size_t count, Lookup&& lookup) {
    // Indices come from the network: one outside the list names nothing.
    if (index < 0 || static_cast<size_t>(index) >= count) return {};
    return IdOf(lookup(index));
}
}  // namespace

void PlayerClothingManager::ApplySkin(int index) {
    DataModel* catalogue = DataModel::instance;
    const Skin* skin = catalogue ? catalogue->GetSkinByIndex(index) : nullptr;
    if (skin) ApplySkin(IdOf(&skin->GetEntity()));
}

void PlayerClothingManager::WearHat(int index) {
    DataModel* c = DataModel::instance;
    if (!c) return;
    std::string id = ItemId(index, c->Hats.size(), [c](int i) { return c->GetHatByIndex(i); });
    if (!id.empty()) WearHat(id);
}

void PlayerClothingManager::WearShoes(int index) {
    DataModel* c = DataModel::instance;
    if (!c) return;
    std::string id = ItemId(index, c->Shoes.size(), [c](int i) { return c->GetShoesByIndex(i); });
    if (!id.empty()) WearShoes(id);
}

void PlayerClothingManager::WearEyes(int index) {
    DataModel* c = DataModel::instance;
    if (!c) return;
    std::string id = ItemId(index, c->Eyes.size(), [c](int i) { return c->GetEyeByIndex(i); });
    if (!id.empty()) WearEyes(id);
}

void PlayerClothingManager::WearSmile(int index) {
    DataModel* c = DataModel::instance;
    if (!c) return;
    std::string id = ItemId(index, c->Smiles.size(), [c](int i) { return c->GetSmileByIndex(i); });
    if (!id.empty()) WearSmile(id);
}

// ---- the shop's gun and the bitten face ------------------------------------------------------

void PlayerClothingManager::WearWeapons(const engine::Entity* gun,
                                        const std::function<void(engine::Entity&)>& beforeCreate) {
    DestroyPiece(currentWeapon);
    engine::Transform* pivot = gunPivot.Get();
    if (!gun || !pivot) return;
    engine::InstantiateParams params;
    params.parent = pivot;
    // Handed to Instantiate rather than called on the finished copy, so the change is in place
    // before the copy comes up. Wear has no such hook, hence the separate steps here.
    params.beforeCreate = beforeCreate;
    engine::Entity* copy = GetWorld().Instantiate(*gun, params);
    if (!copy) return;
    engine::Transform& t = copy->GetTransform();
    t.SetLocalPosition({});
    t.SetLocalRotation(engine::Quat::Identity());
    t.SetLocalScale(engine::Vec3::One());
    copy->SetActive(true);
    currentWeapon = copy;
}

void PlayerClothingManager::ApplyBittedSmileAndEyes() {
    SetShown(Eyes, false);
    SetShown(Smile, false);
    const Skin* skin = currentSkin.Get();
    auto bitten = [this](const engine::TemplateRef& prefab, engine::Ref<engine::Entity>& worn,
                         engine::Ref<engine::Transform>& pivot, bool allowed) {
        // An earlier bitten piece goes first, so a second bite replaces it instead of stacking a
        // copy. If the skin forbids the part, the reference stays null.
        DestroyPiece(worn);
        const engine::Entity* original = prefab.Empty() ? nullptr : prefab.Get();
        if (allowed) worn = Wear(original, pivot.Get(), false);
    };
    bitten(BittedSmilePrefab, BittedSmile, smilePivot, !skin || skin->canWearSmile);
    bitten(BittedEyesPrefab, BittedEyes, eyesPivot, !skin || skin->canWearEyes);
    UpdateOwnPieces();
}

void PlayerClothingManager::UndoBittedSmileAndEyes() {
    SetShown(Eyes, true);
    SetShown(Smile, true);
    DestroyPiece(BittedSmile);
    DestroyPiece(BittedEyes);
    // Runs last, once both bitten references are null; earlier, it would still see them and keep
    // the model's own eyes and smile hidden.
    UpdateOwnPieces();
}

// ---- showing and hiding -----------------------------------------------------------------------

void PlayerClothingManager::ShowHat(bool show) {
    // A skin that cannot wear a piece keeps it hidden whatever the camera wants.
    const Skin* skin = currentSkin.Get();
    bool eyes = show && (!skin || skin->canWearEyes);
    bool smile = show && (!skin || skin->canWearSmile);
    SetShown(Hat, show && (!skin || skin->canWearHat));
    SetShown(Smile, smile);
    SetShown(Eyes, eyes);
    // The model's own face too: it would fill a first-person view.
    SetShown(eyesPivot, eyes);
    SetShown(smilePivot, smile);
}

// `showHat` is used as given, so callers apply canWearHat themselves. Switching the two face
// pivots also covers the bitten pieces parented there. currentWeapon is left alone.
void PlayerClothingManager::ShowWorn(bool show, bool showHat) {
    SetShown(Hat, showHat);
    SetShown(ShoesLeft, show);
    SetShown(ShoesRight, show);
    SetShown(Eyes, show);
    SetShown(Smile, show);
    SetShown(skinBody, show);
    SetShown(armsContainer, show);
    SetShown(legsContainer, show);
    SetShown(jetpack, show);
    // The model's own face goes with the body.
    const Skin* skin = currentSkin.Get();
    SetShown(eyesPivot, show && (!skin || skin->canWearEyes));
    SetShown(smilePivot, show && (!skin || skin->canWearSmile));
}

void PlayerClothingManager::OnPlayerCrashed() {
    ShowWorn(false, false);
}

void PlayerClothingManager::OnPlayerRespawned(bool showHat) {
    const Skin* skin = currentSkin.Get();
    ShowWorn(true, showHat && (!skin || skin->canWearHat));
}

namespace {
bool RiderInSight(VehicleType kind) {
    return kind == VehicleType::Moto || kind == VehicleType::Horse;
}
}  // namespace

// On a Moto or Horse the full look is reapplied with `showHat`; for other kinds `showHat` has no
// effect, as everything is hidden.
void PlayerClothingManager::OnPlayerSitCar(VehicleType kind, bool showHat) {
    if (RiderInSight(kind))
        OnPlayerRespawned(showHat);
    else
        ShowWorn(false, false);
}

void PlayerClothingManager::OnPlayerLeaveCar(VehicleType kind, bool showHat) {
    // OnPlayerSitCar hid nothing for these kinds, so there is nothing to restore.
    if (RiderInSight(kind)) return;
    OnPlayerRespawned(showHat);
}

}  // namespace game
