/*
 * Simulates particles on the CPU. Update passes the frame time to Simulate, which ages and moves
 * living particles, drops the dead ones and then adds new ones through Emit and Spawn. Play and
 * Stop set the flags it reads: emitting_ gates new particles, while playing_ outlasts it until the
 * last particle has gone.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ActiveComponents.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/MathUtil.h"

namespace engine {

TR_REGISTER_COMPONENT(ParticleSystem)

namespace {
constexpr float kGravity = -9.81f;
}

void ParticleSystem::OnEnable() {
    ActiveComponents<ParticleSystem>::Add(this);
    // Seeded once, so enabling again continues the random sequence instead of repeating it.
    if (!seeded_) {
        // Each effect draws from its own numbers, so effects never shift the game's random ones.
        random_.Seed(0x9E3779B97F4A7C15ull ^ Sequence());
        seeded_ = true;
    }
    if (playOnAwake) Restart();
}

void ParticleSystem::OnDisable() {
    ActiveComponents<ParticleSystem>::Remove(this);
    Stop(true);
}

void ParticleSystem::Restart() {
    Clear();
    Play();
    // Must follow Play, since Simulate emits only while emitting_ is set. A 5 second effect runs
    // about 150 steps here.
    if (prewarm && looping) {
        constexpr float kStep = 1.0f / 30;
        for (float t = 0; t < duration; t += kStep) Simulate(kStep);
    }
}

void ParticleSystem::Play() {
    playing_ = true;
    emitting_ = true;
    time_ = 0;
    emitDebt_ = 0;
    burstDone_ = false;
}

void ParticleSystem::Stop(bool clear) {
    emitting_ = false;
    if (clear) {
        Clear();
        playing_ = false;
    }
}

void ParticleSystem::Spawn() {
    // At the cap the spawn is dropped for good, as Simulate has already taken it off emitDebt_.
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    Particle p;
    Vec3 direction{0, 0, 1};
    Vec3 offset;
    switch (shape) {
        case ParticleShape::Point:
            direction = random_.OnUnitSphere();
            break;
        case ParticleShape::Sphere:
            direction = random_.OnUnitSphere();
            offset = direction * (shapeRadius * random_.Value());
            break;
        case ParticleShape::Cone: {
            // The square root keeps directions from crowding around the axis: a draw of 0.25 gives
            // half of shapeAngle, not a quarter.
            float angle = shapeAngle * Math::Deg2Rad * std::sqrt(random_.Value());
            float around = random_.Range(0.0f, 2 * Math::Pi);
            direction = {std::sin(angle) * std::cos(around), std::sin(angle) * std::sin(around),
                         std::cos(angle)};
            Vec2 disc = random_.InsideUnitCircle() * shapeRadius;
            offset = {disc.x, disc.y, 0};
            break;
        }
    }
    float speed = random_.Range(startSpeed.x, startSpeed.y);
    p.velocity = direction * speed;
    p.position = offset;
    // World-space particles use the transform only at birth, so they stay behind when the emitter
    // moves.
    if (worldSpace) {
        const Transform& t = GetTransform();
        p.position = t.TransformPoint(offset);
        p.velocity = t.TransformDirection(p.velocity);
    }
    p.lifetime = std::max(0.01f, random_.Range(startLifetime.x, startLifetime.y));
    p.size = random_.Range(startSize.x, startSize.y);
    p.rotation = random_.Range(0.0f, 360.0f);
    particles_.push_back(p);
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) Spawn();
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    return Color::Lerp(startColor, endColor, p.lifetime > 0 ? p.age / p.lifetime : 1);
}

float ParticleSystem::SizeOf(const Particle& p) const {
    float t = p.lifetime > 0 ? Math::Clamp01(p.age / p.lifetime) : 1;
    return p.size * Math::Lerp(1, endSizeFactor, t);
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    Vec3 gravity{0, kGravity * gravityModifier, 0};
    // Local particles move along the emitter's own axes, so world down has to be turned into them.
    if (!worldSpace) gravity = GetTransform().InverseTransformDirection(gravity);
    // Exponential decay slows particles equally at any frame rate: drag 1 over half a second
    // leaves about 0.61 of the speed.
    float damping = drag > 0 ? std::exp(-drag * dt) : 1.0f;
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity = (p.velocity + gravity * dt) * damping;
        p.position += p.velocity * dt;
    }
    // Done before emitting, so the dead free their places under maxParticles.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!emitting_) return;
    if (!burstDone_) {
        Emit(burstCount);
        burstDone_ = true;
    }
    // The fraction is carried over: at 10 per second and steps of 0.016, the seventh step reaches
    // 1.12, emits one and keeps 0.12.
    emitDebt_ += emissionRate * dt;
    int count = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(count);
    Emit(count);
    time_ += dt;
    if (time_ >= duration) {
        if (looping) {
            // Keeps the overshoot so cycles don't drift; the floor avoids fmod by zero. The next
            // cycle's burst comes with the next Simulate call.
            time_ = std::fmod(time_, std::max(duration, 1e-3f));
            burstDone_ = false;
        } else {
            emitting_ = false;
        }
    }
}

void ParticleSystem::Update() {
    Simulate(Time::DeltaTime());
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

}  // namespace engine
