#include "engine/nav/NavigationSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/nav/ColliderGeometry.h"
#include "engine/nav/CorridorCorners.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshCache.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshSettings.h"
#include "engine/nav/OffMeshLink.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <limits>

namespace engine {

namespace {

// How close counts as there when the stopping distance is zero: the crowd slows agents down
// smoothly into the goal, so they approach it without ever quite touching it.
constexpr float kArrivalTolerance = 0.05f;
constexpr int kMaxStraightPath = 256;
// Covers the rounding of a measured way that runs nearly straight.
constexpr float kStraightLineSlack = 1e-3f;
// How far beyond two frames of its speed an agent is taken to reach when it decides whether a
// resting one must wake: the crowd's pushes between touching agents add a little to a step.
constexpr float kReachSlack = 0.1f;
// Frames between an agent's looks for a shortcut along its path, a ray cast on the mesh towards
// the corner after next: a found path seldom has one, and one taken a few frames late costs a few
// centimetres of way. Agents take turns, so each frame some of them look.
constexpr std::uint32_t kShortcutInterval = 4;
// An agent cruising on its own joins one crowd update in this many frames and keeps its velocity
// in between.
constexpr std::uint32_t kCoastInterval = 2;
// The crowd's own timings: a walking agent whose path stops short of its target looks for a new one
// once this long after the last and within this many polygons of the path's end, and agents take
// turns at looking for a shorter way once this long after their last look.
constexpr float kCrowdReplanDelay = 1.0f;
constexpr int kCrowdReplanLookahead = 10;
constexpr float kCrowdTopologyInterval = 0.5f;
// A path search the crowd was asked to drop runs on in its queue until it ends, and its place in
// the queue is freed a few updates later. The queue gives a search 4096 nodes at 100 an update, so
// one ends within 41 updates.
constexpr int kDroppedSearchUpdates = 64;
// The share of an agent's acceleration it plans to brake with before its stopping distance.
constexpr float kBrakingShare = 0.75f;

glm::vec3 ToVec(const float* v) { return glm::vec3(v[0], v[1], v[2]); }

bool IsZero(const float* v) { return v[0] == 0.0f && v[1] == 0.0f && v[2] == 0.0f; }

// Corners can lead onto a link only when the corridor runs through one; walking the corridor's
// polygons is far cheaper than finding its corners.
bool CorridorCrossesLink(const dtPathCorridor& corridor, const dtNavMesh& mesh)
{
    const dtPolyRef* path = corridor.getPath();
    for (int i = 0; i < corridor.getPathCount(); ++i) {
        const dtMeshTile* tile = nullptr;
        const dtPoly* poly = nullptr;
        if (dtStatusFailed(mesh.getTileAndPolyByRef(path[i], &tile, &poly)) ||
            poly->getType() == DT_POLYTYPE_OFFMESH_CONNECTION)
            return true;
    }
    return false;
}

// Avoidance samples velocities around the one the agent wants, which is the dear part of a crowd
// update. An agent asked to stand still gets a standing velocity from it anyway, and one with
// nobody near has nobody to avoid (its corridor already keeps it on the mesh).
bool NeedsAvoidance(const dtCrowdAgent& crowdAgent)
{
    if (crowdAgent.targetState == DT_CROWDAGENT_TARGET_VELOCITY && dtVlenSqr(crowdAgent.targetPos) == 0.0f)
        return false;
    // The neighbours found in the last update, within the collision query range: one that comes
    // in range is avoided a frame later, a few centimetres into a range of several metres.
    return crowdAgent.nneis > 0;
}

constexpr unsigned char kEveryUpdate = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_TOPO;

dtCrowdAgentParams ParamsFor(const NavMeshAgent& agent, float maxSpeed,
                             unsigned char updateFlags = kEveryUpdate | DT_CROWD_SEPARATION |
                                                         DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_OPTIMIZE_VIS)
{
    dtCrowdAgentParams params{};
    params.radius = std::clamp(agent.radius, 0.01f, NavMeshAgent::kMaxRadius);
    params.height = std::max(agent.height, 0.01f);
    params.maxAcceleration = std::max(agent.acceleration, 0.0f);
    params.maxSpeed = std::max(maxSpeed, 0.0f);
    params.collisionQueryRange = params.radius * 12.0f;
    params.pathOptimizationRange = params.radius * 30.0f;
    params.updateFlags = updateFlags;
    params.obstacleAvoidanceType = 0;
    params.separationWeight = 2.0f;
    params.queryFilterType = 0;
    params.userData = const_cast<NavMeshAgent*>(&agent);
    return params;
}

glm::vec3 AgentExtents(const NavMeshAgent& agent, const NavMeshData& mesh)
{
    const glm::vec3 meshExtents = mesh.agentQueryExtents();
    return glm::max(meshExtents, glm::vec3(agent.radius * 2.0f, agent.height, agent.radius * 2.0f));
}

} // namespace

void NavigationSystem::CrowdDeleter::operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }

void NavigationSystem::SetGeometrySource(GeometrySource source) { geometrySource_ = std::move(source); }

NavigationSystem* NavigationSystem::Find()
{
    return Runtime::Exists() ? Runtime::Current().GetSubsystem<NavigationSystem>() : nullptr;
}

NavigationSystem::NavigationSystem() = default;

NavigationSystem::~NavigationSystem()
{
    for (NavMeshAgent* agent : agents_) {
        agent->system_ = nullptr;
        agent->crowdIndex_ = -1;
    }
}

void NavigationSystem::OnSceneLoaded(Scene& scene)
{
    if (&scene == &Runtime::Current().persistentScene()) return;
    BuildFor(scene);
}

void NavigationSystem::OnSceneUnloading(Scene& scene)
{
    if (&scene == meshScene_) SetNavMesh(nullptr);
}

