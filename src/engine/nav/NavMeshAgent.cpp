/*
 * Keeps a walking agent's settings and path flags, and passes what touches the crowd or the mesh
 * to its NavigationSystem. OnEnable registers the agent and OnDisable takes it out again. Nothing
 * here sets system_ or crowdIndex_, so the methods that need them test them first and fall back to
 * a plain answer. remainingDistance and hasPath build on pathPending, which joins the agent's own
 * deferred flag with the crowd's target state.
 */
#include "engine/nav/NavMeshAgent.h"

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Runtime.h"
#include "engine/data/FieldCodec.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavigationSystem.h"

#include <DetourCrowd.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

void ClampField(const NavMeshAgent& agent, const char* field, float& value, float low, float high)
{
    // NaN and both infinities become low, not the nearer end: an infinite speed turns into 0. NaN
    // never equals clamped, so it is reported too.
    const float clamped = std::isfinite(value) ? std::clamp(value, low, high) : low;
    if (clamped == value) return;
    Log::Error("NavMeshAgent of '{}': {} {} is out of range; using {}", agent.gameObject().name(), field, value,
               clamped);
    value = clamped;
}

} // namespace

void NavMeshAgent::Awake()
{
    constexpr float kMax = 1000.0f;
    ClampField(*this, "speed", speed, 0.0f, kMax);
    ClampField(*this, "acceleration", acceleration, 0.0f, kMax);
    ClampField(*this, "angularSpeed", angularSpeed, 0.0f, 100000.0f);
    ClampField(*this, "stoppingDistance", stoppingDistance, 0.0f, kMax);
    ClampField(*this, "radius", radius, 0.01f, kMaxRadius);
    ClampField(*this, "height", height, 0.01f, kMax);
    ClampField(*this, "baseOffset", baseOffset, -kMax, kMax);
}

void NavMeshAgent::OnEnable() { Runtime::Current().GetOrAddSubsystem<NavigationSystem>().Register(*this); }

void NavMeshAgent::OnDisable()
{
    if (system_) system_->Unregister(*this);
    hasDestination_ = false;
    arrived_ = false;
    targetDeferred_ = false;
    velocity_ = desiredVelocity_ = glm::vec3(0.0f);
}

bool NavMeshAgent::SetDestination(const glm::vec3& target)
{
    if (!system_) {
        Log::Error("NavMeshAgent on '{}': SetDestination needs an active agent on the navigation mesh",
                   gameObject().name());
        return false;
    }
    return system_->SetDestination(*this, target);
}

void NavMeshAgent::ResetPath()
{
    hasDestination_ = false;
    arrived_ = false;
    targetDeferred_ = false;
    if (system_ && crowdIndex_ >= 0) system_->Halt(*this);
}

bool NavMeshAgent::Warp(const glm::vec3& position)
{
    if (!system_ || !system_->navMesh()) return false;
    // The transform is baseOffset above the floor, so a position at height 5 with an offset of 1
    // looks for floor around 4.
    const glm::vec3 standing = position - glm::vec3(0.0f, baseOffset, 0.0f);
    glm::vec3 nearest(0.0f);
    const NavMeshData& mesh = *system_->navMesh();
    // The search comes before the agent is taken off the mesh, so a warp to a place without floor
    // leaves its position and path alone.
    if (mesh.FindNearest(standing, mesh.agentQueryExtents(), nearest, NavMesh::AllAreas) == 0) return false;
    system_->Unplace(*this);
    ResetPath();
    return system_->Place(*this, nearest);
}

void NavMeshAgent::CompleteOffMeshLink()
{
    if (system_) system_->FinishLink(*this);
}

void NavMeshAgent::SetIsStopped(bool stopped)
{
    if (stopped_ == stopped) return;
    stopped_ = stopped;
    // The new flag is kept even when there is nothing to halt yet. An agent crossing a link is
    // neither halted nor given a target here.
    if (!system_ || crowdIndex_ < 0 || link_.active) return;
    if (stopped_) system_->Halt(*this);
    else if (hasDestination_ && !arrived_) system_->RequestTarget(*this);
}

float NavMeshAgent::remainingDistance() const
{
    if (!hasDestination_ || !system_) return 0.0f;
    // Infinity, so that a test against stoppingDistance does not take an unfinished search for an
    // arrival.
    if (pathPending()) return Mathf::Infinity;
    return system_->RemainingDistance(*this);
}

bool NavMeshAgent::hasPath() const
{
    if (!hasDestination_ || !system_ || crowdIndex_ < 0) return false;
    const int state = system_->TargetState(*this);
    return state != DT_CROWDAGENT_TARGET_FAILED && !pathPending();
}

bool NavMeshAgent::pathPending() const
{
    if (!hasDestination_ || !system_ || crowdIndex_ < 0) return false;
    // A deferred target has not been asked of the crowd yet, so the crowd's state would say
    // nothing about it.
    if (targetDeferred_) return true;
    const int state = system_->TargetState(*this);
    return state == DT_CROWDAGENT_TARGET_REQUESTING || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

bool NavMeshAgent::isOnOffMeshLink() const
{
    return link_.active || (system_ && system_->CrowdCrossingLink(*this));
}

void NavMeshAgent::SetVelocity(const glm::vec3& velocity)
{
    if (system_) system_->SetVelocity(*this, velocity);
    else velocity_ = velocity;
}

void NavMeshAgent::Describe(FieldList<NavMeshAgent> fields)
{
    fields.Field("speed", &NavMeshAgent::speed)
        .Field("acceleration", &NavMeshAgent::acceleration)
        .Field("angularSpeed", &NavMeshAgent::angularSpeed)
        .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .Field("radius", &NavMeshAgent::radius)
        .Field("height", &NavMeshAgent::height)
        .Field("baseOffset", &NavMeshAgent::baseOffset)
        .Field("updatePosition", &NavMeshAgent::updatePosition)
        .Field("updateRotation", &NavMeshAgent::updateRotation)
        .Field("autoTraverseOffMeshLink", &NavMeshAgent::autoTraverseOffMeshLink);
}

} // namespace engine
