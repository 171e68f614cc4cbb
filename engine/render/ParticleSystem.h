#pragma once
// Billboard particles for flames, smoke, sparks and blood: emitted over time and in bursts
// from a point, sphere or cone, each with its own life, speed, size and colour fading from
// start to end. An effect that plays on awake restarts whenever its object is activated, so a
// pooled effect plays again each time it is spawned. Simulated headless too.
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Color.h"
#include "engine/math/RandomSource.h"
#include "engine/render/Material.h"

namespace engine {

TR_ENUM(ParticleShape, int, Point = 0, Sphere, Cone)

struct Particle {
    Vec3 position;
    Vec3 velocity;
    float age = 0;
    float lifetime = 1;
    float size = 1;
    float rotation = 0;
};

class ParticleSystem : public Component {
    TR_COMPONENT(ParticleSystem, Component)
public:
    float duration = 5;
    bool looping = true;
    bool playOnAwake = true;
    bool prewarm = false;      // a looping effect starts as if it had run a whole cycle
    Vec2 startLifetime{1, 1};  // random between the two
    Vec2 startSpeed{5, 5};
    Vec2 startSize{0.5f, 0.5f};
    float endSizeFactor = 1;  // size at the end of a life, as a factor of the start size
    Color startColor = Color::White();
    Color endColor{1, 1, 1, 0};
    float gravityModifier = 0;
    float drag = 0;
    float emissionRate = 10;  // per second
    int burstCount = 0;       // at the start of every cycle
    int maxParticles = 1000;
    ParticleShape shape = ParticleShape::Cone;
    float shapeAngle = 25;  // cone half angle, degrees
    float shapeRadius = 0.1f;
    bool worldSpace = true;
    BlendMode blend = BlendMode::Additive;
    AssetRef<Texture> texture;  // empty: a soft dot

    static void Reflect(TypeBuilder<ParticleSystem>& t) {
        t.Field("duration", &ParticleSystem::duration)
            .Field("looping", &ParticleSystem::looping)
            .Field("playOnAwake", &ParticleSystem::playOnAwake)
            .Field("prewarm", &ParticleSystem::prewarm)
            .Field("startLifetime", &ParticleSystem::startLifetime)
            .Field("startSpeed", &ParticleSystem::startSpeed)
            .Field("startSize", &ParticleSystem::startSize)
            .Field("endSizeFactor", &ParticleSystem::endSizeFactor)
            .Field("startColor", &ParticleSystem::startColor)
            .Field("endColor", &ParticleSystem::endColor)
            .Field("gravityModifier", &ParticleSystem::gravityModifier)
            .Field("drag", &ParticleSystem::drag)
            .Field("emissionRate", &ParticleSystem::emissionRate)
            .Field("burstCount", &ParticleSystem::burstCount)
            .Field("maxParticles", &ParticleSystem::maxParticles)
            .Field("shape", &ParticleSystem::shape)
            .Field("shapeAngle", &ParticleSystem::shapeAngle)
            .Field("shapeRadius", &ParticleSystem::shapeRadius)
            .Field("worldSpace", &ParticleSystem::worldSpace)
            .Field("blend", &ParticleSystem::blend)
            .Field("texture", &ParticleSystem::texture);
        t.Method("Play", &ParticleSystem::Play).Method("Stop", &ParticleSystem::StopEmitting);
    }

    // Starts emitting from the beginning of a cycle (particles alive stay).
    void Play();
    // Stops emitting; living particles fade out unless `clear`.
    void Stop(bool clear = false);
    void StopEmitting() { Stop(false); }
    void Clear() { particles_.clear(); }
    void Restart();
    void Emit(int count);
    // Emitting, or particles of this play still alive.
    bool IsPlaying() const { return playing_ && (emitting_ || !particles_.empty()); }
    bool IsEmitting() const { return emitting_; }
    bool IsAlive() const { return !particles_.empty() || emitting_; }
    int ParticleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& Particles() const { return particles_; }
    float Time() const { return time_; }
    // The colour and size of a particle now.
    Color ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Simulate(float dt);

private:
    void Spawn();
    std::vector<Particle> particles_;
    RandomSource random_{7};
    bool seeded_ = false;
    bool playing_ = false;
    bool emitting_ = false;
    float time_ = 0;
    float emitDebt_ = 0;
    bool burstDone_ = false;
};

}  // namespace engine