bool NavigationSystem::BuildFor(Scene& scene)
{
    NavMeshSettings* settingsComponent = nullptr;
    std::vector<OffMeshLink*> linkComponents;
    for (GameObject* root : scene.GetRootGameObjects()) {
        for (NavMeshSettings* found : root->GetComponentsInChildren<NavMeshSettings>(true)) {
            if (!settingsComponent) settingsComponent = found;
            else
                Log::Error("Scene '{}': NavMeshSettings on '{}' is ignored; '{}' already has them", scene.name(),
                           found->gameObject().name(), settingsComponent->gameObject().name());
        }
        for (OffMeshLink* link : root->GetComponentsInChildren<OffMeshLink>()) linkComponents.push_back(link);
    }
    if (!settingsComponent) return false;

    const std::string what = fmt::format("scene '{}'", scene.name());
    const NavMeshBuildSettings settings = settingsComponent->buildSettings();
    const NavMeshBuildInput input = geometrySource_ ? geometrySource_(scene, settings.layerMask)
                                                    : ColliderGeometry::Collect(scene, settings.layerMask);
    std::vector<NavMeshLinkInput> links;
    for (OffMeshLink* link : linkComponents) {
        if (!link->isActiveAndEnabled()) continue;
        if (!link->startTransform || !link->endTransform) {
            Log::Error("Navigation mesh of {}: OffMeshLink on '{}' lacks a startTransform or endTransform", what,
                       link->gameObject().name());
            continue;
        }
        links.push_back(NavMeshLinkInput{link->startTransform->position(), link->endTransform->position(),
                                         link->biDirectional, link->costOverride});
    }

    bool fromCache = false;
    std::optional<NavMeshBlob> blob = NavMeshCache::LoadOrBuild(input, settings, links, what, fromCache);
    std::unique_ptr<NavMeshData> mesh = blob ? NavMeshData::Create(*blob, settings) : nullptr;
    if (!mesh && fromCache) {
        Log::Error("Navigation mesh of {}: Detour refused the cached mesh; building it again", what);
        fromCache = false;
        blob = NavMeshBuilder::Build(input, settings, links, what);
        if (blob) {
            NavMeshCache::Store(NavMeshCache::Key(input, settings, links), *blob);
            mesh = NavMeshData::Create(*blob, settings);
        }
    }
    SetNavMesh(std::move(mesh));
    if (!mesh_) return false;
    meshScene_ = &scene;
    meshFromCache_ = fromCache;
    return true;
}

void NavigationSystem::SetNavMesh(std::unique_ptr<NavMeshData> mesh)
{
    for (NavMeshAgent* agent : agents_) {
        agent->link_ = {};
        agent->crowdIndex_ = -1;
        agent->resting_ = false;
    }
    crowd_.reset();
    // What they hold belongs to the old mesh.
    corridorCorners_.clear();
    mesh_ = std::move(mesh);
    meshScene_ = nullptr;
    meshFromCache_ = false;
    if (mesh_) RecreateCrowd(crowdCapacity_);
}

void NavigationSystem::RecreateCrowd(int capacity)
{
    // The old crowd stays until its agents have moved over.
    const std::unique_ptr<dtCrowd, CrowdDeleter> previous = std::move(crowd_);
    crowd_.reset(dtAllocCrowd());
    crowdCapacity_ = capacity;
    corridorCorners_.resize(static_cast<std::size_t>(capacity));
    if (!crowd_ || !crowd_->init(capacity, NavMeshAgent::kMaxRadius, &mesh_->detourMesh())) {
        Log::Error("Navigation: out of memory for a crowd of {} agents", capacity);
        crowd_.reset();
        for (NavMeshAgent* agent : agents_) {
            agent->crowdIndex_ = -1;
            agent->resting_ = false;
            agent->link_ = {};
        }
        return;
    }
    dtObstacleAvoidanceParams avoidance = *crowd_->getObstacleAvoidanceParams(0);
    avoidance.velBias = 0.5f;
    avoidance.adaptiveDivs = 7;
    avoidance.adaptiveRings = 2;
    avoidance.adaptiveDepth = 3;
    crowd_->setObstacleAvoidanceParams(0, &avoidance);
    dtQueryFilter* filter = crowd_->getEditableFilter(0);
    const std::vector<float>& costs = mesh_->blob().areaCosts;
    for (std::size_t area = 0; area < costs.size(); ++area) filter->setAreaCost(static_cast<int>(area), costs[area]);

    for (NavMeshAgent* agent : agents_) {
        if (previous) {
            if (agent->crowdIndex_ >= 0) MoveOver(*agent, *previous->getAgent(agent->crowdIndex_));
            continue;
        }
        // After a new mesh every enabled agent tries to get on it.
        if (Place(*agent, glm::vec3(agent->transform().position()) - glm::vec3(0.0f, agent->baseOffset, 0.0f)) &&
            agent->hasDestination_ && !agent->stopped_ && !agent->arrived_)
            RequestTarget(*agent);
    }
}

// Into a grown crowd an agent goes on as it was: where it stands, its speed, its way and its target.
void NavigationSystem::MoveOver(NavMeshAgent& agent, const dtCrowdAgent& was)
{
    agent.crowdIndex_ = crowd_->addAgent(was.npos, &was.params);
    // The new crowd gathers the walls anew.
    agent.deferredBoundary_ = {};
    if (agent.crowdIndex_ < 0) {
        agent.resting_ = false;
        agent.link_ = {};
        return;
    }
    dtCrowdAgent& now = *crowd_->getEditableAgent(agent.crowdIndex_);
    now.state = was.state;
    now.partial = was.partial;
    now.corridor.reset(was.corridor.getFirstPoly(), was.corridor.getPos());
    now.corridor.setCorridor(was.corridor.getTarget(), was.corridor.getPath(), was.corridor.getPathCount());
    now.topologyOptTime = was.topologyOptTime;
    std::copy(std::begin(was.neis), std::end(was.neis), std::begin(now.neis));
    now.nneis = was.nneis;
    now.desiredSpeed = was.desiredSpeed;
    dtVcopy(now.npos, was.npos);
    dtVcopy(now.dvel, was.dvel);
    dtVcopy(now.nvel, was.nvel);
    dtVcopy(now.vel, was.vel);
    std::copy(std::begin(was.cornerVerts), std::end(was.cornerVerts), std::begin(now.cornerVerts));
    std::copy(std::begin(was.cornerFlags), std::end(was.cornerFlags), std::begin(now.cornerFlags));
    std::copy(std::begin(was.cornerPolys), std::end(was.cornerPolys), std::begin(now.cornerPolys));
    now.ncorners = was.ncorners;
    now.targetState = was.targetState;
    now.targetRef = was.targetRef;
    dtVcopy(now.targetPos, was.targetPos);
    now.targetReplan = was.targetReplan;
    now.targetReplanTime = was.targetReplanTime;
    // The old crowd's path searches end with it.
    if (was.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
        was.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH)
        crowd_->requestMoveTarget(agent.crowdIndex_, was.targetRef, was.targetPos);
}

