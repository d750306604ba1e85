#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Vector.h"
#include "engine/data/FieldListFwd.h"

#include <cstdint>

namespace engine {

class NavigationSystem;

// Walks its object over the scene's navigation mesh towards a destination, steering around other
// agents. Agents move once per frame, after Update and the routines (the navigation system's
// AnimateStep), so a destination set in Update is followed the same frame and LateUpdate sees the
// new position. The agent stands on the mesh `baseOffset` below its transform.
//
// Crossing an off-mesh link the agent goes in a straight line at its speed to the link's start
// and then to its end; without autoTraverseOffMeshLink it waits at the start until
// CompleteOffMeshLink puts it at the end.
class NavMeshAgent : public Behaviour {
public:
    // Larger agents would need a coarser neighbour grid for the whole crowd.
    static constexpr float kMaxRadius = 4.0f;

    float speed = 3.5f;
    float acceleration = 8.0f;
    float angularSpeed = 120.0f; // degrees per second
    float stoppingDistance = 0.0f;
    float radius = 0.5f;
    float height = 2.0f;
    float baseOffset = 0.0f;
    bool updatePosition = true;
    bool updateRotation = true;
    bool autoTraverseOffMeshLink = true;

    // False, leaving the current path alone, when the agent is not on the mesh or no floor is
    // near the target. The destination is the floor point nearest to the target.
    bool SetDestination(const glm::vec3& target);
    Vector3 destination() const { return destination_; }
    void ResetPath();
    // Puts the agent on the mesh at that point, dropping its path; false when no floor is near.
    bool Warp(const glm::vec3& position);
    void CompleteOffMeshLink();

    bool isStopped() const { return stopped_; }
    void SetIsStopped(bool stopped);
    // Along the path to the destination; 0 without a path and infinity while one is being found.
    float remainingDistance() const;
    bool hasPath() const;
    bool pathPending() const;
    bool isOnNavMesh() const { return crowdIndex_ >= 0; }
    bool isOnOffMeshLink() const;
    Vector3 velocity() const { return velocity_; }
    // Takes over the agent's velocity for the next step; steering then works from it.
    void SetVelocity(const glm::vec3& velocity);
    Vector3 desiredVelocity() const { return desiredVelocity_; }
    // Where the agent's transform belongs (the simulated position plus baseOffset), whether or
    // not updatePosition lets the agent move its transform there.
    Vector3 nextPosition() const { return nextPosition_; }

    // Content may hold speeds or sizes no agent can have; they are reported and clamped here.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Describe(FieldList<NavMeshAgent> fields);

private:
    friend class NavigationSystem;

    struct LinkCrossing {
        bool active = false;
        bool atStart = false;
        glm::vec3 start{0.0f};
        glm::vec3 end{0.0f};
    };

    NavigationSystem* system_ = nullptr;
    int crowdIndex_ = -1;
    bool hasDestination_ = false;
    bool arrived_ = false;
    bool stopped_ = false;
    // A destination set while crossing a link, asked for once the agent is off it.
    bool targetDeferred_ = false;
    // Halted and still, with nobody in reach: the crowd leaves it out of its work but keeps it
    // where it stands, for the others to steer around and be pushed back by.
    bool resting_ = false;
    // How the agent moves this frame when the crowd's update leaves it out.
    enum class OwnStep : std::uint8_t {
        None,
        // On at its velocity along its corridor.
        Coast,
        // The crowd's own steps for an agent with nobody near, less the checks a fixed mesh passes.
        Alone,
    };
    OwnStep ownStep_ = OwnStep::None;
    // The walls around an agent walking alone are gathered once the crowd needs them again, where
    // and as far around as the crowd would last have gathered them.
    struct DeferredBoundary {
        bool due = false;
        std::uint64_t poly = 0;
        glm::vec3 center{0.0f};
        float range = 0.0f;
    };
    DeferredBoundary deferredBoundary_;
    Vector3 destination_{0.0f, 0.0f, 0.0f};
    Vector3 nextPosition_{0.0f, 0.0f, 0.0f};
    Vector3 velocity_{0.0f, 0.0f, 0.0f};
    Vector3 desiredVelocity_{0.0f, 0.0f, 0.0f};
    LinkCrossing link_;
    std::uint64_t writtenChangeCount_ = 0;
};

} // namespace engine
