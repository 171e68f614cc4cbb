#pragma once
// Puts a skin, hat, shoes, eyes and smile on one character model, from the catalogue's lists.
// Every character in a match dresses itself through this component from the five indices of its
// instantiation data, so every player sees every other player's appearance.
//
// The model carries one ready-made body per simple mesh type (ball, cube, disk); a skin chooses
// one of them, or brings its own body (a ball skin's MeshSkin, a mesh skin's own object), and
// paints it with its texture.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/VehicleType.h"
#include "engine/core/TemplateRef.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class Entity;
class Transform;
}  // namespace engine

namespace game {

class Skin;

class PlayerClothingManager : public engine::Component {
    TR_COMPONENT(PlayerClothingManager, engine::Component)
public:
    // Attachment points.
    engine::Ref<engine::Transform> hatPivot;
    engine::Ref<engine::Transform> gunPivot;
    std::vector<engine::Ref<engine::Transform>> shoesPivots;  // left, right
    engine::Ref<engine::Transform> eyesPivot;
    engine::Ref<engine::Transform> smilePivot;
    engine::Ref<engine::Transform> leftGlovePivot;
    engine::Ref<engine::Transform> rightGlovePivot;
    engine::Ref<engine::Transform> bodyContainer;  // parent of the body
    // Parts hidden as a whole (death, sitting inside a vehicle).
    engine::Ref<engine::Entity> armsContainer;
    engine::Ref<engine::Entity> jetpack;
    engine::Ref<engine::Entity> legsContainer;
    // The model's own bodies for Ball (when the skin brings none), Cube and Disk skins.
    engine::Ref<engine::Entity> ballBody;
    engine::Ref<engine::Entity> cubeBody;
    engine::Ref<engine::Entity> diskBody;

    // Worn pieces.
    engine::Ref<engine::Entity> Hat;
    engine::Ref<engine::Entity> Eyes;
    engine::Ref<engine::Entity> Smile;
    engine::Ref<engine::Entity> ShoesLeft;
    engine::Ref<engine::Entity> ShoesRight;
    engine::Ref<engine::Entity> skinBody;  // the body shown now (one of the model's, or a copy)
    engine::Ref<engine::Entity> currentWeapon;  // a gun shown on the shop's preview
    engine::Ref<Skin> currentSkin;
    // The bitten face, worn instead of the eyes and smile while a zombie's bite shows.
    engine::TemplateRef BittedSmilePrefab;
    engine::TemplateRef BittedEyesPrefab;
    engine::Ref<engine::Entity> BittedSmile;
    engine::Ref<engine::Entity> BittedEyes;

    static void Reflect(engine::TypeBuilder<PlayerClothingManager>& t);

    // By catalogue id.
    void ApplySkin(std::string_view skinId);
    void WearHat(std::string_view hatId);
    void WearShoes(std::string_view shoesId);
    void WearEyes(std::string_view eyesId);
    void WearSmile(std::string_view smileId);
    // By catalogue index, the bytes a character's instantiation data carries.
    void ApplySkin(int index);
    void WearHat(int index);
    void WearShoes(int index);
    void WearEyes(int index);
    void WearSmile(int index);

    // A copy of `gun` in the hand, for show: `beforeCreate` switches its weapon behaviour off
    // before the copy comes up. None takes the shown gun away.
    void WearWeapons(const engine::Entity* gun,
                     const std::function<void(engine::Entity&)>& beforeCreate = {});

    // The bitten face: the worn eyes and smile hide behind the bitten copies (where the skin
    // has a face), and come back when it is undone.
    void ApplyBittedSmileAndEyes();
    void UndoBittedSmileAndEyes();

    // Hat, smile and eyes together, the model's own face with them (each only if worn and
    // allowed by the skin): the first-person camera hides them.
    void ShowHat(bool show);

    // The character died: hat, shoes, eyes, smile, body, arms, legs and jetpack disappear (its
    // ghost shows the death). On respawn everything shows again; the hat only when `showHat`
    // (the local player in first person does not see their own hat).
    void OnPlayerCrashed();
    void OnPlayerRespawned(bool showHat = true);
    // Riders of a motorbike or a horse stay in sight; in any other vehicle they are inside and
    // everything they wear hides until they get out.
    void OnPlayerSitCar(VehicleType kind, bool showHat = true);
    void OnPlayerLeaveCar(VehicleType kind, bool showHat = true);

    void OnCreate() override;

private:
    void ShowBody(engine::Entity* body);
    engine::Entity* BuiltInBodyFor(const Skin& skin) const;
    engine::Entity* Wear(const engine::Entity* item, engine::Transform* pivot, bool mirrored);
    void ApplyFaceRules();
    void WearStoredFace();
    // The model's own eyes, smile and shoes show only while nothing is worn in their place.
    void UpdateOwnPieces();
    std::vector<engine::Ref<engine::Entity>> ownEyes_, ownSmile_, ownShoeLeft_, ownShoeRight_;
    void ShowWorn(bool show, bool showHat);
    bool ownsSkinBody_ = false;  // skinBody is a copy made here, destroyed when replaced
};

}  // namespace game