void NavigationSystem::Register(NavMeshAgent& agent)
{
    agent.system_ = this;
    agents_.push_back(&agent);
    if (crowd_) Place(agent, glm::vec3(agent.transform().position()) - glm::vec3(0.0f, agent.baseOffset, 0.0f));
}

void NavigationSystem::Unregister(NavMeshAgent& agent)
{
    Unplace(agent);
    agent.system_ = nullptr;
    std::erase(agents_, &agent);
}

bool NavigationSystem::Place(NavMeshAgent& agent, const glm::vec3& position)
{
    if (!crowd_ || !mesh_) return false;
    glm::vec3 nearest(0.0f);
    if (mesh_->FindNearest(position, AgentExtents(agent, *mesh_), nearest, NavMesh::AllAreas) == 0) {
        Log::Error("NavMeshAgent on '{}': ({}, {}, {}) is not close enough to the navigation mesh",
                   agent.gameObject().name(), position.x, position.y, position.z);
        return false;
    }
    const dtCrowdAgentParams params = ParamsFor(agent, agent.speed);
    int index = crowd_->addAgent(&nearest.x, &params);
    if (index < 0) {
        RecreateCrowd(crowdCapacity_ * 2);
        if (!crowd_) return false;
        index = crowd_->addAgent(&nearest.x, &params);
        if (index < 0) return false;
    }
    agent.crowdIndex_ = index;
    agent.resting_ = false;
    agent.link_ = {};
    agent.deferredBoundary_ = {};
    agent.nextPosition_ = nearest + glm::vec3(0.0f, agent.baseOffset, 0.0f);
    agent.velocity_ = glm::vec3(0.0f);
    agent.desiredVelocity_ = glm::vec3(0.0f);
    if (agent.updatePosition) agent.transform().SetPosition(agent.nextPosition_);
    agent.writtenChangeCount_ = agent.transform().changeCount();
    return true;
}

void NavigationSystem::Unplace(NavMeshAgent& agent)
{
    if (crowd_ && agent.crowdIndex_ >= 0) {
        NoteDroppedSearch(agent);
        crowd_->removeAgent(agent.crowdIndex_);
    }
    agent.crowdIndex_ = -1;
    agent.resting_ = false;
    agent.link_ = {};
    agent.deferredBoundary_ = {};
}

bool NavigationSystem::SetDestination(NavMeshAgent& agent, const glm::vec3& target)
{
    if (agent.crowdIndex_ < 0) {
        Log::Error("NavMeshAgent on '{}': SetDestination needs an active agent on the navigation mesh",
                   agent.gameObject().name());
        return false;
    }
    glm::vec3 nearest(0.0f);
    if (mesh_->FindNearest(target, AgentExtents(agent, *mesh_) * 2.0f, nearest, NavMesh::AllAreas) == 0)
        return false;
    agent.destination_ = nearest;
    agent.hasDestination_ = true;
    agent.arrived_ = false;
    if (agent.link_.active) agent.targetDeferred_ = true;
    else if (!agent.stopped_) RequestTarget(agent);
    return true;
}

void NavigationSystem::RequestTarget(NavMeshAgent& agent)
{
    glm::vec3 nearest(0.0f);
    const dtPolyRef ref = mesh_->FindNearest(agent.destination_, AgentExtents(agent, *mesh_) * 2.0f, nearest,
                                             NavMesh::AllAreas);
    if (ref == 0) return;
    Wake(agent);
    NoteDroppedSearch(agent);
    crowd_->requestMoveTarget(agent.crowdIndex_, ref, &nearest.x);
}

void NavigationSystem::NoteDroppedSearch(const NavMeshAgent& agent)
{
    if (crowd_->getAgent(agent.crowdIndex_)->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH)
        droppedSearchUpdates_ = kDroppedSearchUpdates;
}

void NavigationSystem::Halt(NavMeshAgent& agent)
{
    if (agent.crowdIndex_ < 0) return;
    const float zero[3] = {0.0f, 0.0f, 0.0f};
    NoteDroppedSearch(agent);
    crowd_->requestMoveVelocity(agent.crowdIndex_, zero);
}

void NavigationSystem::SetVelocity(NavMeshAgent& agent, const glm::vec3& velocity)
{
    agent.velocity_ = velocity;
    if (agent.crowdIndex_ < 0) return;
    Wake(agent);
    dtVcopy(crowd_->getEditableAgent(agent.crowdIndex_)->vel, &velocity.x);
}

int NavigationSystem::TargetState(const NavMeshAgent& agent) const
{
    if (!crowd_ || agent.crowdIndex_ < 0) return DT_CROWDAGENT_TARGET_NONE;
    return crowd_->getAgent(agent.crowdIndex_)->targetState;
}

bool NavigationSystem::CrowdCrossingLink(const NavMeshAgent& agent) const
{
    return crowd_ && agent.crowdIndex_ >= 0 &&
           crowd_->getAgent(agent.crowdIndex_)->state == DT_CROWDAGENT_STATE_OFFMESH;
}

