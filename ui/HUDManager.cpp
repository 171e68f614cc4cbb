/*
 * Keeps a list of name tags for the other players and moves each one over its player on the
 * canvas. Join events and a single pass over the players already present both lead to a routine
 * that waits until the local player is ready, then creates the tag. LateUpdate places the tags
 * every frame and drops those whose target is gone. Tags are matched to players by network view
 * id.
 */
#include "ui/HUDManager.h"

#include <string>

#include "character/CharacterMotor.h"
#include "character/IVehicle.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/net/NetworkView.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "match/GameController.h"
#include "ui/PlayerUIHUD.h"

namespace game {

TR_REGISTER_COMPONENT(HUDManager)

void HUDManager::Reflect(engine::TypeBuilder<HUDManager>& t) {
    t.Field("hudPrefab", &HUDManager::hudPrefab)
        .Field("canvas", &HUDManager::canvas)
        .Field("initialized", &HUDManager::initialized);
}

namespace {
// A player without a network view gets 0, so all such players share one id.
int ViewIdOf(const CharacterMotor& player) {
    engine::NetworkView* view = player.View();
    return view ? view->ViewId() : 0;
}

CharacterMotor* Motor(IMatchCharacter* character) {
    return character ? CharacterMotor::Of(character) : nullptr;
}
}  // namespace

void HUDManager::OnCreate() {
    instance = this;
    if (!canvas) canvas = GetComponentInParent<engine::Canvas>();
}

void HUDManager::Start() {
    cam = engine::Camera::Main();
    // The handlers are registered under this object as the key, which is what lets OnDestroy
    // remove them; they capture a bare this and must not outlive it.
    GameController::NewPlayerJoined->Add(
        this, [this](IMatchCharacter* joined) { OnNewPlayerConnected(Motor(joined)); });
    GameController::PlayerDisconnected->Add(
        this, [this](IMatchCharacter* left) { OnNewPlayerDisonnected(Motor(left)); });
}

void HUDManager::OnDestroy() {
    GameController::NewPlayerJoined->RemoveAll(this);
    GameController::PlayerDisconnected->RemoveAll(this);
    // Cleared only if it still points here, so a manager created later keeps its place.
    if (instance.Get() == this) instance = nullptr;
}

// ---- tags come and go --------------------------------------------------------------------------

void HUDManager::OnNewPlayerConnected(CharacterMotor* player) {
    if (!player) return;
    StartRoutine(CreateTagCRT(engine::Ref<CharacterMotor>(player)));
}

engine::Routine HUDManager::CreateTagCRT(engine::Ref<CharacterMotor> player) {
    if (!player) co_return;
    // This loop ends only with both the match and the local player present, and nothing suspends
    // before the mode is read, so the dereference below holds.
    while (!GameController::instance || !GameController::instance->OurPlayer)
        co_await engine::NextFrame();
    if (GameController::instance->Mode() == GameMode::TeamFight) {
        // In a team fight, tags wait until the local player has a team. The match and player are
        // tested on each pass because either may vanish during the wait.
        while (GameController::instance && GameController::instance->OurPlayer &&
               GameController::instance->OurPlayer->Team() == TeamID::None)
            co_await engine::NextFrame();
    }
    // The player may have left during the waits above.
    if (!player) co_return;
    // A join event and the first pass may both ask for the same player.
    if (TagOf(ViewIdOf(*player))) co_return;
    CreateTag(*player);
}

void HUDManager::CreateTag(CharacterMotor& player) {
    engine::InstantiateParams params;
    params.parent = &GetTransform();
    engine::Entity* made = GetWorld().InstantiateTemplate(hudPrefab.Name(), params);
    PlayerUIHUD* tag = made ? made->GetComponent<PlayerUIHUD>() : nullptr;
    if (!tag) {
        engine::Log::Error("HUDManager: the tag template " + hudPrefab.Name() +
                           " makes no PlayerUIHUD");
        // An entity made without the expected component is destroyed, or it would stay under this
        // one with nothing tracking it.
        if (made) engine::Destroy(made);
        return;
    }
    made->GetTransform().SetLocalScale({1, 1, 1});
    tag->player = &player;
    tag->target = &player.GetTransform();
    // The id is copied into the tag, and every later lookup compares against this copy.
    tag->id = ViewIdOf(player);
    tag->SetPlayerName(player.playerInfo.name);
    tag->SetTeam(player.myTeam);
    huds.emplace_back(tag);
}

void HUDManager::OnNewPlayerDisonnected(CharacterMotor* player) {
    if (!player) return;
    int id = ViewIdOf(*player);
    for (auto it = huds.begin(); it != huds.end(); ++it) {
        PlayerUIHUD* tag = it->Get();
        if (!tag || tag->id != id) continue;
        engine::Destroy(&tag->GetEntity());
        // Erasing invalidates the iterator, so the function has to return straight away.
        huds.erase(it);
        return;
    }
}

void HUDManager::ShowHUDofPlayer(CharacterMotor* player, bool show) {
    if (!player) return;
    if (PlayerUIHUD* tag = TagOf(ViewIdOf(*player))) tag->GetEntity().SetActive(show);
}

void HUDManager::CreateCarTeamIndicator(IVehicle*) {
    StartRoutine(WaitOneFrameCRT());
}

engine::Routine HUDManager::WaitOneFrameCRT() {
    // Cars carry no team mark of their own yet; the riders' tags move onto the car instead.
    co_await engine::NextFrame();
}

void HUDManager::RemoveCarTeamIndicator(IVehicle* car) {
    engine::NetworkView* view = car ? car->VehicleView() : nullptr;
    if (!view) return;
    // Walks backwards because erasing shifts the later entries down, and the loop goes on after a
    // match to remove every tag with this id.
    for (std::size_t i = huds.size(); i-- > 0;) {
        PlayerUIHUD* tag = huds[i].Get();
        if (!tag || tag->id != view->ViewId()) continue;
        engine::Destroy(&tag->GetEntity());
        huds.erase(huds.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

PlayerUIHUD* HUDManager::TagOf(int viewId) const {
    for (const auto& ref : huds)
        if (PlayerUIHUD* tag = ref.Get(); tag && tag->id == viewId) return tag;
    return nullptr;
}

// ---- tags follow their players ---------------------------------------------------------------

void HUDManager::LateUpdate() {
    GameController* match = GameController::instance;
    // Picks up players who joined before Start subscribed. It runs once, on the first frame with a
    // local player; later arrivals come through the join event.
    if (!initialized && match && match->OurPlayer) {
        for (const auto& other : match->OtherPlayers) OnNewPlayerConnected(Motor(other.Get()));
        initialized = true;
    }
    if (!cam) cam = engine::Camera::Main();
    // False means an entry was erased and the indices have shifted, so the pass stops and the
    // remaining tags are placed on the next frame.
    for (std::size_t i = 0; i < huds.size(); ++i)
        if (!Place(i)) break;
}

// Returns false only when it has removed the entry at this index. An empty slot or a missing
// camera or rect returns true, so the pass goes on.
bool HUDManager::Place(std::size_t index) {
    PlayerUIHUD* tag = huds[index].Get();
    if (!tag) return true;
    bufHud = tag;
    if (!tag->target) {
        engine::Destroy(&tag->GetEntity());
        huds.erase(huds.begin() + static_cast<std::ptrdiff_t>(index));
        return false;
    }
    CharacterMotor* player = tag->player.Get();
    if (player) {
        float sinceSeen = engine::Time::TimeSinceStart() - player->lastAtGunPointTime;
        // A tag shows only for kSightShowTime after its player was last at gunpoint. The position
        // below is still updated while it is hidden.
        tag->GetEntity().SetActive(sinceSeen < kSightShowTime);
        float maxHp = static_cast<float>(player->playerInfo.max_hp);
        tag->UpdateHP_K(maxHp > 0 ? player->HP() / maxHp : 0);
    }
    engine::RectTransform* rect = tag->rectTransform.Get();
    engine::Camera* camera = cam.Get();
    if (!rect || !camera) return true;
    engine::Transform* pivot = player ? player->HudPivot() : tag->target.Get();
    if (!pivot) pivot = tag->target.Get();
    ViewportPosition = camera->WorldToViewportPoint(pivot->Position());
    // A negative z means the point is behind the camera, where projection would still give a
    // screen position. The tag is moved away instead of deactivated, since active state belongs to
    // the gunpoint rule above.
    if (ViewportPosition.z < 0 || (player && !player->IsAlive())) {
        rect->SetAnchoredPosition({kOffScreen, kOffScreen});
        return true;
    }
    screenPointUnscaled = camera->WorldToScreenPoint(pivot->Position());
    engine::Canvas* on = canvas.Get();
    float scale = on ? on->ScaleFactor() : 1;
    if (scale <= 0) scale = 1;
    // Screen pixels are divided by the canvas scale to get canvas units: pixel 960 at scale 2
    // becomes 480. A scale of 0 or less is treated as 1 to keep the division valid.
    WorldObject_ScreenPosition = {screenPointUnscaled.x / scale, screenPointUnscaled.y / scale};
    rect->SetAnchoredPosition(WorldObject_ScreenPosition);
    return true;
}

}  // namespace game
