/*
 * Keeps a networked character's hit points, frags, team, name and pause state in step between its
 * owner and the copies on other clients. Public methods send named calls through the NetworkView,
 * and the matching handlers change the fields on each client that receives them. The owner alone
 * works out damage and healing and then broadcasts the resulting value. A broadcast of zero leads
 * to OnDie; Respawn later starts a routine that re-enables the collider, moves the character and
 * heals it.
 */
#include "match/BasicCharacter.h"

#include <algorithm>

#include "core/GeneralUtils.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/net/NetworkService.h"
#include "engine/net/NetworkView.h"
#include "engine/net/TransformSync.h"
#include "engine/physics/CharacterController.h"
#include "match/ArenaScript.h"
#include "match/GameController.h"
#include "match/IGameWindow.h"
#include "match/PlayerInstantiationData.h"

namespace game {

TR_REGISTER_COMPONENT(BasicCharacter)

namespace {
constexpr float kRespawnHealDelay = 0.5f;
using GeneralUtils::ByteIt;
using netservice::CallTarget;
}  // namespace

// The strings are the names passed to view->Call further down, so renaming a handler means
// changing both places. Parameter types must also match the argument lists built there.
void BasicCharacter::Reflect(engine::TypeBuilder<BasicCharacter>& t) {
    t.Field("max_hp", &BasicCharacter::max_hp)
        .Method("DamageR", &BasicCharacter::DamageR)
        .Method("UpdateHP", &BasicCharacter::UpdateHP)
        .Method("UpdateFragsCountRPC", &BasicCharacter::UpdateFragsCountRPC)
        .Method("UpdStOnNew", &BasicCharacter::UpdStOnNew)
        .Method("RespawnRPC", &BasicCharacter::RespawnRPC)
        .Method("EnterPauseModeRPC", &BasicCharacter::EnterPauseModeRPC)
        .Method("OutFromPauseModeRPC", &BasicCharacter::OutFromPauseModeRPC);
}

engine::NetworkView* BasicCharacter::View() const {
    return GetEntity().GetComponent<engine::NetworkView>();
}

// A character without a NetworkView counts as its own owner, so movement and healing still work on
// it.
bool BasicCharacter::IsMine() const {
    engine::NetworkView* view = View();
    return !view || view->IsMine();
}

engine::CharacterController* BasicCharacter::Controller() const {
    return GetEntity().GetComponent<engine::CharacterController>();
}

// ---- life of the object ---------------------------------------------------------------------

void BasicCharacter::Start() {
    hitPoints = static_cast<float>(max_hp);
    StartRoutine(Opening(), "Opening");
}

// A copy waits for the GameController because it reports itself there at the end; the owner makes
// no such report and goes on at once.
engine::Routine BasicCharacter::Opening() {
    if (!IsMine()) {
        while (!GameController::instance) co_await engine::NextFrame();
    }
    ApplyIdentity();
    // The owner may rename itself later; the name is kept for when the owner is gone.
    if (engine::NetworkService* net = engine::NetworkService::Of(GetWorld())) {
        net->nicknameChanged.Add(this, [this](const netservice::PlayerInfo& player) {
            // The event covers any player, so it is filtered by the actor that owns this view. An
            // empty nickname does not overwrite the known one.
            engine::NetworkView* view = View();
            if (view && player.actor == view->Owner() && !player.nickname.empty())
                playerName = player.nickname;
        });
    }
    if (!IsMine()) GameController::instance->OnOtherPlayerConnected(*this);
}

// Without a view, team and name keep their present values. The team comes from the data sent along
// when the object was instantiated.
void BasicCharacter::ApplyIdentity() {
    engine::NetworkView* view = View();
    if (view) {
        std::string nickname = view->OwnerNickname();
        if (!nickname.empty()) playerName = nickname;
        myTeam = PlayerInstantiationData::TeamOf(view->InstantiationData());
    }
    // Names only help whoever reads the object tree.
    std::string team = engine::EnumName(myTeam);
    GetEntity().name = IsMine() ? "-------OurPlayer-------" + team + "_" + playerName
                                : "Player_" + team + "__" + playerName;
}

void BasicCharacter::Update() {
    engine::CharacterController* controller = Controller();
    // Copies follow their owner's stream. The owner drops onto whatever is below where it was
    // put and then stands still: it has nothing to walk with, and characters waiting out of
    // play (all at the same hidden point) must not push each other about.
    if (!IsMine() || !controller || !controller->IsEnabled() || isInPauseMode || settled_) return;
    // Moves with zero velocity each frame until SimpleMove returns true, after which Update does
    // nothing until MoveTo clears the flag.
    settled_ = controller->SimpleMove(engine::Vec3());
}

void BasicCharacter::OnDestroy() {
    if (GameController* controller = GameController::instance)
        controller->OnOtherPlayerDisconnected(*this);
}

// Clearing settled_ lets Update drop the character onto the ground at its new place. With a
// TransformSync the jump goes through Teleport, keeping the rotation, instead of setting the
// position directly.
void BasicCharacter::MoveTo(const engine::Vec3& position) {
    settled_ = false;
    if (auto* sync = GetEntity().GetComponent<engine::TransformSync>()) {
        sync->Teleport(position, GetTransform().Rotation());
    } else {
        GetTransform().SetPosition(position);
    }
}

void BasicCharacter::SetColliderEnabled(bool enabled) {
    if (engine::CharacterController* controller = Controller()) controller->SetEnabled(enabled);
}

// ---- damage, death, respawn -----------------------------------------------------------------

void BasicCharacter::ApplyDamage(float value, int fromWhom) {
    if (engine::NetworkView* view = View())
        view->Call("DamageR", CallTarget::All(), {ByteIt(value), std::int32_t(fromWhom)});
}

// Each receiver notes the attacker, since OnDie on the copies needs it, but only the owner
// subtracts. With 30 hit points left, a hit of 45 gives max(0, -15) = 0, and the owner broadcasts
// 0. Hits on a character already at zero change no hit points.
void BasicCharacter::DamageR(std::uint8_t dmg, std::int32_t fromWhom) {
    lastDamagedMeViewId = fromWhom;
    if (!IsMine() || hitPoints <= 0) return;
    hitPoints = std::max(0.0f, hitPoints - dmg);
    View()->Call("UpdateHP", CallTarget::All(), {ByteIt(hitPoints)});
}

void BasicCharacter::ApplyHeal(float value) {
    if (!IsMine()) return;
    hitPoints = std::min(static_cast<float>(max_hp), hitPoints + value);
    if (engine::NetworkView* view = View())
        view->Call("UpdateHP", CallTarget::All(), {ByteIt(hitPoints)});
}

// Hit points arrive as one byte, so they are whole numbers after each update. The attacker is
// saved as killer before OnDie, because a respawn resets lastDamagedMeViewId.
void BasicCharacter::UpdateHP(std::uint8_t newHP) {
    hitPoints = newHP;
    if (newHP == 0) {
        lastKillerId = lastDamagedMeViewId;
        OnDie();
    }
}

void BasicCharacter::OnDie() {
    SetColliderEnabled(false);
    GameController* controller = GameController::instance;
    if (IsMine() || !controller) return;
    // The killer's own client counts the frag; a team mate's kill counts for nobody.
    engine::NetworkService* net = engine::NetworkService::Of(GetWorld());
    // The id may no longer lead to a character, for example when the attacker has left; then
    // nobody is credited.
    engine::NetworkView* killerView = net ? net->Find(lastDamagedMeViewId) : nullptr;
    IMatchCharacter* killer =
        killerView ? killerView->GetEntity().GetComponent<IMatchCharacter>() : nullptr;
    // TeamID::None means there are no sides, so two characters that both have it still count as
    // opponents.
    if (killer && (killer->Team() != myTeam || myTeam == TeamID::None))
        controller->IncreaseThisGuyFragsCount(lastDamagedMeViewId);
}

void BasicCharacter::Respawn() {
    if (!IsMine()) return;
    GetEntity().SetActive(true);
    if (engine::NetworkView* view = View()) view->Call("RespawnRPC", CallTarget::All());
}

void BasicCharacter::RespawnRPC() {
    StartRoutine(RespawnRoutine(), "RespawnRoutine");
}

engine::Routine BasicCharacter::RespawnRoutine() {
    // OnDie switched the collider off, and Update skips a disabled controller, so without this the
    // character would not drop to the ground after the move. Clearing the attacker below keeps an
    // old hit from being credited later.
    SetColliderEnabled(true);
    lastDamagedMeViewId = 0;
    co_await engine::NextFrame();
    if (IsMine()) {
        if (ArenaScript* arena = ArenaScript::instance) {
            engine::Transform* point =
                isInPauseMode ? arena->GetHiddedRespawnPoint() : arena->GetRandomRespawnPoint();
            MoveTo(point->Position());
        }
    }
    // After a death the owner's hit points remain 0 during this half second, so DamageR ignores
    // hits until the heal. The heal's UpdateHP broadcast then refills the copies too.
    co_await engine::WaitSeconds(kRespawnHealDelay);
    if (IsMine()) ApplyHeal(static_cast<float>(max_hp));
}

// ---- frags and the match --------------------------------------------------------------------

void BasicCharacter::IncreaseFragsCount() {
    ++FragsCount;
    if (GameController* controller = GameController::instance) controller->OnMakingFrag(myTeam);
    if (IGameWindow* window = IGameWindow::current->Get()) window->UpdateFragsCount();
    // Sends the new total rather than an increment, so a receiver with an outdated count is
    // correct again after one call.
    if (engine::NetworkView* view = View())
        view->Call("UpdateFragsCountRPC", CallTarget::All(),
                   {ByteIt(static_cast<float>(FragsCount))});
}

void BasicCharacter::UpdateFragsCountRPC(std::uint8_t count) {
    FragsCount = count;
}

// Earlier broadcasts went out before the newcomer was there, so the current values are sent to
// that player alone.
void BasicCharacter::OnNewPlayerJoined(engine::NetworkView& newcomer) {
    engine::NetworkView* view = View();
    if (!view) return;
    // No vehicle (-1) and the first gun: this character has neither yet.
    view->Call("UpdStOnNew", CallTarget::Player(newcomer.Owner()),
               {ByteIt(hitPoints), ByteIt(static_cast<float>(FragsCount)), std::int32_t(-1), false,
                std::uint8_t(0)});
}

// Sets the fields directly instead of going through UpdateHP, so a character already at 0 does not
// run OnDie again and credit another frag. The unnamed parameters are unused but keep the
// signature in line with the five arguments sent.
void BasicCharacter::UpdStOnNew(std::uint8_t newHP, std::uint8_t frags, std::int32_t, bool,
                                std::uint8_t) {
    hitPoints = newHP;
    FragsCount = frags;
}

// Only the owner moves the character, while the flag is set by the call on each receiver. The flag
// also stops Update, so a waiting character does not fall.
void BasicCharacter::EnterPauseMode() {
    if (IsMine()) {
        if (ArenaScript* arena = ArenaScript::instance)
            MoveTo(arena->GetHiddedRespawnPoint()->Position());
    }
    if (engine::NetworkView* view = View()) view->Call("EnterPauseModeRPC", CallTarget::All());
}

void BasicCharacter::EnterPauseModeRPC() {
    isInPauseMode = true;
}

void BasicCharacter::OutFromPauseMode() {
    if (IsMine()) {
        if (ArenaScript* arena = ArenaScript::instance)
            MoveTo(arena->GetRandomRespawnPoint()->Position());
    }
    if (engine::NetworkView* view = View()) view->Call("OutFromPauseModeRPC", CallTarget::All());
    engine::CharacterController* controller = Controller();
    // A controller still disabled here means the character died and has not come back. Respawn
    // follows the call above so that the pause flag is cleared before RespawnRoutine chooses
    // between the hidden point and a normal one.
    if (IsMine() && controller && !controller->IsEnabled()) Respawn();
}

void BasicCharacter::OutFromPauseModeRPC() {
    isInPauseMode = false;
}

// Restores full health and zero frags through the usual broadcasts, sent by the owner only. It
// neither moves the character nor re-enables its collider; OutFromPauseMode takes care of that.
void BasicCharacter::ResetOnPlayAgain() {
    if (!IsMine()) return;
    ApplyHeal(static_cast<float>(max_hp));
    if (engine::NetworkView* view = View())
        view->Call("UpdateFragsCountRPC", CallTarget::All(), {std::uint8_t(0)});
}

}  // namespace game