float NavigationSystem::RemainingDistance(const NavMeshAgent& agent) const
{
    if (!crowd_ || agent.crowdIndex_ < 0) return 0.0f;
    const dtCrowdAgent* crowdAgent = crowd_->getAgent(agent.crowdIndex_);
    const dtPathCorridor& corridor = crowdAgent->corridor;
    glm::vec3 from = ToVec(crowdAgent->npos);
    // A halted agent (arrived or stopped) has no corridor left to measure along.
    if (!agent.link_.active && crowdAgent->targetState == DT_CROWDAGENT_TARGET_VELOCITY) {
        NavMeshPath path;
        if (!mesh_->CalculatePath(from, agent.destination_, NavMesh::AllAreas, path)) return Mathf::Infinity;
        float length = 0.0f;
        for (std::size_t i = 1; i < path.corners.size(); ++i)
            length += glm::distance(glm::vec3(path.corners[i - 1]), glm::vec3(path.corners[i]));
        return length;
    }
    float distance = 0.0f;
    if (agent.link_.active) {
        if (!agent.link_.atStart) {
            distance += glm::distance(from, agent.link_.start);
            from = agent.link_.start;
        }
        distance += glm::distance(from, agent.link_.end);
        from = agent.link_.end;
    }
    std::array<float, kMaxStraightPath * 3> corners{};
    int count = 0;
    if (corridor.getPathCount() == 0 ||
        dtStatusFailed(mesh_->query().findStraightPath(&from.x, corridor.getTarget(), corridor.getPath(),
                                                       corridor.getPathCount(), corners.data(), nullptr, nullptr,
                                                       &count, kMaxStraightPath)))
        return distance + glm::distance(from, ToVec(corridor.getTarget()));
    for (int i = 0; i < count; ++i) {
        const glm::vec3 corner = ToVec(&corners[static_cast<std::size_t>(i) * 3]);
        distance += glm::distance(from, corner);
        from = corner;
    }
    return distance;
}

void NavigationSystem::FinishLink(NavMeshAgent& agent)
{
    if (!agent.link_.active || agent.crowdIndex_ < 0) return;
    dtCrowdAgent* crowdAgent = crowd_->getEditableAgent(agent.crowdIndex_);
    dtVcopy(crowdAgent->npos, &agent.link_.end.x);
    dtVset(crowdAgent->vel, 0.0f, 0.0f, 0.0f);
    crowdAgent->state = DT_CROWDAGENT_STATE_WALKING;
    agent.link_ = {};
    if (agent.targetDeferred_ && !agent.stopped_) RequestTarget(agent);
    agent.targetDeferred_ = false;
    agent.nextPosition_ = ToVec(crowdAgent->npos) + glm::vec3(0.0f, agent.baseOffset, 0.0f);
    if (agent.updatePosition) {
        agent.transform().SetPosition(agent.nextPosition_);
        agent.writtenChangeCount_ = agent.transform().changeCount();
    }
}

void NavigationSystem::AnimateStep(float deltaTime, float)
{
    if (!crowd_ || deltaTime <= 0.0f) return;
    ++steps_;
    for (NavMeshAgent* agent : agents_) {
        if (agent->crowdIndex_ < 0) continue;
        FollowExternalMove(*agent);
        if (agent->crowdIndex_ < 0) continue;
        const bool clearOfStop = Steer(*agent, deltaTime);
        TryEnterLink(*agent, deltaTime);
        if (MayCoast(*agent, clearOfStop, deltaTime)) {
            agent->ownStep_ = NavMeshAgent::OwnStep::Coast;
            crowd_->getEditableAgent(agent->crowdIndex_)->state = DT_CROWDAGENT_STATE_INVALID;
        }
    }
    WakeAgentsWithinReach(deltaTime);
    SplitOffLoneAgents(deltaTime);
    if (CrowdHasWork()) crowd_->update(deltaTime, nullptr);
    if (droppedSearchUpdates_ > 0) --droppedSearchUpdates_;
    for (NavMeshAgent* agent : agents_) {
        if (agent->crowdIndex_ < 0) continue;
        if (agent->link_.active) {
            CrossLink(*agent, deltaTime);
        } else {
            if (agent->ownStep_ == NavMeshAgent::OwnStep::Coast) Coast(*agent, deltaTime);
            else if (agent->ownStep_ == NavMeshAgent::OwnStep::Alone) WalkAlone(*agent, deltaTime);
            CheckArrival(*agent);
            Settle(*agent);
        }
        WriteBack(*agent, deltaTime);
    }
}

void NavigationSystem::WakeAgentsWithinReach(float deltaTime)
{
    reaches_.clear();
    bool anyResting = false;
    for (NavMeshAgent* agent : agents_) {
        if (agent->crowdIndex_ < 0) continue;
        const dtCrowdAgent* crowdAgent = crowd_->getAgent(agent->crowdIndex_);
        const float stride = std::max({dtVlen(crowdAgent->vel), crowdAgent->params.maxSpeed, agent->speed});
        reaches_.push_back({agent, crowdAgent, 2.0f * deltaTime * stride + kReachSlack});
        anyResting = anyResting || agent->resting_;
    }
    if (!anyResting) return;
    // One that wakes may move towards another resting one, so look again until none wakes.
    for (bool woke = true; woke;) {
        woke = false;
        for (const Reach& resting : reaches_) {
            if (!resting.agent->resting_) continue;
            for (const Reach& other : reaches_) {
                if (&other == &resting) continue;
                const float reach = resting.crowdAgent->params.radius + other.crowdAgent->params.radius +
                                    (other.agent->resting_ ? 0.0f : other.beyondRadius);
                if (dtVdist2DSqr(resting.crowdAgent->npos, other.crowdAgent->npos) <= reach * reach) {
                    Wake(*resting.agent);
                    woke = true;
                    break;
                }
            }
        }
    }
}

bool NavigationSystem::CrowdHasWork() const
{
    for (const Reach& reach : reaches_) {
        const dtCrowdAgent& crowdAgent = *reach.crowdAgent;
        if (crowdAgent.state == DT_CROWDAGENT_STATE_WALKING ||
            (crowdAgent.state == DT_CROWDAGENT_STATE_OFFMESH && !reach.agent->link_.active) ||
            crowdAgent.targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
            crowdAgent.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
            crowdAgent.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH)
            return true;
    }
    return droppedSearchUpdates_ > 0;
}

