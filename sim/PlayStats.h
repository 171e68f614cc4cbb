#pragma once
// What a client's own character did over a run, counted on that client: jumps, seconds of
// jetpack flight, trigger pulls, deaths and respawns (from the character's own events), the hit
// points it took (as its owner applied them) and those it dealt, as this client's copies of the
// others lost them to it, and who killed it each time.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace game {

class CharacterMotor;

struct PlayCounts {
    int jumps = 0;
    double jetpackSeconds = 0;
    int shotsFired = 0;  // presses of the trigger that started firing
    int deaths = 0;
    int respawns = 0;
    double damageDealt = 0;
    double damageTaken = 0;
    double vehicleSeconds = 0;  // sitting in a vehicle, driving or riding along
    int vehiclesEntered = 0;
    // Other players killed under a vehicle this character drove.
    int runOverKills = 0;
    // The name of whoever killed the character at each of its deaths, in order; "" when nobody
    // (a fall, or a killer who has left).
    std::vector<std::string> killedBy;
};

class PlayStats {
public:
    PlayStats() = default;
    PlayStats(const PlayStats&) = delete;
    PlayStats& operator=(const PlayStats&) = delete;
    ~PlayStats();

    // After the client's frame, with its world current; `dt` is the frame's time.
    void Sample(float dt);
    const PlayCounts& Counts() const { return counts_; }

private:
    void Listen(CharacterMotor* motor);
    void SampleLife(float hp);

    PlayCounts counts_;
    bool seenOurs_ = false;
    int ourViewId_ = 0;
    float ourHp_ = 0;
    float vertVelocity_ = 0;
    bool shooting_ = false;
    bool inVehicle_ = false;
    int drivenVehicleViewId_ = 0;  // the last vehicle it drove
    engine::Ref<CharacterMotor> listened_;
    engine::EventToken crashed_ = 0, respawned_ = 0, damaged_ = 0;
    // The hit points each other character had at the last frame, by view identifier.
    std::map<int, float> othersHp_;
};

}  // namespace game
