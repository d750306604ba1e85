#pragma once

#include "engine/core/Subsystem.h"
#include "engine/nav/NavMeshBuildInput.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class dtCrowd;
struct dtCrowdAgent;

namespace engine {

class CorridorCorners;
class NavMeshAgent;
class NavMeshData;

// Owns the active scene's navigation mesh and the crowd of agents walking on it. When a scene
// with a NavMeshSettings component has loaded, its mesh is loaded from the cache or built from
// the geometry the geometry source gathers for the settings' layer mask, plus the scene's
// off-mesh links. Agents are moved in AnimateStep, once per frame.
class NavigationSystem : public Subsystem {
public:
    using GeometrySource = std::function<NavMeshBuildInput(Scene& scene, int layerMask)>;

    // Where scene geometry comes from instead of the scene's static colliders (tests and tools);
    // an empty source restores the colliders. Shared by every runtime.
    static void SetGeometrySource(GeometrySource source);
    // The current runtime's navigation system, or nullptr when it has none yet.
    static NavigationSystem* Find();

    NavigationSystem();
    ~NavigationSystem() override;
    NavigationSystem(const NavigationSystem&) = delete;
    NavigationSystem& operator=(const NavigationSystem&) = delete;

    void OnSceneLoaded(Scene& scene) override;
    void OnSceneUnloading(Scene& scene) override;
    void AnimateStep(float deltaTime, float unscaledDeltaTime) override;

    // Makes the scene's mesh from its NavMeshSettings; false (and no mesh) when the scene has no
    // settings or the build fails.
    bool BuildFor(Scene& scene);
    // Puts a ready mesh in place for the agents and queries; nullptr takes it away.
    void SetNavMesh(std::unique_ptr<NavMeshData> mesh);
    const NavMeshData* navMesh() const { return mesh_.get(); }
    // Whether the current mesh was read from the cache rather than built.
    bool meshFromCache() const { return meshFromCache_; }

private:
    friend class NavMeshAgent;

    struct CrowdDeleter {
        void operator()(dtCrowd* crowd) const;
    };
    // How far an agent on the crowd could come this frame, beyond its radius, were it moving.
    struct Reach {
        NavMeshAgent* agent;
        const dtCrowdAgent* crowdAgent;
        float beyondRadius;
    };

    void Register(NavMeshAgent& agent);
    void Unregister(NavMeshAgent& agent);
    bool Place(NavMeshAgent& agent, const glm::vec3& position);
    void Unplace(NavMeshAgent& agent);
    bool SetDestination(NavMeshAgent& agent, const glm::vec3& target);
    void RequestTarget(NavMeshAgent& agent);
    void Halt(NavMeshAgent& agent);
    // Before the crowd drops an agent's path search, still running in its queue.
    void NoteDroppedSearch(const NavMeshAgent& agent);
    void SetVelocity(NavMeshAgent& agent, const glm::vec3& velocity);
    void FinishLink(NavMeshAgent& agent);
    float RemainingDistance(const NavMeshAgent& agent) const;
    int TargetState(const NavMeshAgent& agent) const;
    bool CrowdCrossingLink(const NavMeshAgent& agent) const;
    // A new crowd (after a new mesh, or when the old one is full) with every agent put back.
    void RecreateCrowd(int capacity);
    void MoveOver(NavMeshAgent& agent, const dtCrowdAgent& was);

    void FollowExternalMove(NavMeshAgent& agent);
    // Resting agents that another agent could touch this frame rejoin the crowd's work, since
    // the crowd pushes touching agents apart.
    void WakeAgentsWithinReach(float deltaTime);
    // Whether the crowd's update would change anything: someone walks in it or crosses a link on
    // its own, a path is asked for or being found, or a dropped search may still be running.
    bool CrowdHasWork() const;
    void Wake(NavMeshAgent& agent);
    void Settle(NavMeshAgent& agent);
    // Other agents the crowd would count as neighbours of this one, up to the crowd's limit.
    int NeighboursInRange(const NavMeshAgent& agent) const;
    bool Steer(NavMeshAgent& agent, float deltaTime);
    bool MayCoast(const NavMeshAgent& agent, bool clearOfStop, float deltaTime) const;
    void Coast(NavMeshAgent& agent, float deltaTime);
    // Agents the crowd would update this frame with nobody near step on their own after it; the
    // others get the walls around them the crowd would have gathered meanwhile.
    void SplitOffLoneAgents(float deltaTime);
    bool MayWalkAlone(const Reach& reach, float deltaTime) const;
    bool FarFromOthers(const Reach& reach) const;
    void WalkAlone(NavMeshAgent& agent, float deltaTime);
    void FollowCorners(const NavMeshAgent& agent, dtCrowdAgent& crowdAgent, float* desired);
    void TryEnterLink(NavMeshAgent& agent, float deltaTime);
    void CrossLink(NavMeshAgent& agent, float deltaTime);
    void CheckArrival(NavMeshAgent& agent);
    void WriteBack(NavMeshAgent& agent, float deltaTime);

    static inline GeometrySource geometrySource_;

    std::unique_ptr<NavMeshData> mesh_;
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd_;
    // Grows by doubling when full; a match seldom has more agents on the move at once.
    int crowdCapacity_ = 16;
    std::uint32_t steps_ = 0;
    // Crowd updates to come that must run for the sake of a dropped path search.
    int droppedSearchUpdates_ = 0;
    std::vector<NavMeshAgent*> agents_;
    std::vector<Reach> reaches_;
    // By crowd index: the corners of agents walking alone.
    std::vector<CorridorCorners> corridorCorners_;
    Scene* meshScene_ = nullptr;
    bool meshFromCache_ = false;
};

} // namespace engine