void NavigationSystem::Wake(NavMeshAgent& agent)
{
    if (!agent.resting_) return;
    agent.resting_ = false;
    dtCrowdAgent* crowdAgent = crowd_->getEditableAgent(agent.crowdIndex_);
    crowdAgent->state = DT_CROWDAGENT_STATE_WALKING;
    // The crowd counts neighbours only for agents it works on; avoidance is chosen by the count.
    crowdAgent->nneis = NeighboursInRange(agent);
}

// Nobody within its neighbour range to avoid, push or be pushed by, its stop not near, and already
// going the way and at the speed it wants: the crowd's update would change little about the agent
// this frame.
bool NavigationSystem::MayCoast(const NavMeshAgent& agent, bool clearOfStop, float deltaTime) const
{
    if (!clearOfStop || agent.resting_ || agent.link_.active ||
        (steps_ + static_cast<std::uint32_t>(agent.crowdIndex_)) % kCoastInterval == 0)
        return false;
    const dtCrowdAgent* crowdAgent = crowd_->getAgent(agent.crowdIndex_);
    const float settled = 0.5f * crowdAgent->params.maxAcceleration * deltaTime;
    return crowdAgent->state == DT_CROWDAGENT_STATE_WALKING && crowdAgent->targetState == DT_CROWDAGENT_TARGET_VALID &&
           crowdAgent->nneis == 0 && crowdAgent->ncorners > 0 && !IsZero(crowdAgent->vel) &&
           dtVdistSqr(crowdAgent->vel, crowdAgent->dvel) <= settled * settled;
}

// The agent moves on at its velocity, held on the mesh along its corridor as the crowd would.
void NavigationSystem::Coast(NavMeshAgent& agent, float deltaTime)
{
    agent.ownStep_ = NavMeshAgent::OwnStep::None;
    dtCrowdAgent* crowdAgent = crowd_->getEditableAgent(agent.crowdIndex_);
    crowdAgent->state = DT_CROWDAGENT_STATE_WALKING;
    float target[3];
    dtVmad(target, crowdAgent->npos, crowdAgent->vel, deltaTime);
    if (crowdAgent->corridor.movePosition(target, &mesh_->query(), crowd_->getFilter(0)))
        dtVcopy(crowdAgent->npos, crowdAgent->corridor.getPos());
}

// Whether the crowd's update this frame would do for the agent just what WalkAlone does: it walks
// to its target with no link ahead, or at the velocity asked for, with nothing to avoid; no new
// path or shorter way is due; and it is beyond the neighbour range of every other agent as they
// are beyond its own, so that neither is avoided, kept apart from or pushed by the other.
bool NavigationSystem::MayWalkAlone(const Reach& reach, float deltaTime) const
{
    const NavMeshAgent& agent = *reach.agent;
    const dtCrowdAgent& crowdAgent = *reach.crowdAgent;
    if (agent.resting_ || agent.link_.active || agent.ownStep_ != NavMeshAgent::OwnStep::None ||
        crowdAgent.state != DT_CROWDAGENT_STATE_WALKING ||
        (crowdAgent.params.updateFlags & DT_CROWD_OBSTACLE_AVOIDANCE) ||
        (mesh_->hasLinks() && CorridorCrossesLink(crowdAgent.corridor, mesh_->detourMesh())))
        return false;
    if (crowdAgent.targetState == DT_CROWDAGENT_TARGET_VALID) {
        const dtPathCorridor& corridor = crowdAgent.corridor;
        if (crowdAgent.targetReplanTime + deltaTime > kCrowdReplanDelay &&
            corridor.getPathCount() < kCrowdReplanLookahead && corridor.getLastPoly() != crowdAgent.targetRef)
            return false;
        if (crowdAgent.topologyOptTime + deltaTime >= kCrowdTopologyInterval) return false;
    } else if (crowdAgent.targetState != DT_CROWDAGENT_TARGET_VELOCITY) {
        return false;
    }
    return FarFromOthers(reach);
}

bool NavigationSystem::FarFromOthers(const Reach& reach) const
{
    for (const Reach& other : reaches_) {
        if (&other == &reach) continue;
        const float range =
            std::max(reach.crowdAgent->params.collisionQueryRange, other.crowdAgent->params.collisionQueryRange);
        if (dtVdist2DSqr(reach.crowdAgent->npos, other.crowdAgent->npos) <= range * range) return false;
    }
    return true;
}

void NavigationSystem::SplitOffLoneAgents(float deltaTime)
{
    for (const Reach& reach : reaches_) {
        NavMeshAgent& agent = *reach.agent;
        dtCrowdAgent& crowdAgent = *crowd_->getEditableAgent(agent.crowdIndex_);
        if (MayWalkAlone(reach, deltaTime)) {
            agent.ownStep_ = NavMeshAgent::OwnStep::Alone;
            crowdAgent.state = DT_CROWDAGENT_STATE_INVALID;
        } else if (crowdAgent.state == DT_CROWDAGENT_STATE_WALKING && agent.deferredBoundary_.due) {
            // The crowd looks at the walls of every agent it walks.
            const NavMeshAgent::DeferredBoundary& deferred = agent.deferredBoundary_;
            crowdAgent.boundary.update(static_cast<dtPolyRef>(deferred.poly), &deferred.center.x, deferred.range,
                                       &mesh_->query(), crowd_->getFilter(crowdAgent.params.queryFilterType));
            agent.deferredBoundary_ = {};
        }
    }
}

