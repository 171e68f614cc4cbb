#pragma once
// What a client's own character did over a run, counted on that client after every frame:
// jumps, seconds of jetpack flight, shots started, deaths and respawns, and the hit points it
// took from others and dealt to them.
#include <map>

namespace game {

struct PlayCounts {
    int jumps = 0;
    double jetpackSeconds = 0;
    int shotsFired = 0;  // presses of the trigger that started firing
    int deaths = 0;
    int respawns = 0;
    double damageDealt = 0;  // hit points, as this client's copies of the others lost them
    double damageTaken = 0;
};

class PlayStats {
public:
    // After the client's frame, with its world current; `dt` is the frame's time.
    void Sample(float dt);
    const PlayCounts& Counts() const { return counts_; }

private:
    PlayCounts counts_;
    bool seenOurs_ = false;
    int ourViewId_ = 0;
    float ourHp_ = 0;
    float vertVelocity_ = 0;
    bool shooting_ = false;
    // The hit points each other character had at the last frame, by view identifier.
    std::map<int, float> othersHp_;
};

}  // namespace game
