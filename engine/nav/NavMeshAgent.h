#pragma once
// Walks its object over the navigation mesh towards a destination, along the path corridor:
// it speeds up and slows down with `acceleration`, turns at `angularSpeed` and stops
// `stoppingDistance` short of the end. A destination off the mesh means the nearest point on it.
// A disabled agent leaves its transform alone.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/nav/NavigationWorld.h"

class dtPathCorridor;

namespace engine {

class NavMeshAgent : public Component {
    TR_COMPONENT(NavMeshAgent, Component)
public:
    NavMeshAgent();
    ~NavMeshAgent() override;

    float speed = 3.5f;        // units per second
    float angularSpeed = 120;  // degrees per second
    float acceleration = 8;    // units per second squared
    float stoppingDistance = 0;
    bool autoBraking = true;
    float baseOffset = 0;  // the object's origin above the mesh
    bool updatePosition = true;
    bool updateRotation = true;

    // False (with an error line) when the agent is not on the mesh or the target is nowhere
    // near it.
    bool SetDestination(const Vec3& target);
    const Vec3& Destination() const { return destination_; }
    void ResetPath();
    void Stop() { stopped_ = true; }
    void Resume() { stopped_ = false; }
    bool IsStopped() const { return stopped_; }
    void SetStopped(bool stopped) { stopped_ = stopped; }
    bool HasPath() const { return hasPath_; }
    bool PathPending() const { return false; }  // paths are found at once
    NavMeshPathStatus PathStatus() const { return status_; }
    // Along the path from where the agent is to its end.
    float RemainingDistance() const;
    // Places the agent at the mesh point nearest to `position` without walking there.
    bool Warp(const Vec3& position);
    bool IsOnNavMesh() const;
    const Vec3& Velocity() const { return velocity_; }
    std::vector<Vec3> PathCorners() const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    static void Reflect(TypeBuilder<NavMeshAgent>& t);

    // One movement step of `dt` seconds (Update calls it with the frame time).
    void Step(float dt);

private:
    bool Place(const Vec3& position);
    float GroundHeight(const Vec3& onMesh) const;
    NavigationWorld* Navigation() const;

    std::unique_ptr<dtPathCorridor> corridor_;
    std::uint64_t generation_ = 0;
    bool placed_ = false;
    bool hasPath_ = false;
    bool stopped_ = false;
    NavMeshPathStatus status_ = NavMeshPathStatus::PathInvalid;
    Vec3 destination_;
    Vec3 velocity_;
};

}  // namespace engine