// The crowd's update of one walking agent with no neighbours, step by step and with the same
// arithmetic, so that the agent goes exactly where the crowd would have put it. Left out: the
// checks that the agent's polygons, its path and its boundary's polygons are still on the mesh,
// which a mesh that never changes always passes, and most of what costs the crowd per agent.
void NavigationSystem::WalkAlone(NavMeshAgent& agent, float deltaTime)
{
    agent.ownStep_ = NavMeshAgent::OwnStep::None;
    dtCrowdAgent& crowdAgent = *crowd_->getEditableAgent(agent.crowdIndex_);
    const dtCrowdAgentParams& params = crowdAgent.params;
    const dtQueryFilter* filter = crowd_->getFilter(params.queryFilterType);
    dtNavMeshQuery* query = &mesh_->query();
    const bool toTarget = crowdAgent.targetState == DT_CROWDAGENT_TARGET_VALID;
    crowdAgent.state = DT_CROWDAGENT_STATE_WALKING;
    crowdAgent.targetReplanTime += deltaTime;
    if (toTarget) crowdAgent.topologyOptTime += deltaTime;

    // The walls around the agent matter only to avoidance, which an agent with nobody near does
    // without: they are gathered once the crowd walks it again.
    NavMeshAgent::DeferredBoundary& deferred = agent.deferredBoundary_;
    const float* boundaryCenter = deferred.due ? &deferred.center.x : crowdAgent.boundary.getCenter();
    const float boundaryMove = params.collisionQueryRange * 0.25f;
    if (dtVdist2DSqr(crowdAgent.npos, boundaryCenter) > dtSqr(boundaryMove))
        deferred = {true, crowdAgent.corridor.getFirstPoly(), ToVec(crowdAgent.npos), params.collisionQueryRange};
    crowdAgent.nneis = 0;

    float desired[3] = {0.0f, 0.0f, 0.0f};
    if (toTarget) {
        FollowCorners(agent, crowdAgent, desired);
    } else {
        dtVcopy(desired, crowdAgent.targetPos);
        crowdAgent.desiredSpeed = dtVlen(crowdAgent.targetPos);
    }
    dtVcopy(crowdAgent.dvel, desired);
    dtVcopy(crowdAgent.nvel, crowdAgent.dvel);

    // The velocity follows the wanted one within the acceleration.
    const float maxChange = params.maxAcceleration * deltaTime;
    float change[3];
    dtVsub(change, crowdAgent.nvel, crowdAgent.vel);
    const float changeLength = dtVlen(change);
    if (changeLength > maxChange) dtVscale(change, change, maxChange / changeLength);
    dtVadd(crowdAgent.vel, crowdAgent.vel, change);
    if (dtVlen(crowdAgent.vel) > 0.0001f) dtVmad(crowdAgent.npos, crowdAgent.npos, crowdAgent.vel, deltaTime);
    else dtVset(crowdAgent.vel, 0.0f, 0.0f, 0.0f);
    dtVset(crowdAgent.disp, 0.0f, 0.0f, 0.0f);

    crowdAgent.corridor.movePosition(crowdAgent.npos, query, filter);
    dtVcopy(crowdAgent.npos, crowdAgent.corridor.getPos());
    // Without a target the corridor is just the polygon the agent stands on.
    if (!toTarget) {
        crowdAgent.corridor.reset(crowdAgent.corridor.getFirstPoly(), crowdAgent.npos);
        crowdAgent.partial = false;
    }
}

// The corners ahead, a shortcut looked for every few frames, and the wanted velocity towards the
// next corner, turning early towards the one after it and slowing down within two radii of the
// path's end.
void NavigationSystem::FollowCorners(const NavMeshAgent& agent, dtCrowdAgent& crowdAgent, float* desired)
{
    const dtCrowdAgentParams& params = crowdAgent.params;
    const dtQueryFilter* filter = crowd_->getFilter(params.queryFilterType);
    dtNavMeshQuery* query = &mesh_->query();
    crowdAgent.ncorners = corridorCorners_[static_cast<std::size_t>(agent.crowdIndex_)].Find(
        crowdAgent.corridor, mesh_->detourMesh(), *query, crowdAgent.cornerVerts, crowdAgent.cornerFlags,
        crowdAgent.cornerPolys, DT_CROWDAGENT_MAX_CORNERS);
    if (crowdAgent.ncorners < 0)
        crowdAgent.ncorners = crowdAgent.corridor.findCorners(crowdAgent.cornerVerts, crowdAgent.cornerFlags,
                                                              crowdAgent.cornerPolys, DT_CROWDAGENT_MAX_CORNERS, query,
                                                              filter);
    if ((params.updateFlags & DT_CROWD_OPTIMIZE_VIS) && crowdAgent.ncorners > 0)
        crowdAgent.corridor.optimizePathVisibility(&crowdAgent.cornerVerts[std::min(1, crowdAgent.ncorners - 1) * 3],
                                                   params.pathOptimizationRange, query, filter);

    float speedScale = 1.0f;
    if (crowdAgent.ncorners > 0) {
        const float* next = &crowdAgent.cornerVerts[0];
        const float* afterNext = &crowdAgent.cornerVerts[std::min(1, crowdAgent.ncorners - 1) * 3];
        float toNext[3];
        float toAfterNext[3];
        dtVsub(toNext, next, crowdAgent.npos);
        dtVsub(toAfterNext, afterNext, crowdAgent.npos);
        toNext[1] = 0.0f;
        toAfterNext[1] = 0.0f;
        const float nextDistance = dtVlen(toNext);
        const float afterNextDistance = dtVlen(toAfterNext);
        if (afterNextDistance > 0.001f) dtVscale(toAfterNext, toAfterNext, 1.0f / afterNextDistance);
        desired[0] = toNext[0] - toAfterNext[0] * nextDistance * 0.5f;
        desired[2] = toNext[2] - toAfterNext[2] * nextDistance * 0.5f;
        dtVnormalize(desired);
        const float slowDownRadius = params.radius * 2.0f;
        const int last = crowdAgent.ncorners - 1;
        if (crowdAgent.cornerFlags[last] & DT_STRAIGHTPATH_END)
            speedScale = dtMin(dtVdist2D(crowdAgent.npos, &crowdAgent.cornerVerts[last * 3]), slowDownRadius) /
                         slowDownRadius;
    }
    crowdAgent.desiredSpeed = params.maxSpeed;
    dtVscale(desired, desired, crowdAgent.desiredSpeed * speedScale);
}

