/*
 * Turns two static events and a per-frame comparison of the local character into one-shot clips.
 * Start subscribes to button clicks and the end of the match, and OnDestroy removes both under the
 * same key, this. LateUpdate compares frags and life with the values kept from the frame before,
 * so a change is heard once.
 */
#include "ui/InterfaceSounds.h"

#include "character/CharacterMotor.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Entity.h"
#include "engine/ui/Button.h"
#include "match/GameController.h"

namespace game {

TR_REGISTER_COMPONENT(InterfaceSounds)

void InterfaceSounds::Reflect(engine::TypeBuilder<InterfaceSounds>& t) {
    t.Field("source", &InterfaceSounds::source);
}

void InterfaceSounds::Start() {
    if (!source) source = GetEntity().GetComponent<engine::AudioSource>();
    engine::Button::AnyClicked->Add(this, [this] { Play("UiClick"); });
    GameController::MatchFinidhed->Add(this, [this] { Play("MatchEnd"); });
}

void InterfaceSounds::OnDestroy() {
    engine::Button::AnyClicked->RemoveAll(this);
    GameController::MatchFinidhed->RemoveAll(this);
}

void InterfaceSounds::Play(const char* clip) {
    last_ = clip;
    ++played_;
    if (engine::AudioSource* s = source.Get()) s->PlayOneShot(clip);
}

void InterfaceSounds::LateUpdate() {
    CharacterMotor* local = CharacterMotor::Local();
    if (!local) return;
    if (local_.Get() != local) {
        // The local player has just come into the match.
        bool first = !local_;
        local_ = local;
        frags_ = local->FragsCount;
        alive_ = local->IsAlive();
        if (first) Play("MatchStart");
        return;
    }
    // Two frags within one frame, say from 3 to 5, give a single chime; a count that falls is
    // taken over silently.
    if (local->FragsCount > frags_) Play("Frag");
    frags_ = local->FragsCount;
    bool alive = local->IsAlive();
    if (alive != alive_) Play(alive ? "Respawn" : "Death");
    alive_ = alive;
}

}  // namespace game