// An agent asked to stand still that has come to a stop stays where the crowd left it until it is
// asked to move, pushed or moved: the crowd's work on it would change nothing.
void NavigationSystem::Settle(NavMeshAgent& agent)
{
    dtCrowdAgent* crowdAgent = crowd_->getEditableAgent(agent.crowdIndex_);
    if (agent.resting_ || crowdAgent->state != DT_CROWDAGENT_STATE_WALKING ||
        crowdAgent->targetState != DT_CROWDAGENT_TARGET_VELOCITY || !IsZero(crowdAgent->targetPos) ||
        !IsZero(crowdAgent->vel) || !IsZero(crowdAgent->nvel) || !IsZero(crowdAgent->dvel))
        return;
    agent.resting_ = true;
    // Off the crowd's walking agents, on its grid of neighbours.
    crowdAgent->state = DT_CROWDAGENT_STATE_INVALID;
}

int NavigationSystem::NeighboursInRange(const NavMeshAgent& agent) const
{
    const dtCrowdAgent* self = crowd_->getAgent(agent.crowdIndex_);
    const float range = self->params.collisionQueryRange;
    int count = 0;
    for (const NavMeshAgent* other : agents_) {
        if (other == &agent || other->crowdIndex_ < 0) continue;
        const dtCrowdAgent* near = crowd_->getAgent(other->crowdIndex_);
        if (std::fabs(self->npos[1] - near->npos[1]) >= (self->params.height + near->params.height) / 2.0f ||
            dtVdist2DSqr(self->npos, near->npos) > range * range)
            continue;
        if (++count == DT_CROWDAGENT_MAX_NEIGHBOURS) break;
    }
    return count;
}

// Someone else moved the transform (a script, a respawn): the agent continues from there.
void NavigationSystem::FollowExternalMove(NavMeshAgent& agent)
{
    if (!agent.updatePosition || agent.transform().changeCount() == agent.writtenChangeCount_) return;
    agent.writtenChangeCount_ = agent.transform().changeCount();
    const glm::vec3 standing = glm::vec3(agent.transform().position()) - glm::vec3(0.0f, agent.baseOffset, 0.0f);
    const dtCrowdAgent* crowdAgent = crowd_->getAgent(agent.crowdIndex_);
    if (glm::distance(standing, ToVec(crowdAgent->npos)) < 1e-4f) return;
    Unplace(agent);
    if (Place(agent, standing) && agent.hasDestination_ && !agent.stopped_ && !agent.arrived_) RequestTarget(agent);
}

// Caps the speed so that the agent can still brake to a halt at its stopping distance; true while
// it need not start braking before its next crowd update.
bool NavigationSystem::Steer(NavMeshAgent& agent, float deltaTime)
{
    const dtCrowdAgent* crowdAgent = crowd_->getAgent(agent.crowdIndex_);
    float maxSpeed = agent.speed;
    bool clearOfStop = true;
    bool closingIn = false;
    if (crowdAgent->targetState == DT_CROWDAGENT_TARGET_VALID && crowdAgent->ncorners > 0 &&
        (crowdAgent->cornerFlags[crowdAgent->ncorners - 1] & DT_STRAIGHTPATH_END)) {
        float toGoal = 0.0f;
        glm::vec3 from = ToVec(crowdAgent->npos);
        for (int i = 0; i < crowdAgent->ncorners; ++i) {
            const glm::vec3 corner = ToVec(&crowdAgent->cornerVerts[i * 3]);
            toGoal += glm::distance(glm::vec2(from.x, from.z), glm::vec2(corner.x, corner.z));
            from = corner;
        }
        const float braking = std::max(0.0f, toGoal - agent.stoppingDistance);
        // Planned with less than the full deceleration: the crowd follows a lower cap a frame
        // late, and would otherwise still be moving briskly when the agent arrives. Half a step
        // of slack keeps the last steps before the stop from being cut to nothing.
        const float deceleration = std::max(agent.acceleration, 0.01f) * kBrakingShare;
        maxSpeed = std::min(maxSpeed,
                            std::sqrt(2.0f * deceleration * braking) + 0.5f * agent.acceleration * deltaTime);
        clearOfStop = braking - static_cast<float>(kCoastInterval) * agent.speed * deltaTime >
                      agent.speed * agent.speed / (2.0f * deceleration);
        // Braking, or within the two radii where the crowd slows an agent into its goal.
        closingIn = maxSpeed < agent.speed || toGoal < 2.0f * crowdAgent->params.radius;
    }
    unsigned char flags = kEveryUpdate;
    if (NeedsAvoidance(*crowdAgent)) flags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    if ((steps_ + static_cast<std::uint32_t>(agent.crowdIndex_)) % kShortcutInterval == 0)
        flags |= DT_CROWD_OPTIMIZE_VIS;
    // Keeping apart from others would outweigh the little speed left near the stop, and hold the
    // agent short of it for good; touching agents are still pushed apart.
    if (!closingIn) flags |= DT_CROWD_SEPARATION;
    const dtCrowdAgentParams params = ParamsFor(agent, maxSpeed, flags);
    crowd_->updateAgentParameters(agent.crowdIndex_, &params);
    return clearOfStop;
}

// The crowd would start its own crossing once the agent is within 2.25 radii of a link; taking
// it over just before that lets the agent cross in a straight line at its own speed and wait at
// the start when it does not traverse links by itself.
void NavigationSystem::TryEnterLink(NavMeshAgent& agent, float deltaTime)
{
    dtCrowdAgent* crowdAgent = crowd_->getEditableAgent(agent.crowdIndex_);
    if (!mesh_->hasLinks() || crowdAgent->state != DT_CROWDAGENT_STATE_WALKING ||
        crowdAgent->targetState != DT_CROWDAGENT_TARGET_VALID ||
        !CorridorCrossesLink(crowdAgent->corridor, mesh_->detourMesh()))
        return;
    std::array<float, DT_CROWDAGENT_MAX_CORNERS * 3> corners{};
    std::array<unsigned char, DT_CROWDAGENT_MAX_CORNERS> flags{};
    std::array<dtPolyRef, DT_CROWDAGENT_MAX_CORNERS> refs{};
    const int count = crowdAgent->corridor.findCorners(corners.data(), flags.data(), refs.data(),
                                                       DT_CROWDAGENT_MAX_CORNERS, &mesh_->query(),
                                                       crowd_->getFilter(0));
    if (count == 0 || !(flags[static_cast<std::size_t>(count - 1)] & DT_STRAIGHTPATH_OFFMESH_CONNECTION)) return;
    const glm::vec3 linkStart = ToVec(&corners[static_cast<std::size_t>(count - 1) * 3]);
    const float trigger = crowdAgent->params.radius * 2.25f + agent.speed * deltaTime * 2.0f + 0.1f;
    const glm::vec2 offset(linkStart.x - crowdAgent->npos[0], linkStart.z - crowdAgent->npos[2]);
    if (glm::dot(offset, offset) > trigger * trigger) return;

    std::array<dtPolyRef, 2> linkRefs{};
    glm::vec3 start(0.0f);
    glm::vec3 end(0.0f);
    if (!crowdAgent->corridor.moveOverOffmeshConnection(refs[static_cast<std::size_t>(count - 1)], linkRefs.data(),
                                                        &start.x, &end.x, &mesh_->query()))
        return;
    crowdAgent->state = DT_CROWDAGENT_STATE_OFFMESH;
    crowdAgent->ncorners = 0;
    crowdAgent->nneis = 0;
    dtVset(crowdAgent->vel, 0.0f, 0.0f, 0.0f);
    dtVset(crowdAgent->dvel, 0.0f, 0.0f, 0.0f);
    dtVset(crowdAgent->nvel, 0.0f, 0.0f, 0.0f);
    agent.link_ = {true, false, start, end};
}

void NavigationSystem::CrossLink(NavMeshAgent& agent, float deltaTime)
{
    dtCrowdAgent* crowdAgent = crowd_->getEditableAgent(agent.crowdIndex_);
    glm::vec3 position = ToVec(crowdAgent->npos);
    float step = std::max(agent.speed, 0.0f) * deltaTime;
    glm::vec3 moved(0.0f);
    while (step > 0.0f) {
        if (agent.link_.atStart && !agent.autoTraverseOffMeshLink) break;
        const glm::vec3 goal = agent.link_.atStart ? agent.link_.end : agent.link_.start;
        const float distance = glm::distance(position, goal);
        if (distance > step) {
            moved += (goal - position) / distance * step;
            position += (goal - position) / distance * step;
            break;
        }
        moved += goal - position;
        position = goal;
        step -= distance;
        if (agent.link_.atStart) {
            FinishLink(agent);
            return;
        }
        agent.link_.atStart = true;
    }
    dtVcopy(crowdAgent->npos, &position.x);
    agent.velocity_ = moved / deltaTime;
}

void NavigationSystem::CheckArrival(NavMeshAgent& agent)
{
    if (!agent.hasDestination_ || agent.arrived_ || agent.stopped_) return;
    const dtCrowdAgent* crowdAgent = crowd_->getAgent(agent.crowdIndex_);
    if (crowdAgent->targetState != DT_CROWDAGENT_TARGET_VALID || crowdAgent->state != DT_CROWDAGENT_STATE_WALKING)
        return;
    const bool cornersReachGoal =
        crowdAgent->ncorners == 0 || (crowdAgent->cornerFlags[crowdAgent->ncorners - 1] & DT_STRAIGHTPATH_END);
    if (!cornersReachGoal) return;
    const float arrivalDistance = std::max(agent.stoppingDistance, kArrivalTolerance);
    // The way along the corridor is never shorter than the straight line to its end, so an agent
    // clearly farther than that is not there yet, and the corridor need not be measured.
    const float straightLine = glm::distance(ToVec(crowdAgent->npos), ToVec(crowdAgent->corridor.getTarget()));
    if (straightLine > arrivalDistance + kStraightLineSlack) return;
    if (RemainingDistance(agent) > arrivalDistance) return;
    // Braking has left little speed; the crowd takes the rest off within the acceleration.
    agent.arrived_ = true;
    Halt(agent);
}

void NavigationSystem::WriteBack(NavMeshAgent& agent, float deltaTime)
{
    const dtCrowdAgent* crowdAgent = crowd_->getAgent(agent.crowdIndex_);
    agent.nextPosition_ = ToVec(crowdAgent->npos) + glm::vec3(0.0f, agent.baseOffset, 0.0f);
    if (!agent.link_.active) {
        agent.velocity_ = ToVec(crowdAgent->vel);
        agent.desiredVelocity_ = ToVec(crowdAgent->dvel);
    } else {
        agent.desiredVelocity_ = agent.velocity_;
    }
    if (!agent.updatePosition && !agent.updateRotation) return;
    Transform& transform = agent.transform();
    const glm::vec3 heading(agent.velocity_.x, 0.0f, agent.velocity_.z);
    if (agent.updateRotation && glm::length(heading) > 1e-3f) {
        const Quaternion facing = Quaternion::LookRotation(heading);
        const Quaternion turned =
            Quaternion::RotateTowards(transform.rotation(), facing, agent.angularSpeed * deltaTime);
        // One change for both: each marks the whole rig below the agent.
        if (agent.updatePosition) transform.SetPositionAndRotation(agent.nextPosition_, turned);
        else transform.SetRotation(turned);
    } else if (agent.updatePosition && glm::vec3(transform.position()) != glm::vec3(agent.nextPosition_)) {
        // A standing agent would otherwise mark its whole rig moved every frame.
        transform.SetPosition(agent.nextPosition_);
    }
    agent.writtenChangeCount_ = transform.changeCount();
}

} // namespace engine
