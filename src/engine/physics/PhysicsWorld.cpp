#include "engine/physics/PhysicsWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactAlgorithms.h"
#include "engine/physics/ContactSolver.h"
#include "engine/physics/KinematicSpin.h"
#include "engine/physics/PairingBroadphase.h"
#include "engine/physics/PrimitiveCasts.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SegmentGeometry.h"
#include "engine/physics/SimulationIslands.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>

namespace engine {

namespace {

// What a Bullet object's user index says it is.
constexpr int kColliderObject = 1;
constexpr int kBodyObject = 2;
// Proxies carry layer bits as their filter group, so that a query can pass over most of them without
// touching a collider: a collider object its own layer, a body the layers of all its solid children.
// Pairs are judged by the world's filter and our queries by their own callbacks, so the mask lets
// everything through (Bullet's stock query callbacks see every object).
constexpr int kFilterMask = btBroadphaseProxy::AllFilter;
// Bullet keeps contact points a little before surfaces touch; closer than this counts as touching.
constexpr float kTouchDistance = 0.01f;
// Above this tangential speed a contact slides and takes the dynamic friction.
constexpr float kSlidingSpeed = 0.05f;
// The limbs of walking fighters move a little every step. The broadphase keeps each box this much
// of its half size ahead of it in the direction it last moved, so that most steps leave the box
// inside and cost neither a tree update nor a search for new pairs.
constexpr float kBroadphaseLookAhead = 1.0f;
// Bullet's contacts slowly spin up a capsule lying on a surface until it rolls at the top angular
// speed for good, so a fallen limb would never come to rest nor sleep. A rolling resistance of this
// much of the capsule's radius (a torque of that arm times the normal force) cancels the spin-up;
// spheres and boxes need none.
constexpr float kCapsuleRollingResistance = 0.1f;
// Our bodies meet only through contacts (no joints), with warm-started impulses and exact contact
// points: six passes of the solver leave piles of limbs, stacks and bodies lying on the floor as
// still as Bullet's default ten do.
constexpr int kSolverIterations = 6;

btTransform Pose(const glm::vec3& position, const glm::quat& rotation) { return btTransform(ToBt(rotation), ToBt(position)); }

class LayerFilter : public btOverlapFilterCallback {
public:
    explicit LayerFilter(const PhysicsWorld& world) : world_(world) {}
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override
    {
        return world_.PairAllowed(*static_cast<const btCollisionObject*>(proxy0->m_clientObject),
                                  *static_cast<const btCollisionObject*>(proxy1->m_clientObject));
    }

private:
    const PhysicsWorld& world_;
};

std::uint32_t LayerBit(int layer) { return 1u << static_cast<unsigned>(layer); }

// Kinematic bodies are placed by the world, not by the step: the world gives the moved ones their
// velocities before the step (see PhysicsWorld::SyncBeforeStep) and sets every one of them either
// awake for good or asleep; nothing in the step moves, damps, integrates or puts one to sleep. So
// they stay out of the list of moving bodies that the step's per-body passes walk (a battle's fallen
// fighters leave dozens of resting limbs behind); they still take part in pairs, islands and the
// solver as any collision object does. Collider objects never move inside a step either, and the
// world refreshes their boxes and those of kinematic bodies whenever it places them; so the step's
// own pass over the active objects is left to the dynamic bodies, which the step does move (and
// whose boxes reach ahead along their motion). Islands, too, are built from the dynamic bodies
// alone (see SimulationIslands), which hears of every object coming and going through here.
class DynamicsWorld : public btDiscreteDynamicsWorld {
public:
    DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                  btCollisionConfiguration* configuration)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration)
    {
        // The world owns its island manager and frees it as Bullet allocates it.
        m_islandManager->~btSimulationIslandManager();
        btAlignedFree(m_islandManager);
        islands_ = new (btAlignedAlloc(sizeof(SimulationIslands), 16)) SimulationIslands();
        m_islandManager = islands_;
    }

    using btDiscreteDynamicsWorld::addRigidBody;

    // Bodies come in through here too.
    void addCollisionObject(btCollisionObject* object, int group, int mask) override
    {
        btDiscreteDynamicsWorld::addCollisionObject(object, group, mask);
        islands_->Joined(*object);
    }

    void removeCollisionObject(btCollisionObject* object) override
    {
        if (btRigidBody* body = btRigidBody::upcast(object)) {
            removeRigidBody(body);
            return;
        }
        btDiscreteDynamicsWorld::removeCollisionObject(object);
        islands_->Left(*object);
    }

    void removeRigidBody(btRigidBody* body) override
    {
        btDiscreteDynamicsWorld::removeRigidBody(body);
        islands_->Left(*body);
    }

    void addRigidBody(btRigidBody* body, int group, int mask) override
    {
        btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
        const int last = m_nonStaticRigidBodies.size() - 1;
        if (!body->isKinematicObject() || last < 0 || m_nonStaticRigidBodies[last] != body) return;
        // Just appended, so taking it off the end keeps the others in order. Forces pushed while it
        // was dynamic would otherwise wait in it for the next time it is.
        m_nonStaticRigidBodies.pop_back();
        body->clearForces();
    }

    void saveKinematicState(btScalar) override {}

    void updateAabbs() override
    {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (body->isActive()) updateSingleAabb(body);
        }
    }

private:
    SimulationIslands* islands_;
};

// The collider behind a Bullet object; for a body, its solid child of that index in the compound.
ColliderEntry* Resolve(const btCollisionObject* object, int childIndex)
{
    if (object->getUserIndex() == kColliderObject) return static_cast<ColliderEntry*>(object->getUserPointer());
    if (object->getUserIndex() == kBodyObject) {
        auto* body = static_cast<BodyEntry*>(object->getUserPointer());
        if (body->usesChildShape) return body->children.front();
        if (childIndex >= 0 && childIndex < static_cast<int>(body->children.size()))
            return body->children[static_cast<std::size_t>(childIndex)];
    }
    return nullptr;
}

// Whether the object may pair with static colliders and kinematic bodies. Those two pair with
// nothing but dynamic bodies and triggers (see EntriesCollide, BodyCollidesWith and BodiesCollide),
// so the broadphase searches only these for their partners. Turning a body kinematic or back, or a
// collider into a trigger or back, takes its object out of the world and puts it back.
bool PairsWithAny(const btCollisionObject& object)
{
    if (object.getUserIndex() == kColliderObject) return static_cast<const ColliderEntry*>(object.getUserPointer())->trigger;
    if (object.getUserIndex() == kBodyObject)
        return !static_cast<const BodyEntry*>(object.getUserPointer())->rigidbody->isKinematic();
    return true;
}

bool IsBodyObject(const btCollisionObject* object) { return object->getUserIndex() == kBodyObject; }

bool IsTriggerObject(const btCollisionObject* object)
{
    return object->getUserIndex() == kColliderObject && static_cast<const ColliderEntry*>(object->getUserPointer())->trigger;
}

btVector3 VelocityAt(const btCollisionObject* object, const btVector3& point)
{
    if (const btRigidBody* body = btRigidBody::upcast(object))
        return body->getVelocityInLocalPoint(point - body->getCenterOfMassPosition());
    return btVector3(0, 0, 0);
}

float RollingResistance(const ColliderEntry& entry)
{
    if (entry.shape->getShapeType() != CAPSULE_SHAPE_PROXYTYPE) return 0.0f;
    return kCapsuleRollingResistance * static_cast<const btCapsuleShape&>(*entry.shape).getRadius();
}

// Whether a contact can turn the object: a dynamic body with some rotation left free.
bool ContactsTurn(const btCollisionObject* object)
{
    const btRigidBody* body = btRigidBody::upcast(object);
    return body && body->getInvMass() > 0 && !body->getAngularFactor().isZero();
}

// Bullet asks every time it adds or refreshes a contact point of our objects: the pair's friction
// and bounce from the two colliders' materials (static friction while the contact holds).
bool CombineMaterials(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int, int index0,
                      const btCollisionObjectWrapper* wrap1, int, int index1)
{
    const ColliderEntry* a = Resolve(wrap0->getCollisionObject(), index0);
    const ColliderEntry* b = Resolve(wrap1->getCollisionObject(), index1);
    if (!a || !b) return false;
    const PhysicMaterial& ma = a->collider->material();
    const PhysicMaterial& mb = b->collider->material();
    const btVector3 relative = VelocityAt(wrap0->getCollisionObject(), point.getPositionWorldOnA()) -
                               VelocityAt(wrap1->getCollisionObject(), point.getPositionWorldOnB());
    const btVector3 tangential = relative - point.m_normalWorldOnB * relative.dot(point.m_normalWorldOnB);
    const bool sliding = tangential.length2() > kSlidingSpeed * kSlidingSpeed;
    point.m_combinedFriction =
        sliding ? PhysicMaterial::Combine(ma.dynamicFriction, ma.frictionCombine, mb.dynamicFriction, mb.frictionCombine)
                : PhysicMaterial::Combine(ma.staticFriction, ma.frictionCombine, mb.staticFriction, mb.frictionCombine);
    point.m_combinedRestitution = PhysicMaterial::Combine(ma.bounciness, ma.bounceCombine, mb.bounciness, mb.bounceCombine);
    // Rolling resistance only brakes a turning body. Between objects that contacts cannot turn (a
    // fighter's upright capsule on the floor) its rows would change nothing and still cost the solver
    // their set-up every step and a solve every pass.
    const bool turns = ContactsTurn(wrap0->getCollisionObject()) || ContactsTurn(wrap1->getCollisionObject());
    point.m_combinedRollingFriction = turns ? RollingResistance(*a) + RollingResistance(*b) : 0.0f;
    return true;
}

bool AcceptsCollider(const PhysicsWorld::QueryOptions& options, const ColliderEntry& entry)
{
    if ((static_cast<int>(LayerBit(entry.layer)) & options.layerMask) == 0) return false;
    if (!options.hitTriggers && entry.trigger) return false;
    return options.ignore->empty() ||
           std::find(options.ignore->begin(), options.ignore->end(), entry.collider) == options.ignore->end();
}

// The broadphase's look at a proxy: a collider object is judged whole, a body only by whether any
// of its children's layers is asked for (each child is judged where it is hit).
bool Accepts(const PhysicsWorld::QueryOptions& options, const btBroadphaseProxy* proxy)
{
    if ((proxy->m_collisionFilterGroup & options.layerMask) == 0) return false;
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return IsBodyObject(object) || AcceptsCollider(options, *static_cast<const ColliderEntry*>(object->getUserPointer()));
}

// The collider a query met, when the query takes it.
const ColliderEntry* HitCollider(const PhysicsWorld::QueryOptions& options, const btCollisionObject* object,
                                 int childIndex)
{
    const ColliderEntry* entry = Resolve(object, childIndex);
    if (!entry || !IsBodyObject(object)) return entry;
    return AcceptsCollider(options, *entry) ? entry : nullptr;
}

// Rays and sweeps name the child of a compound they hit as the "triangle" of an unnamed part; a
// mesh inside a compound names its own triangle instead, which leaves the child unknown.
int ChildIndexOf(const btCollisionWorld::LocalShapeInfo* info)
{
    return info && info->m_shapePart == -1 ? info->m_triangleIndex : -1;
}

RaycastHit MakeHit(const ColliderEntry& entry, const glm::vec3& point, const glm::vec3& normal, float distance)
{
    RaycastHit hit;
    hit.collider = entry.collider;
    hit.gameObject = &entry.collider->gameObject();
    hit.rigidbody = entry.body ? entry.body->rigidbody : nullptr;
    hit.transform = &entry.collider->transform();
    hit.point = point;
    hit.normal = normal;
    hit.distance = distance;
    return hit;
}

struct RawHit {
    const ColliderEntry* collider;
    float fraction;
    btVector3 point;
    btVector3 normal;
};

// Keeps the nearest hit of each collider (a mesh reports one per triangle), nearest first.
void KeepNearestPerCollider(std::vector<RawHit>& hits)
{
    // One hit or none needs no sort, whose buffer comes from the heap.
    if (hits.size() < 2) return;
    std::stable_sort(hits.begin(), hits.end(), [](const RawHit& x, const RawHit& y) { return x.fraction < y.fraction; });
    std::vector<RawHit> kept;
    for (const RawHit& hit : hits)
        if (std::none_of(kept.begin(), kept.end(), [&](const RawHit& k) { return k.collider == hit.collider; }))
            kept.push_back(hit);
    hits = std::move(kept);
}

// Whether a cast of the given reach (the radius around its path that its shape sweeps) moving from
// `from` to `to` can meet the object Bullet is to answer (a mesh, or a body holding one): its path
// must come within reach of the object's bounding sphere. The broadphase only knows that the boxes
// around the path and the object overlap, and Bullet's own cast against each such object costs far
// more than this look.
bool PathMayMeet(const btCollisionObject& object, const btVector3& from, const btVector3& to, btScalar reach)
{
    // Room for the tolerances of Bullet's casts, which may report a hit just short of touching.
    constexpr btScalar kSlack = 0.05f;
    btVector3 centre;
    btScalar radius = 0;
    object.getCollisionShape()->getBoundingSphere(centre, radius);
    const btVector3 core = object.getWorldTransform() * centre;
    const btScalar within = radius + reach + kSlack;
    return SegmentDistance2(from, to, core, core) <= within * within;
}

// Queries answer boxes, spheres and capsules themselves, in the collectors' look at each object the
// broadphase finds, and tell Bullet to pass over it; Bullet's narrow phase only sees the rest.
// Calls `visit` with each part of the object and its child index (-1 for an object that is one
// shape) when every part is a primitive; false leaves the object to Bullet.
template <class Visit>
bool VisitPrimitives(const btCollisionObject& object, Visit&& visit)
{
    const btCollisionShape& shape = *object.getCollisionShape();
    const btTransform& pose = object.getWorldTransform();
    switch (shape.getShapeType()) {
    case EMPTY_SHAPE_PROXYTYPE:
        return true;
    case COMPOUND_SHAPE_PROXYTYPE: {
        const auto& compound = static_cast<const btCompoundShape&>(shape);
        const int count = compound.getNumChildShapes();
        for (int i = 0; i < count; ++i)
            if (!IsPrimitiveShape(*compound.getChildShape(i))) return false;
        for (int i = 0; i < count; ++i)
            visit(*PrimitiveOf(*compound.getChildShape(i), pose * compound.getChildTransform(i)), i);
        return true;
    }
    default: {
        const std::optional<Primitive> primitive = PrimitiveOf(shape, pose);
        if (!primitive) return false;
        visit(*primitive, -1);
        return true;
    }
    }
}

// Whether a hit at this fraction of the path counts: within the path's reach so far and, once a
// nearest-hit query keeps one, nearer than that (the first of equals stays).
bool Counts(btScalar fraction, btScalar closest, bool keepsOne) { return keepsOne ? fraction < closest : fraction <= closest; }

// Rays report where they enter a collider; a ray from inside one leaves it unreported.
class RayCollector : public btCollisionWorld::RayResultCallback {
public:
    RayCollector(const PhysicsWorld::QueryOptions& options, const btVector3& from, const btVector3& to, bool all)
        : options_(options), from_(from), direction_(to - from), all_(all)
    {
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override
    {
        const btVector3 normal = normalInWorldSpace
                                     ? result.m_hitNormalLocal
                                     : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        Add(*result.m_collisionObject, ChildIndexOf(result.m_localShapeInfo), result.m_hitFraction, normal);
        return m_closestHitFraction;
    }

    // Answers the proxy's object when it is made of primitives; true when Bullet must answer it.
    bool NeedsBullet(const btBroadphaseProxy& proxy)
    {
        if (!Accepts(options_, &proxy)) return false;
        const auto& object = *static_cast<const btCollisionObject*>(proxy.m_clientObject);
        // Past the nearest hit so far nothing counts; most primitives beside that part of the path
        // are ruled out before their exact cast.
        const bool answered = VisitPrimitives(object, [&](const Primitive& primitive, int child) {
            if (!PathNears(primitive, from_, from_ + direction_ * m_closestHitFraction, 0)) return;
            if (const std::optional<CastHit> hit = CastRay(primitive, from_, from_ + direction_))
                Add(object, child, hit->fraction, hit->normal);
        });
        return !answered && PathMayMeet(object, from_, from_ + direction_ * m_closestHitFraction, 0);
    }

    // An all-hits query's hits; a nearest-hit query keeps its one in place, off the heap.
    std::vector<RawHit> hits;
    std::optional<RawHit> nearest;

private:
    void Add(const btCollisionObject& object, int childIndex, btScalar fraction, const btVector3& normal)
    {
        if (fraction <= 0 || !Counts(fraction, m_closestHitFraction, !all_ && nearest) || normal.dot(direction_) >= 0)
            return;
        const ColliderEntry* collider = HitCollider(options_, &object, childIndex);
        if (!collider) return;
        const RawHit hit{collider, fraction, from_ + direction_ * fraction, normal.normalized()};
        if (all_) {
            hits.push_back(hit);
            return;
        }
        nearest = hit;
        m_closestHitFraction = fraction;
    }

    const PhysicsWorld::QueryOptions& options_;
    btVector3 from_, direction_;
    bool all_;
};

// A sphere (both ends the same) or a capsule between two cap centres, and its placement: as a
// Bullet object where it stands for Bullet's contact tests, and the box around it there.
struct QueryShape {
    // In place: a query is too short for a shape of its own on the heap.
    std::optional<btSphereShape> sphere;
    std::optional<btCapsuleShape> capsule;
    btConvexShape* shape = nullptr;
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 center{0.0f};
    btVector3 end1, end2;
    btScalar radius;
    btCollisionObject object;
    btVector3 boxMin, boxMax;

    QueryShape(const glm::vec3& point1, const glm::vec3& point2, float sweptRadius)
        : end1(ToBt(point1)), end2(ToBt(point2)), radius(sweptRadius)
    {
        center = (point1 + point2) * 0.5f;
        const glm::vec3 axis = point2 - point1;
        const float length = glm::length(axis);
        if (length < 1e-5f) {
            shape = &sphere.emplace(radius);
            end1 = end2 = ToBt(center);
        } else {
            shape = &capsule.emplace(radius, length);
            rotation = Quaternion::FromToRotation(glm::vec3(0.0f, 1.0f, 0.0f), axis / length);
        }
        object.setCollisionShape(shape);
        object.setWorldTransform(Pose(center, rotation));
        shape->getAabb(object.getWorldTransform(), boxMin, boxMax);
    }
    bool BoxMeets(const btBroadphaseProxy& proxy) const
    {
        return TestAabbAgainstAabb2(boxMin, boxMax, proxy.m_aabbMin, proxy.m_aabbMax);
    }
    bool isSphere() const { return end1 == end2; }
    // How far around its path the shape sweeps.
    btScalar reach() const { return radius + (end2 - end1).length() * 0.5f; }
};

class SweepCollector : public btCollisionWorld::ConvexResultCallback {
public:
    SweepCollector(const PhysicsWorld::QueryOptions& options, const QueryShape& query, const btVector3& motion, bool all)
        : options_(options), query_(query), from_(ToBt(query.center)), path_(motion), reach_(query.reach()), all_(all)
    {
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override
    {
        const btVector3 normal = normalInWorldSpace
                                     ? result.m_hitNormalLocal
                                     : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        // The sweep reports its hit point in world space despite the member's name.
        Add(*result.m_hitCollisionObject, ChildIndexOf(result.m_localShapeInfo),
            CastHit{result.m_hitFraction, result.m_hitPointLocal, normal});
        return m_closestHitFraction;
    }

    // Answers the proxy's object when it is made of primitives; true when Bullet must answer it.
    bool NeedsBullet(const btBroadphaseProxy& proxy)
    {
        if (!Accepts(options_, &proxy)) return false;
        const auto& object = *static_cast<const btCollisionObject*>(proxy.m_clientObject);
        const bool sphere = query_.isSphere();
        const bool answered = VisitPrimitives(object, [&](const Primitive& primitive, int child) {
            if (!PathNears(primitive, from_, from_ + path_ * m_closestHitFraction, reach_)) return;
            const std::optional<CastHit> hit =
                sphere ? CastSphere(primitive, from_, from_ + path_, query_.radius)
                       : CastCapsule(primitive, query_.end1, query_.end2, query_.radius, path_);
            if (hit) Add(object, child, *hit);
        });
        return !answered && PathMayMeet(object, from_, from_ + path_ * m_closestHitFraction, reach_);
    }

    // An all-hits query's hits; a nearest-hit query keeps its one in place, off the heap.
    std::vector<RawHit> hits;
    std::optional<RawHit> nearest;

private:
    void Add(const btCollisionObject& object, int childIndex, const CastHit& hit)
    {
        if (!Counts(hit.fraction, m_closestHitFraction, !all_ && nearest)) return;
        const ColliderEntry* collider = HitCollider(options_, &object, childIndex);
        if (!collider) return;
        const RawHit raw{collider, hit.fraction, hit.point, hit.normal.normalized()};
        if (all_) {
            hits.push_back(raw);
            return;
        }
        nearest = raw;
        m_closestHitFraction = hit.fraction;
    }

    const PhysicsWorld::QueryOptions& options_;
    const QueryShape& query_;
    btVector3 from_, path_;
    btScalar reach_;
    bool all_;
};

class OverlapCollector : public btCollisionWorld::ContactResultCallback {
public:
    OverlapCollector(const PhysicsWorld::QueryOptions& options, const QueryShape& query)
        : options_(options), query_(query)
    {
    }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int, int index0,
                             const btCollisionObjectWrapper* wrap1, int, int index1) override
    {
        if (point.getDistance() > 0) return 0;
        const bool queryFirst = wrap0->getCollisionObject() == &query_.object;
        Add(*(queryFirst ? wrap1 : wrap0)->getCollisionObject(), queryFirst ? index1 : index0);
        return 0;
    }

    // Answers the proxy's object when it is made of primitives; true when Bullet must answer it.
    bool NeedsBullet(const btBroadphaseProxy& proxy)
    {
        if (!Accepts(options_, &proxy)) return false;
        const auto& object = *static_cast<const btCollisionObject*>(proxy.m_clientObject);
        const bool answered = VisitPrimitives(object, [&](const Primitive& primitive, int child) {
            if (Overlaps(primitive, query_.end1, query_.end2, query_.radius)) Add(object, child);
        });
        return !answered;
    }

    std::vector<const ColliderEntry*> found;

private:
    void Add(const btCollisionObject& object, int childIndex)
    {
        const ColliderEntry* other = HitCollider(options_, &object, childIndex);
        if (other && std::find(found.begin(), found.end(), other) == found.end()) found.push_back(other);
    }

    const PhysicsWorld::QueryOptions& options_;
    const QueryShape& query_;
};

// A query's path as Bullet walks it: a little longer than asked, so that a path ending right on a
// surface (a line to the point a cast reported there, say) meets it whatever the rounding, as
// Bullet's own casts did within their tolerance. A hit in that skin counts at the path's end.
struct SkinnedPath {
    static constexpr float kEndSkin = 1e-3f;
    glm::vec3 start, asked, end;
    float length, walked;

    SkinnedPath(const glm::vec3& from, const glm::vec3& to)
        : start(from), asked(to), length(glm::distance(from, to))
    {
        walked = length + kEndSkin;
        end = length > 0.0f ? from + (to - from) * (walked / length) : to;
    }
    float Distance(btScalar fraction) const { return std::min(static_cast<float>(fraction) * walked, length); }
    RaycastHit RayHit(const RawHit& raw) const
    {
        const float distance = Distance(raw.fraction);
        const glm::vec3 point = length > 0.0f ? start + (asked - start) * (distance / length) : start;
        return MakeHit(*raw.collider, point, ToGlm(raw.normal), distance);
    }
};

// Bullet's broadphase walk visits every box along the whole path in tree order, and its callers can
// only pass over what it finds. This walk takes the nearer child first and drops boxes beyond the
// path's reach so far (the fraction `visit` returns after each object: a nearest-hit query's
// nearest hit), which spares most of a long ray's boxes once it has hit something. The boxes are
// grown by the extents of the query's shape around its centre.
template <class Visit>
class PathWalk {
public:
    PathWalk(const btVector3& from, const btVector3& to, const btVector3& shapeMin, const btVector3& shapeMax, Visit& visit)
        : lowShift_(LanesOf(from + shapeMax)), highShift_(LanesOf(from + shapeMin)), visit_(visit)
    {
        const btVector3 path = to - from;
        for (int i = 0; i < 3; ++i) inverse_[i] = path[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / path[i];
    }
    // False once nothing nearer can be found.
    bool Walk(const btDbvt& tree)
    {
        btScalar entry;
        return !tree.m_root || !Meets(*tree.m_root, entry) || Walk(*tree.m_root);
    }

private:
    // The three axes side by side (the compilers' vector extension): the walk tests two boxes at
    // every node it passes, and one vector operation does the work of three scalar ones. The
    // fourth lane is never read.
    using Lanes = btScalar __attribute__((vector_size(4 * sizeof(btScalar))));
    static Lanes LanesOf(const btVector3& v)
    {
        Lanes lanes;
        std::memcpy(&lanes, v.m_floats, sizeof lanes);
        return lanes;
    }

    // Whether the path within its reach enters the node's box (grown by the shape), and at which
    // fraction: the slabs' entries and exits without a branch per axis.
    bool Meets(const btDbvtNode& node, btScalar& entry) const
    {
        const Lanes a = (LanesOf(node.volume.Mins()) - lowShift_) * inverse_;
        const Lanes b = (LanesOf(node.volume.Maxs()) - highShift_) * inverse_;
        const Lanes enters = b < a ? b : a;
        const Lanes exits = a < b ? b : a;
        const btScalar enter = std::max({btScalar(0), enters[0], enters[1], enters[2]});
        const btScalar exit = std::min({reach_, exits[0], exits[1], exits[2]});
        entry = enter;
        return enter <= exit && enter < reach_;
    }
    bool Walk(const btDbvtNode& node)
    {
        if (node.isleaf()) {
            reach_ = visit_(*static_cast<const btDbvtProxy*>(node.data));
            return reach_ > 0;
        }
        const btDbvtNode* nearer = node.childs[0];
        const btDbvtNode* farther = node.childs[1];
        btScalar nearEntry, farEntry;
        const bool metNear = Meets(*nearer, nearEntry), metFar = Meets(*farther, farEntry);
        if (metNear && metFar && farEntry < nearEntry) {
            std::swap(nearer, farther);
            std::swap(nearEntry, farEntry);
        }
        if (metNear && metFar) return Walk(*nearer) && (farEntry >= reach_ || Walk(*farther));
        if (metNear) return Walk(*nearer);
        return !metFar || Walk(*farther);
    }

    // The path's start shifted by the shape's extents, so that a box grown by them needs no sum.
    Lanes lowShift_, highShift_;
    Lanes inverse_{};
    Visit& visit_;
    btScalar reach_ = 1;
};

// Both of the broadphase's trees (moving and resting objects) along the path.
template <class Visit>
void WalkPath(const btDbvtBroadphase& broadphase, const btVector3& from, const btVector3& to,
              const btVector3& shapeMin, const btVector3& shapeMax, Visit&& visit)
{
    PathWalk<Visit> walk(from, to, shapeMin, shapeMax, visit);
    for (const btDbvt& tree : broadphase.m_sets)
        if (!walk.Walk(tree)) return;
}

// A ray along the walk: Bullet answers what the collector leaves to it.
void WalkRay(const btDbvtBroadphase& broadphase, const btVector3& from, const btVector3& to, RayCollector& collector)
{
    const btTransform start(btMatrix3x3::getIdentity(), from), end(btMatrix3x3::getIdentity(), to);
    const btVector3 point(0, 0, 0);
    WalkPath(broadphase, from, to, point, point, [&](const btBroadphaseProxy& proxy) {
        if (collector.NeedsBullet(proxy)) {
            auto* object = static_cast<btCollisionObject*>(proxy.m_clientObject);
            btCollisionWorld::rayTestSingle(start, end, object, object->getCollisionShape(), object->getWorldTransform(),
                                            collector);
        }
        return collector.m_closestHitFraction;
    });
}

std::pair<std::int64_t, std::int64_t> OrderedIds(const Collider& a, const Collider& b)
{
    const std::int64_t x = a.GetInstanceID();
    const std::int64_t y = b.GetInstanceID();
    return x < y ? std::pair(x, y) : std::pair(y, x);
}

// The objects whose broadphase boxes overlap the box, as Bullet's own box test finds them but
// without the stack that test allocates each time.
template <class Visit>
void WalkBox(const btDbvtNode* node, const btDbvtVolume& box, Visit& visit)
{
    if (!Intersect(node->volume, box)) return;
    if (node->isleaf()) {
        visit(*static_cast<const btDbvtProxy*>(node->data));
        return;
    }
    WalkBox(node->childs[0], box, visit);
    WalkBox(node->childs[1], box, visit);
}

// What the shape touches or overlaps where it stands, of the broadphase proxy's object.
void LookForOverlap(btCollisionWorld& world, QueryShape& query, OverlapCollector& collector,
                    const btBroadphaseProxy& proxy)
{
    if (query.BoxMeets(proxy) && collector.NeedsBullet(proxy))
        world.contactPairTest(&query.object, static_cast<btCollisionObject*>(proxy.m_clientObject), collector);
}

btDefaultCollisionConstructionInfo CollisionSetup()
{
    btDefaultCollisionConstructionInfo setup;
    setup.m_customCollisionAlgorithmMaxElementSize = static_cast<int>(ContactAlgorithms::LargestAlgorithm());
    return setup;
}

template <class T>
void SwapRemove(std::vector<std::unique_ptr<T>>& items, T& item)
{
    const std::size_t slot = item.slot;
    if (slot + 1 != items.size()) {
        std::swap(items[slot], items.back());
        items[slot]->slot = slot;
    }
    items.pop_back();
}

} // namespace

PhysicsWorld::PhysicsWorld()
    : configuration_(std::make_unique<btDefaultCollisionConfiguration>(CollisionSetup())),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      contactAlgorithms_(std::make_unique<ContactAlgorithms>(*dispatcher_, *configuration_)),
      broadphase_(std::make_unique<PairingBroadphase>(&PairsWithAny)),
      solver_(std::make_unique<ContactSolver>()),
      world_(std::make_unique<DynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), configuration_.get())),
      filter_(std::make_unique<LayerFilter>(*this))
{
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    broadphase_->setVelocityPrediction(kBroadphaseLookAhead);
    world_->setGravity(ToBt(gravity_));
    world_->getSolverInfo().m_numIterations = kSolverIterations;
    // Static colliders sleep and are refreshed by hand when their transforms move.
    world_->setForceUpdateAllAabbs(false);
    layerMatrix_.fill(0xFFFFFFFFu);
    gContactAddedCallback = &CombineMaterials;
}

PhysicsWorld::~PhysicsWorld()
{
    for (auto& body : bodies_) {
        world_->removeRigidBody(body->body.get());
        body->rigidbody->entry_ = nullptr;
    }
    for (auto& entry : colliders_) {
        RemoveColliderObject(*entry);
        entry->collider->entry_ = nullptr;
    }
    bodies_.clear();
    colliders_.clear();
    gContactAddedCallback = nullptr;
}

PhysicsWorld& PhysicsWorld::Get() { return Runtime::Current().GetOrAddSubsystem<PhysicsWorld>(); }

// ---- who collides with whom

bool PhysicsWorld::IgnoredPair(const Collider& a, const Collider& b) const
{
    if (ignoredPairs_.empty()) return false;
    return ignoredPairs_.contains(OrderedIds(a, b));
}

bool PhysicsWorld::EntriesCollide(const ColliderEntry& a, const ColliderEntry& b) const
{
    if (!a.trigger && !b.trigger) return false;
    if (a.body && a.body == b.body) return false;
    if (&a.collider->gameObject() == &b.collider->gameObject()) return false;
    return LayersCollide(a.layer, b.layer) && !IgnoredPair(*a.collider, *b.collider);
}

bool PhysicsWorld::BodyCollidesWith(const BodyEntry& body, const ColliderEntry& other) const
{
    // A trigger meets the body's children each on its own layer: CollectContacts judges every
    // child again, this only tells whether any of them may meet it.
    if (other.trigger)
        return std::any_of(body.children.begin(), body.children.end(),
                           [&](const ColliderEntry* child) { return EntriesCollide(*child, other); });
    if (body.rigidbody->isKinematic_ || body.children.empty() || !LayersCollide(body.layer, other.layer)) return false;
    return std::none_of(body.children.begin(), body.children.end(),
                        [&](const ColliderEntry* child) { return IgnoredPair(*child->collider, *other.collider); });
}

bool PhysicsWorld::BodiesCollide(const BodyEntry& a, const BodyEntry& b) const
{
    if ((a.rigidbody->isKinematic_ && b.rigidbody->isKinematic_) || a.children.empty() || b.children.empty() ||
        !LayersCollide(a.layer, b.layer))
        return false;
    for (const ColliderEntry* x : a.children)
        for (const ColliderEntry* y : b.children)
            if (IgnoredPair(*x->collider, *y->collider)) return false;
    return true;
}

bool PhysicsWorld::PairAllowed(const btCollisionObject& a, const btCollisionObject& b) const
{
    const int kindA = a.getUserIndex();
    const int kindB = b.getUserIndex();
    if (kindA == kColliderObject && kindB == kColliderObject)
        return EntriesCollide(*static_cast<const ColliderEntry*>(a.getUserPointer()),
                              *static_cast<const ColliderEntry*>(b.getUserPointer()));
    if (kindA == kBodyObject && kindB == kBodyObject)
        return BodiesCollide(*static_cast<const BodyEntry*>(a.getUserPointer()),
                             *static_cast<const BodyEntry*>(b.getUserPointer()));
    if (kindA == kBodyObject && kindB == kColliderObject)
        return BodyCollidesWith(*static_cast<const BodyEntry*>(a.getUserPointer()),
                                *static_cast<const ColliderEntry*>(b.getUserPointer()));
    if (kindA == kColliderObject && kindB == kBodyObject)
        return BodyCollidesWith(*static_cast<const BodyEntry*>(b.getUserPointer()),
                                *static_cast<const ColliderEntry*>(a.getUserPointer()));
    return false;
}

BodyEntry* PhysicsWorld::FindBody(const Collider& collider)
{
    for (const Transform* at = &collider.transform(); at; at = at->parent())
        if (const auto* rigidbody = at->gameObject().GetComponent<Rigidbody>(); rigidbody && rigidbody->entry_)
            return rigidbody->entry_;
    return nullptr;
}

// ---- colliders

btTransform PhysicsWorld::Placement(const ColliderEntry& entry)
{
    if (entry.hasOwnObject()) return entry.object.getWorldTransform();
    if (entry.childIndex < 0) return Pose(entry.collider->WorldCenter(), entry.collider->WorldRotation());
    return entry.body->body->getWorldTransform() * entry.body->compound.getChildTransform(entry.childIndex);
}

void PhysicsWorld::PlaceColliderObject(ColliderEntry& entry)
{
    if (!entry.object.getBroadphaseHandle()) return;
    entry.object.setWorldTransform(Pose(entry.collider->WorldCenter(), entry.collider->WorldRotation()));
    world_->updateSingleAabb(&entry.object);
}

void PhysicsWorld::RemoveColliderObject(ColliderEntry& entry)
{
    if (entry.object.getBroadphaseHandle()) world_->removeCollisionObject(&entry.object);
}

void PhysicsWorld::InsertColliderObject(ColliderEntry& entry)
{
    if (!entry.hasOwnObject()) return;
    entry.object.setWorldTransform(Pose(entry.collider->WorldCenter(), entry.collider->WorldRotation()));
    if (!entry.body && !entry.trigger) {
        entry.object.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                       btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
        entry.object.forceActivationState(ISLAND_SLEEPING);
    } else {
        entry.object.setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
        entry.object.forceActivationState(DISABLE_DEACTIVATION);
    }
    world_->addCollisionObject(&entry.object, static_cast<int>(LayerBit(entry.layer)), kFilterMask);
}

void PhysicsWorld::AddCollider(Collider& collider)
{
    if (collider.entry_) return;
    collider.Validate();
    auto owned = std::make_unique<ColliderEntry>();
    ColliderEntry& entry = *owned;
    entry.collider = &collider;
    entry.gameObject = &collider.gameObject();
    entry.transform = &collider.transform();
    entry.slot = colliders_.size();
    entry.trigger = collider.isTrigger();
    entry.layer = collider.gameObject().layer();
    entry.scale = collider.LossyScale();
    entry.seenChange = collider.transform().changeCount();
    entry.seenLineage = collider.transform().lineageChanges();
    entry.shape = collider.MakeShape(entry.scale);
    entry.object.setCollisionShape(entry.shape.get());
    entry.object.setUserIndex(kColliderObject);
    entry.object.setUserPointer(&entry);
    collider.entry_ = &entry;
    colliders_.push_back(std::move(owned));

    looseCollidersStale_ = true;
    Attach(entry, FindBody(collider));
    InsertColliderObject(entry);
    RebuildPendingBodies();
}

void PhysicsWorld::RemoveCollider(Collider& collider)
{
    ColliderEntry* entry = collider.entry_;
    if (!entry) return;
    RemoveColliderObject(*entry);
    if (entry->body) {
        Detach(*entry);
        RebuildPendingBodies();
    }
    collider.entry_ = nullptr;
    looseCollidersStale_ = true;
    SwapRemove(colliders_, *entry);
    DeliverExitsOf(collider);
}

void PhysicsWorld::RebuildCollider(Collider& collider)
{
    ColliderEntry* entry = collider.entry_;
    if (!entry) return;
    collider.Validate();
    RemoveColliderObject(*entry);
    entry->trigger = collider.isTrigger();
    entry->scale = collider.LossyScale();
    auto shape = collider.MakeShape(entry->scale);
    entry->object.setCollisionShape(shape.get());
    // The body's compound still points at the old shape until it is rebuilt below.
    std::swap(entry->shape, shape);
    if (entry->body) {
        MarkForRebuild(*entry->body);
        RebuildPendingBodies();
    }
    InsertColliderObject(*entry);
}

void PhysicsWorld::ForgetCollider(const Collider& collider)
{
    const std::int64_t id = collider.GetInstanceID();
    std::erase_if(ignoredPairs_, [id](const auto& pair) { return pair.first == id || pair.second == id; });
}

void PhysicsWorld::Attach(ColliderEntry& entry, BodyEntry* body)
{
    entry.body = body;
    entry.childIndex = -1;
    if (!body) return;
    body->attached.push_back(&entry);
    MarkForRebuild(*body);
    // One on the body's own object is looked at with the body: it gets its first look then.
    body->ownCollidersSeen = BodyEntry::kNeverSeen;
}

void PhysicsWorld::Detach(ColliderEntry& entry)
{
    std::erase(entry.body->attached, &entry);
    MarkForRebuild(*entry.body);
    entry.body = nullptr;
}

void PhysicsWorld::MoveToBody(ColliderEntry& entry, BodyEntry* body)
{
    if (entry.body == body) return;
    if (entry.body) Detach(entry);
    Attach(entry, body);
    looseCollidersStale_ = true;
    RemoveColliderObject(entry);
    InsertColliderObject(entry);
}

void PhysicsWorld::ReattachSubtree(const GameObject& root)
{
    for (Collider* collider : root.GetComponentsInChildren<Collider>(true))
        if (collider->entry_) MoveToBody(*collider->entry_, FindBody(*collider));
}

// ---- bodies

void PhysicsWorld::AddBody(Rigidbody& rigidbody)
{
    if (rigidbody.entry_) return;
    rigidbody.Validate();
    auto owned = std::make_unique<BodyEntry>();
    BodyEntry& entry = *owned;
    entry.rigidbody = &rigidbody;
    entry.gameObject = &rigidbody.gameObject();
    entry.transform = &rigidbody.transform();
    entry.slot = bodies_.size();
    entry.layer = rigidbody.gameObject().layer();
    rigidbody.entry_ = &entry;
    bodies_.push_back(std::move(owned));
    ReattachSubtree(rigidbody.gameObject());
    RebuildBody(entry);
    RebuildPendingBodies();
}

void PhysicsWorld::RemoveBody(Rigidbody& rigidbody)
{
    BodyEntry* entry = rigidbody.entry_;
    if (!entry) return;
    RemoveBodyEntry(*entry);
}

void PhysicsWorld::RemoveBodyEntry(BodyEntry& entry)
{
    Rigidbody& rigidbody = *entry.rigidbody;
    rigidbody.velocity_ = ToGlm(entry.body->getLinearVelocity());
    rigidbody.angularVelocity_ = ToGlm(entry.body->getAngularVelocity());
    world_->removeRigidBody(entry.body.get());
    rigidbody.entry_ = nullptr;
    if (entry.unsettled) std::erase(unsettledKinematic_, &entry);
    dynamicBodiesStale_ = true;
    // Held until its colliders have moved elsewhere.
    std::unique_ptr<BodyEntry> owned = std::move(bodies_[entry.slot]);
    bodies_[entry.slot] = nullptr;
    if (entry.slot + 1 != bodies_.size()) {
        std::swap(bodies_[entry.slot], bodies_.back());
        bodies_[entry.slot]->slot = entry.slot;
    }
    bodies_.pop_back();
    for (ColliderEntry* collider : std::vector<ColliderEntry*>(entry.attached))
        MoveToBody(*collider, FindBody(*collider->collider));
    std::erase(pendingRebuilds_, &entry);
    RebuildPendingBodies();
}

void PhysicsWorld::MarkForRebuild(BodyEntry& entry)
{
    if (entry.needsRebuild) return;
    entry.needsRebuild = true;
    pendingRebuilds_.push_back(&entry);
}

void PhysicsWorld::RebuildPendingBodies()
{
    if (pendingRebuilds_.empty()) return;
    // In body order, so that Bullet's list of objects comes out the same every time.
    std::sort(pendingRebuilds_.begin(), pendingRebuilds_.end(),
              [](const BodyEntry* a, const BodyEntry* b) { return a->slot < b->slot; });
    std::vector<BodyEntry*> pending;
    std::swap(pending, pendingRebuilds_);
    // One rebuilt at once since it was marked is skipped.
    for (BodyEntry* body : pending)
        if (body->needsRebuild) RebuildBody(*body);
}

void PhysicsWorld::RebuildBody(BodyEntry& entry)
{
    Rigidbody& rigidbody = *entry.rigidbody;
    if (entry.body) {
        rigidbody.velocity_ = ToGlm(entry.body->getLinearVelocity());
        rigidbody.angularVelocity_ = ToGlm(entry.body->getAngularVelocity());
        world_->removeRigidBody(entry.body.get());
    }
    while (entry.compound.getNumChildShapes() > 0) entry.compound.removeChildShapeByIndex(entry.compound.getNumChildShapes() - 1);

    const Transform& transform = rigidbody.transform();
    const glm::vec3 origin = transform.position();
    const glm::quat rotation = transform.rotation();
    const glm::quat toBody = glm::inverse(rotation);

    entry.children.clear();
    float totalVolume = 0.0f;
    glm::vec3 weighted(0.0f);
    for (ColliderEntry* collider : entry.attached) {
        collider->childIndex = -1;
        if (collider->trigger) continue;
        entry.children.push_back(collider);
        const float volume = std::max(collider->collider->Volume(collider->scale), 1e-6f);
        totalVolume += volume;
        weighted += toBody * (collider->collider->WorldCenter() - origin) * volume;
    }
    entry.centerOfMass = totalVolume > 0.0f ? weighted / totalVolume : glm::vec3(0.0f);
    for (std::size_t i = 0; i < entry.children.size(); ++i) {
        ColliderEntry& child = *entry.children[i];
        child.childIndex = static_cast<int>(i);
        const glm::vec3 offset = toBody * (child.collider->WorldCenter() - origin) - entry.centerOfMass;
        entry.compound.addChildShape(Pose(offset, toBody * child.collider->WorldRotation()), child.shape.get());
    }

    // A lone collider on the body's own object sits at the centre of mass unturned, so it can be the
    // body's shape itself and spare Bullet the compound's extra pass. The compound still gives the
    // inertia, so that the body turns the same either way.
    entry.usesChildShape = entry.children.size() == 1 && &entry.children.front()->collider->transform() == &transform;
    btCollisionShape* shape = entry.children.empty() ? &entry.empty
                              : entry.usesChildShape ? entry.children.front()->shape.get()
                                                     : static_cast<btCollisionShape*>(&entry.compound);
    const float mass = rigidbody.isKinematic_ ? 0.0f : rigidbody.mass_;
    btVector3 inertia(0, 0, 0);
    if (mass > 0.0f) {
        if (entry.children.empty()) inertia = btVector3(1, 1, 1) * (mass / 6.0f);
        else entry.compound.calculateLocalInertia(mass, inertia);
    }
    const btTransform pose = Pose(origin + rotation * entry.centerOfMass, rotation);
    if (!entry.body) {
        // No motion state: the world reads and places every body's transform itself.
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        entry.body = std::make_unique<btRigidBody>(info);
        entry.body->setUserIndex(kBodyObject);
        entry.body->setUserPointer(&entry);
    } else {
        entry.body->setCollisionShape(shape);
        entry.body->setMassProps(mass, inertia);
    }
    entry.body->setWorldTransform(pose);
    entry.body->setInterpolationWorldTransform(pose);
    if (rigidbody.isKinematic_) {
        entry.body->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                                      btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
        entry.body->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        entry.body->setCollisionFlags(btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
        entry.body->forceActivationState(ACTIVE_TAG);
        entry.body->activate(true);
    }
    entry.body->updateInertiaTensor();
    world_->addRigidBody(entry.body.get(), ChildLayers(entry), kFilterMask);
    ApplyBodySettings(entry);
    if (!rigidbody.isKinematic_) {
        entry.body->setLinearVelocity(ToBt(rigidbody.velocity_));
        entry.body->setAngularVelocity(ToBt(rigidbody.angularVelocity_));
    }
    entry.seenChange = transform.changeCount();
    entry.previousPosition = entry.currentPosition = origin;
    entry.previousRotation = entry.currentRotation = rotation;
    entry.steppedCentre = ToGlm(pose.getOrigin());
    entry.steppedRotation = rotation;
    entry.wokenSinceStep = true;
    entry.needsRebuild = false;
    // It may have come in, or turned kinematic or dynamic.
    dynamicBodiesStale_ = true;
}

void PhysicsWorld::RebuildBodyOf(Rigidbody& rigidbody)
{
    if (rigidbody.entry_) RebuildBody(*rigidbody.entry_);
}

void PhysicsWorld::ApplyBodySettings(BodyEntry& entry)
{
    const Rigidbody& rigidbody = *entry.rigidbody;
    btRigidBody& body = *entry.body;
    if (rigidbody.useGravity_) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(ToBt(gravity_));
    } else {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
    // Drag is applied by the world before each step, in its own form.
    body.setDamping(0, 0);
    const RigidbodyConstraints frozen = rigidbody.constraints_;
    const auto factor = [&](RigidbodyConstraints flag) { return (frozen & flag) ? btScalar(0) : btScalar(1); };
    body.setLinearFactor(btVector3(factor(RigidbodyConstraints::FreezePositionX),
                                   factor(RigidbodyConstraints::FreezePositionY),
                                   factor(RigidbodyConstraints::FreezePositionZ)));
    body.setAngularFactor(btVector3(factor(RigidbodyConstraints::FreezeRotationX),
                                    factor(RigidbodyConstraints::FreezeRotationY),
                                    factor(RigidbodyConstraints::FreezeRotationZ)));
    // The gyroscopic term only steers the spin of a body free to turn; working it out for one that
    // may not turn at all (a fighter's capsule) costs the solver every step for nothing.
    if (body.getAngularFactor().isZero()) body.setFlags(body.getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    else body.setFlags(body.getFlags() | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    body.activate(true);
    NoteUnsettled(entry);
}

int PhysicsWorld::ChildLayers(const BodyEntry& entry)
{
    std::uint32_t layers = 0;
    for (const ColliderEntry* child : entry.children) layers |= LayerBit(child->layer);
    return static_cast<int>(layers);
}

void PhysicsWorld::ReinsertBody(BodyEntry& entry)
{
    world_->removeRigidBody(entry.body.get());
    world_->addRigidBody(entry.body.get(), ChildLayers(entry), kFilterMask);
    ApplyBodySettings(entry);
    entry.wokenSinceStep = true;
}

// ---- settings

void PhysicsWorld::SetGravity(const glm::vec3& gravity)
{
    gravity_ = gravity;
    world_->setGravity(ToBt(gravity));
    for (auto& body : bodies_) ApplyBodySettings(*body);
}

void PhysicsWorld::ReinsertWhere(const std::function<bool(const ColliderEntry&)>& colliderTest,
                                 const std::function<bool(const BodyEntry&)>& bodyTest)
{
    // Taking an object out drops its pairs; putting it back asks the filter about each anew.
    for (auto& entry : colliders_) {
        if (!entry->hasOwnObject() || !colliderTest(*entry)) continue;
        RemoveColliderObject(*entry);
        InsertColliderObject(*entry);
    }
    for (auto& body : bodies_)
        if (bodyTest(*body)) ReinsertBody(*body);
}

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore)
{
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) {
        Log::Error("Physics: layers {} and {} must both be within 0-31; the collision matrix is unchanged", layerA,
                   layerB);
        return;
    }
    const auto a = static_cast<std::size_t>(layerA);
    const auto b = static_cast<std::size_t>(layerB);
    const std::uint32_t before = layerMatrix_[a];
    if (ignore) {
        layerMatrix_[a] &= ~(1u << b);
        layerMatrix_[b] &= ~(1u << a);
    } else {
        layerMatrix_[a] |= 1u << b;
        layerMatrix_[b] |= 1u << a;
    }
    if (layerMatrix_[a] == before) return;
    const auto onEither = [&](const ColliderEntry* entry) { return entry->layer == layerA || entry->layer == layerB; };
    ReinsertWhere([&](const ColliderEntry& entry) { return onEither(&entry); },
                  [&](const BodyEntry& entry) {
                      return entry.layer == layerA || entry.layer == layerB ||
                             std::any_of(entry.children.begin(), entry.children.end(), onEither);
                  });
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const
{
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) return false;
    return !LayersCollide(layerA, layerB);
}

void PhysicsWorld::IgnoreCollision(const Collider& a, const Collider& b, bool ignore)
{
    const auto ids = OrderedIds(a, b);
    const bool changed = ignore ? ignoredPairs_.insert(ids).second : ignoredPairs_.erase(ids) > 0;
    if (!changed) return;
    ReinsertWhere([&](const ColliderEntry& entry) { return entry.collider == &a || entry.collider == &b; },
                  [&](const BodyEntry& entry) {
                      return std::any_of(entry.children.begin(), entry.children.end(), [&](const ColliderEntry* child) {
                          return child->collider == &a || child->collider == &b;
                      });
                  });
}

bool PhysicsWorld::GetIgnoreCollision(const Collider& a, const Collider& b) const { return IgnoredPair(a, b); }

// ---- the step

void PhysicsWorld::PlaceBody(BodyEntry& entry)
{
    const Transform& transform = entry.rigidbody->transform();
    const glm::vec3 position = transform.position();
    const glm::quat rotation = transform.rotation();
    entry.seenChange = transform.changeCount();
    const bool kinematic = entry.rigidbody->isKinematic_;
    // Animation touches most limbs every frame, some without moving them. A kinematic body's
    // current pose is always the one it was last placed at.
    if (kinematic && position == entry.currentPosition && rotation == entry.currentRotation) return;
    entry.previousPosition = entry.currentPosition = position;
    entry.previousRotation = entry.currentRotation = rotation;
    const btTransform pose = Pose(position + rotation * entry.centerOfMass, rotation);
    btRigidBody& body = *entry.body;
    if (kinematic) {
        body.setWorldTransform(pose);
        entry.wokenSinceStep = true;
    } else {
        body.setWorldTransform(pose);
        body.setInterpolationWorldTransform(pose);
        body.activate(true);
    }
    world_->updateSingleAabb(&body);
}

void PhysicsWorld::SyncTransforms()
{
    for (auto& owned : bodies_) {
        BodyEntry& body = *owned;
        const bool newLayer = body.layer != body.gameObject->layer();
        if (newLayer) {
            body.layer = body.gameObject->layer();
            ReinsertBody(body);
        }
        if (body.transform->changeCount() != body.seenChange) {
            PlaceBody(body);
            // Limbs moved every step are listed already.
            if (body.wokenSinceStep && !body.unsettled) NoteUnsettled(body);
        }
        // The colliders on the body's own object share its transform and layer, so they need a
        // look only when the body's did; most colliders of a battle are such limbs.
        if (newLayer || body.seenChange != body.ownCollidersSeen) {
            body.ownCollidersSeen = body.seenChange;
            for (ColliderEntry* attached : body.attached)
                if (attached->transform == body.transform) SyncCollider(*attached, body.seenChange);
        }
    }
    for (ColliderEntry* entry : LooseColliders()) SyncCollider(*entry, entry->transform->changeCount());
    RebuildPendingBodies();
}

const std::vector<ColliderEntry*>& PhysicsWorld::LooseColliders()
{
    if (looseCollidersStale_) {
        looseColliders_.clear();
        for (auto& entry : colliders_)
            if (!entry->body || entry->body->transform != entry->transform) looseColliders_.push_back(entry.get());
        looseCollidersStale_ = false;
    }
    return looseColliders_;
}

void PhysicsWorld::SyncCollider(ColliderEntry& entry, std::uint64_t change)
{
    Collider& collider = *entry.collider;
    if (entry.layer != entry.gameObject->layer()) {
        entry.layer = entry.gameObject->layer();
        // A child's layer is among its body's filter bits and counts in its body's trigger pairs.
        if (entry.hasOwnObject()) {
            RemoveColliderObject(entry);
            InsertColliderObject(entry);
        } else {
            ReinsertBody(*entry.body);
        }
    }
    if (change == entry.seenChange) return;
    entry.seenChange = change;
    // Only a new parent above can put a collider under another body: bodies coming and
    // going move their colliders themselves.
    if (const std::uint64_t lineage = entry.transform->lineageChanges(); lineage != entry.seenLineage) {
        entry.seenLineage = lineage;
        MoveToBody(entry, FindBody(collider));
    }
    if (collider.LossyScale() != entry.scale) {
        RebuildCollider(collider);
        return;
    }
    PlaceColliderObject(entry);
    // Usually the whole body moved and the child sits where it sat; only a child moved within
    // the body needs its place in the compound changed. One on the body's own object never
    // moves within it: a new size or scale rebuilds it.
    if (entry.body && entry.childIndex >= 0 && !entry.body->needsRebuild &&
        &entry.body->rigidbody->transform() != &collider.transform()) {
        const Transform& bodyTransform = entry.body->rigidbody->transform();
        const glm::quat toBody = glm::inverse(bodyTransform.rotation());
        const glm::vec3 offset =
            toBody * (collider.WorldCenter() - glm::vec3(bodyTransform.position())) - entry.body->centerOfMass;
        const btTransform childPose = Pose(offset, toBody * collider.WorldRotation());
        const btTransform& was = entry.body->compound.getChildTransform(entry.childIndex);
        if (!(was.getOrigin() - childPose.getOrigin()).fuzzyZero() ||
            std::abs(std::abs(was.getRotation().dot(childPose.getRotation())) - 1.0f) > 1e-6f) {
            entry.body->compound.updateChildTransform(entry.childIndex, childPose);
            world_->updateSingleAabb(entry.body->body.get());
        }
    }
}

void PhysicsWorld::SyncBeforeStep(float dt)
{
    if (movesQueued_) {
        // In body order, so that a body moved under another moved one lands the same every time.
        for (auto& owned : bodies_) {
            BodyEntry& entry = *owned;
            if (!entry.movePosition && !entry.moveRotation) continue;
            Transform& transform = entry.rigidbody->transform();
            transform.SetPositionAndRotation(entry.movePosition.value_or(transform.position()),
                                             entry.moveRotation.value_or(transform.rotation()));
            entry.movePosition.reset();
            entry.moveRotation.reset();
        }
        movesQueued_ = false;
    }
    SyncTransforms();
    for (BodyEntry* entry : DynamicBodies()) {
        const Rigidbody& rigidbody = *entry->rigidbody;
        btRigidBody& body = *entry->body;
        if (entry->pendingAngularAcceleration != glm::vec3(0.0f)) {
            body.setAngularVelocity(body.getAngularVelocity() +
                                    ToBt(entry->pendingAngularAcceleration * dt) * body.getAngularFactor());
            entry->pendingAngularAcceleration = glm::vec3(0.0f);
            body.activate(true);
        }
        if (rigidbody.drag_ > 0.0f) body.setLinearVelocity(body.getLinearVelocity() / (1.0f + rigidbody.drag_ * dt));
        if (rigidbody.angularDrag_ > 0.0f)
            body.setAngularVelocity(body.getAngularVelocity() / (1.0f + rigidbody.angularDrag_ * dt));
        entry->velocityBeforeStep = ToGlm(body.getLinearVelocity());
    }
    SettleKinematicBodies(dt);
}

void PhysicsWorld::NoteUnsettled(BodyEntry& entry)
{
    if (entry.unsettled || !entry.rigidbody->isKinematic_) return;
    entry.unsettled = true;
    unsettledKinematic_.push_back(&entry);
}

void PhysicsWorld::SettleKinematicBodies(float dt)
{
    std::size_t kept = 0;
    for (BodyEntry* entry : unsettledKinematic_) {
        btRigidBody& body = *entry->body;
        // Turned dynamic since it was listed: the dynamic pass has it.
        if (!entry->rigidbody->isKinematic_) {
            entry->unsettled = false;
            continue;
        }
        // It moves during the step from where the last one left it to where it stands now; left
        // alone since then, it sleeps through the step and pushes nothing. Nothing in the step
        // changes a kinematic body's velocity, so the one given here is the one its contacts see.
        if (entry->wokenSinceStep) {
            if (body.getActivationState() != DISABLE_DEACTIVATION) body.forceActivationState(DISABLE_DEACTIVATION);
            const glm::vec3 centre = ToGlm(body.getWorldTransform().getOrigin());
            body.setLinearVelocity(ToBt((centre - entry->steppedCentre) / dt));
            body.setAngularVelocity(ToBt(AngularVelocity(entry->steppedRotation, entry->currentRotation, dt)));
            entry->steppedCentre = centre;
            entry->steppedRotation = entry->currentRotation;
            entry->wokenSinceStep = false;
            entry->velocityBeforeStep = ToGlm(body.getLinearVelocity());
            // Still awake: the next step puts it to sleep unless it is placed again.
            unsettledKinematic_[kept++] = entry;
            continue;
        }
        if (body.getActivationState() != ISLAND_SLEEPING) {
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
            body.forceActivationState(ISLAND_SLEEPING);
        }
        entry->velocityBeforeStep = ToGlm(body.getLinearVelocity());
        entry->unsettled = false;
    }
    unsettledKinematic_.resize(kept);
}

const std::vector<BodyEntry*>& PhysicsWorld::DynamicBodies()
{
    if (dynamicBodiesStale_) {
        dynamicBodies_.clear();
        for (auto& owned : bodies_)
            if (!owned->rigidbody->isKinematic_) dynamicBodies_.push_back(owned.get());
        dynamicBodiesStale_ = false;
    }
    return dynamicBodies_;
}

void PhysicsWorld::WriteBackAfterStep()
{
    for (BodyEntry* owned : DynamicBodies()) {
        BodyEntry& entry = *owned;
        const Rigidbody& rigidbody = *entry.rigidbody;
        btRigidBody& body = *entry.body;
        const btVector3 spin = body.getAngularVelocity();
        if (spin.length() > rigidbody.maxAngularVelocity_)
            body.setAngularVelocity(spin * (rigidbody.maxAngularVelocity_ / spin.length()));
        if (!body.isActive()) {
            // Asleep: nothing left to interpolate towards.
            entry.previousPosition = entry.currentPosition;
            entry.previousRotation = entry.currentRotation;
            continue;
        }
        const btTransform& pose = body.getWorldTransform();
        const glm::quat rotation = glm::normalize(ToGlm(pose.getRotation()));
        const glm::vec3 position = ToGlm(pose.getOrigin()) - rotation * entry.centerOfMass;
        entry.previousPosition = entry.currentPosition;
        entry.previousRotation = entry.currentRotation;
        entry.currentPosition = position;
        entry.currentRotation = rotation;
        Transform& transform = entry.rigidbody->transform();
        transform.SetPositionAndRotation(position, rotation);
        entry.seenChange = transform.changeCount();
        // Queries until the next step see the body where the step left it, and so do its triggers.
        world_->updateSingleAabb(&body);
        for (ColliderEntry* attached : entry.attached) {
            attached->seenChange = attached->collider->transform().changeCount();
            PlaceColliderObject(*attached);
        }
        entry.ownCollidersSeen = entry.seenChange;
    }
}

void PhysicsWorld::FixedStep(float fixedDeltaTime)
{
    SyncBeforeStep(fixedDeltaTime);
    world_->stepSimulation(fixedDeltaTime, 0, fixedDeltaTime);
    WriteBackAfterStep();
    CollectContacts(stepPairs_);
    DeliverContacts(stepPairs_);
}

void PhysicsWorld::AnimateStep(float, float)
{
    const float step = Time::fixedDeltaTime();
    const float alpha = std::clamp((Time::time() - Time::fixedTime()) / step, 0.0f, 1.0f);
    for (BodyEntry* owned : DynamicBodies()) {
        BodyEntry& entry = *owned;
        const Rigidbody& rigidbody = *entry.rigidbody;
        if (rigidbody.interpolation_ != RigidbodyInterpolation::Interpolate) continue;
        if (entry.previousPosition == entry.currentPosition && entry.previousRotation == entry.currentRotation) continue;
        Transform& transform = entry.rigidbody->transform();
        transform.SetPositionAndRotation(glm::mix(entry.previousPosition, entry.currentPosition, alpha),
                                         glm::slerp(entry.previousRotation, entry.currentRotation, alpha));
        entry.seenChange = transform.changeCount();
    }
}

void PhysicsWorld::OnObjectDestroying(GameObject& object)
{
    for (Collider* collider : object.GetComponents<Collider>()) RemoveCollider(*collider);
    for (Rigidbody* rigidbody : object.GetComponents<Rigidbody>()) RemoveBody(*rigidbody);
}

void PhysicsWorld::OnSceneUnloading(Scene& scene)
{
    const auto inScene = [&](const Ref<Collider>& collider) { return collider && collider->gameObject().scene() == &scene; };
    std::erase_if(pairs_, [&](const auto& pair) { return inScene(pair.second.a) || inScene(pair.second.b); });
}

// ---- contacts

void PhysicsWorld::CollectContacts(Contacts& current)
{
    parts_.clear();
    partPoints_.clear();
    const int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* manifold = dispatcher_->getManifoldByIndexInternal(i);
        const btCollisionObject* object0 = manifold->getBody0();
        const btCollisionObject* object1 = manifold->getBody1();
        // Triggers are never part of a body, so a trigger's own object makes the pair a trigger pair.
        const bool trigger = IsTriggerObject(object0) || IsTriggerObject(object1);
        const bool judgeChildren = trigger && (IsBodyObject(object0) || IsBodyObject(object1));
        // The points of one manifold nearly always belong to one pair of colliders.
        ContactPart* part = nullptr;
        for (int j = 0; j < manifold->getNumContacts(); ++j) {
            const btManifoldPoint& point = manifold->getContactPoint(j);
            if (point.getDistance() > (trigger ? 0.0f : kTouchDistance)) continue;
            ColliderEntry* entry0 = Resolve(object0, point.m_index0);
            ColliderEntry* entry1 = Resolve(object1, point.m_index1);
            if (!entry0 || !entry1) continue;
            if (judgeChildren && !EntriesCollide(*entry0, *entry1)) continue;
            // Pairs are kept from the side of the collider with the lower instance id.
            const bool flip = entry0->collider->GetInstanceID() > entry1->collider->GetInstanceID();
            const ColliderEntry* a = flip ? entry1 : entry0;
            const ColliderEntry* b = flip ? entry0 : entry1;
            const PairKey key{a->collider->GetInstanceID(), b->collider->GetInstanceID(), trigger};
            if (!part || part->key != key) {
                const glm::vec3 velocityA = a->body ? a->body->velocityBeforeStep : glm::vec3(0.0f);
                const glm::vec3 velocityB = b->body ? b->body->velocityBeforeStep : glm::vec3(0.0f);
                part = &parts_.emplace_back(ContactPart{key, a, b, static_cast<std::uint32_t>(partPoints_.size()), 0,
                                                        glm::vec3(0.0f), velocityB - velocityA});
            }
            if (trigger) continue;
            // Bullet's normal points from object1 towards object0.
            const glm::vec3 normalTowardsA = ToGlm(point.m_normalWorldOnB) * (flip ? -1.0f : 1.0f);
            ContactPoint& contactPoint = partPoints_.emplace_back();
            contactPoint.point = ToGlm((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
            contactPoint.normal = normalTowardsA;
            contactPoint.separation = point.getDistance();
            contactPoint.thisCollider = a->collider;
            contactPoint.otherCollider = b->collider;
            ++part->pointCount;
            part->impulse += normalTowardsA * point.getAppliedImpulse();
        }
    }
    // In key order, with the parts of a pair that came from several manifolds joined in theirs.
    partOrder_.resize(parts_.size());
    for (std::uint32_t i = 0; i < partOrder_.size(); ++i) partOrder_[i] = i;
    std::sort(partOrder_.begin(), partOrder_.end(), [this](std::uint32_t x, std::uint32_t y) {
        const PairKey& keyX = parts_[x].key;
        const PairKey& keyY = parts_[y].key;
        return keyX < keyY || (keyX == keyY && x < y);
    });
    current.clear();
    contactPoints_.clear();
    for (const std::uint32_t index : partOrder_) {
        const ContactPart& part = parts_[index];
        if (current.empty() || current.back().first != part.key) {
            Contact contact;
            contact.a = part.a->collider;
            contact.b = part.b->collider;
            contact.firstPoint = static_cast<std::uint32_t>(contactPoints_.size());
            contact.relativeVelocity = part.relativeVelocity;
            current.emplace_back(part.key, std::move(contact));
        }
        Contact& contact = current.back().second;
        const auto first = partPoints_.begin() + part.firstPoint;
        contactPoints_.insert(contactPoints_.end(), first, first + part.pointCount);
        contact.pointCount += part.pointCount;
        contact.impulse += part.impulse;
    }
}

void PhysicsWorld::DeliverContacts(Contacts& current)
{
    // Both lists are in key order: one walk tells the pairs that ended, began and went on.
    Contacts exits;
    ongoing_.clear();
    auto before = pairs_.begin();
    for (const auto& [key, contact] : current) {
        for (; before != pairs_.end() && before->first < key; ++before) exits.push_back(std::move(*before));
        const bool stays = before != pairs_.end() && before->first == key;
        if (stays) ++before;
        ongoing_.emplace_back(key, stays ? Phase::Stay : Phase::Enter);
    }
    for (; before != pairs_.end(); ++before) exits.push_back(std::move(*before));
    // The old list's storage takes the next step's pairs.
    std::swap(pairs_, current);

    for (const auto& [key, contact] : exits) Deliver(Phase::Exit, key, contact);
    // A callback may have ended a pair (disabling or destroying a collider); it got its exit then.
    for (const auto& [key, phase] : ongoing_) {
        const auto found = std::lower_bound(pairs_.begin(), pairs_.end(), key,
                                            [](const auto& pair, const PairKey& k) { return pair.first < k; });
        if (found == pairs_.end() || found->first != key) continue;
        Deliver(phase, key, found->second);
    }
}

void PhysicsWorld::DeliverExitsOf(const Collider& collider)
{
    const std::int64_t id = collider.GetInstanceID();
    const auto involves = [id](const auto& pair) { return pair.first.a == id || pair.first.b == id; };
    Contacts exits;
    for (auto& pair : pairs_)
        if (involves(pair)) exits.push_back(std::move(pair));
    // The keys of the pairs moved out are still there to find them by.
    std::erase_if(pairs_, involves);
    for (const auto& [key, contact] : exits) Deliver(Phase::Exit, key, contact);
}

template <class Visit>
void PhysicsWorld::ForEachListener(const Collider& collider, std::uint8_t callback, const Visit& visit)
{
    const GameObject& own = collider.gameObject();
    const auto visitOn = [&](const GameObject& object) {
        for (const auto& component : object.components()) {
            Behaviour* behaviour = component->AsBehaviour();
            if (behaviour && !(behaviour->contactCallbacksLeftOut_ & callback) && !visit(*behaviour)) return false;
        }
        return true;
    };
    if (!visitOn(own)) return;
    const Rigidbody* rigidbody = collider.attachedRigidbody();
    if (rigidbody && &rigidbody->gameObject() != &own) visitOn(rigidbody->gameObject());
}

bool PhysicsWorld::HasListener(const Collider& collider, std::uint8_t callback)
{
    bool found = false;
    ForEachListener(collider, callback, [&](Behaviour&) { return !(found = true); });
    return found;
}

template <class Call>
void PhysicsWorld::Send(const Collider& receiver, std::uint8_t callback, const char* callbackName, const Call& call)
{
    // Callbacks may add, remove or destroy components: the calls go to the listeners found now,
    // each still there when its turn comes.
    std::vector<Ref<Behaviour>> listeners;
    ForEachListener(receiver, callback, [&](Behaviour& behaviour) {
        if (listeners.empty()) listeners.reserve(4);
        listeners.emplace_back(&behaviour);
        return true;
    });
    for (const Ref<Behaviour>& behaviour : listeners) {
        if (!behaviour) continue;
        try {
            call(*behaviour);
        } catch (const std::exception& failure) {
            Log::Error("{} of '{}' failed: {}", callbackName, behaviour->gameObject().name(), failure.what());
        }
    }
}

namespace {

Collision CollisionFor(const Collider& other, const glm::vec3& relativeVelocity, const glm::vec3& impulse)
{
    Collision collision;
    collision.collider = const_cast<Collider*>(&other);
    collision.rigidbody = other.attachedRigidbody();
    collision.gameObject = &other.gameObject();
    collision.transform = &other.transform();
    collision.relativeVelocity = relativeVelocity;
    collision.impulse = impulse;
    return collision;
}

} // namespace

void PhysicsWorld::Deliver(Phase phase, const PairKey& key, const Contact& contact)
{
    static constexpr const char* kTriggerNames[] = {"OnTriggerEnter", "OnTriggerStay", "OnTriggerExit"};
    static constexpr const char* kCollisionNames[] = {"OnCollisionEnter", "OnCollisionStay", "OnCollisionExit"};
    const auto index = static_cast<std::size_t>(phase);
    const auto callback =
        static_cast<std::uint8_t>((key.trigger ? Behaviour::kTriggerEnter : Behaviour::kCollisionEnter) << index);
    // Most pairs have nobody to tell; a side without listeners has no callbacks to add any.
    if (!contact.a || !contact.b || (!HasListener(*contact.a, callback) && !HasListener(*contact.b, callback))) return;
    // The callbacks may end pairs and so move the one `contact` refers to.
    const Ref<Collider> a = contact.a;
    const Ref<Collider> b = contact.b;
    const std::uint32_t firstPoint = contact.firstPoint;
    const std::size_t pointCount = phase == Phase::Exit ? 0 : contact.pointCount;
    const glm::vec3 relativeVelocity = contact.relativeVelocity;
    const glm::vec3 impulse = contact.impulse;

    if (key.trigger) {
        const auto send = [phase](Behaviour& behaviour, Collider& other) {
            if (phase == Phase::Enter) behaviour.OnTriggerEnter(other);
            else if (phase == Phase::Stay) behaviour.OnTriggerStay(other);
            else behaviour.OnTriggerExit(other);
        };
        Send(*a, callback, kTriggerNames[index], [&](Behaviour& behaviour) { if (b) send(behaviour, *b); });
        if (a && b) Send(*b, callback, kTriggerNames[index], [&](Behaviour& behaviour) { if (a) send(behaviour, *a); });
        return;
    }

    const auto send = [phase](Behaviour& behaviour, const Collision& collision) {
        if (phase == Phase::Enter) behaviour.OnCollisionEnter(collision);
        else if (phase == Phase::Stay) behaviour.OnCollisionStay(collision);
        else behaviour.OnCollisionExit(collision);
    };
    // An exit carries no points. The collisions are made when the first listener of a side asks.
    const ContactPoint* points = pointCount > 0 ? contactPoints_.data() + firstPoint : nullptr;
    std::optional<Collision> forA;
    Send(*a, callback, kCollisionNames[index], [&](Behaviour& behaviour) {
        if (!b) return;
        if (!forA) {
            forA = CollisionFor(*b, relativeVelocity, impulse);
            forA->contacts.assign(points, points + pointCount);
        }
        send(behaviour, *forA);
    });
    if (!a || !b) return;
    std::optional<Collision> forB;
    Send(*b, callback, kCollisionNames[index], [&](Behaviour& behaviour) {
        if (!a) return;
        if (!forB) {
            forB = CollisionFor(*a, -relativeVelocity, -impulse);
            forB->contacts.reserve(pointCount);
            for (auto point = points; point != points + pointCount; ++point) {
                ContactPoint& seenByB = forB->contacts.emplace_back(*point);
                seenByB.normal = -seenByB.normal;
                std::swap(seenByB.thisCollider, seenByB.otherCollider);
            }
        }
        send(behaviour, *forB);
    });
}

// ---- queries

PhysicsWorld::QueryOptions PhysicsWorld::Options(int layerMask, QueryTriggerInteraction triggers,
                                                 const std::vector<const Collider*>& ignore) const
{
    const bool hitTriggers = triggers == QueryTriggerInteraction::Collide ||
                             (triggers == QueryTriggerInteraction::UseGlobal && queriesHitTriggers_);
    return QueryOptions{layerMask, hitTriggers, &ignore};
}

bool PhysicsWorld::RayClosest(const glm::vec3& from, const glm::vec3& to, const QueryOptions& options, RaycastHit* hit)
{
    const SkinnedPath path(from, to);
    RayCollector collector(options, ToBt(from), ToBt(path.end), false);
    WalkRay(*broadphase_, ToBt(from), ToBt(path.end), collector);
    if (!collector.nearest) return false;
    if (hit) *hit = path.RayHit(*collector.nearest);
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RayAll(const glm::vec3& from, const glm::vec3& to, const QueryOptions& options)
{
    const SkinnedPath path(from, to);
    RayCollector collector(options, ToBt(from), ToBt(path.end), true);
    WalkRay(*broadphase_, ToBt(from), ToBt(path.end), collector);
    KeepNearestPerCollider(collector.hits);
    std::vector<RaycastHit> hits;
    hits.reserve(collector.hits.size());
    for (const RawHit& raw : collector.hits) hits.push_back(path.RayHit(raw));
    return hits;
}

std::vector<RaycastHit> PhysicsWorld::Sweep(const glm::vec3& point1, const glm::vec3& point2, float radius,
                                            const glm::vec3& direction, float distance, const QueryOptions& options,
                                            bool all)
{
    QueryShape query(point1, point2, radius);
    const SkinnedPath path(query.center, query.center + direction * distance);
    // The shape's turn as the query object already holds it, not made again from the quaternion.
    const btTransform& from = query.object.getWorldTransform();
    const btTransform to(from.getBasis(), ToBt(path.end));
    // Bullet's sweeps miss what already encloses the shape at the start, which is looked for on
    // the way: a cast meets whatever touches its start at once. That is the nearest hit a cast
    // can have, so a nearest-hit cast can stop there.
    OverlapCollector starting(options, query);
    SweepCollector collector(options, query, to.getOrigin() - from.getOrigin(), all);
    btVector3 shapeMin, shapeMax;
    query.shape->getAabb(btTransform(from.getBasis()), shapeMin, shapeMax);
    WalkPath(*broadphase_, from.getOrigin(), to.getOrigin(), shapeMin, shapeMax, [&](const btBroadphaseProxy& proxy) {
        LookForOverlap(*world_, query, starting, proxy);
        if (!all && !starting.found.empty()) return btScalar(0);
        if (collector.NeedsBullet(proxy)) {
            auto* object = static_cast<btCollisionObject*>(proxy.m_clientObject);
            btCollisionWorld::objectQuerySingle(query.shape, from, to, object, object->getCollisionShape(),
                                                object->getWorldTransform(), collector, 0);
        }
        return collector.m_closestHitFraction;
    });

    std::vector<RaycastHit> hits;
    for (const ColliderEntry* collider : starting.found) {
        hits.push_back(MakeHit(*collider, query.center, -direction, 0.0f));
        if (!all) return hits;
    }
    const auto castHit = [&](const RawHit& raw) {
        if (raw.fraction <= 0) return MakeHit(*raw.collider, query.center, -direction, 0.0f);
        return MakeHit(*raw.collider, ToGlm(raw.point), ToGlm(raw.normal), path.Distance(raw.fraction));
    };
    if (!all) {
        if (collector.nearest) hits.push_back(castHit(*collector.nearest));
        return hits;
    }
    std::erase_if(collector.hits, [&](const RawHit& raw) {
        return std::find(starting.found.begin(), starting.found.end(), raw.collider) != starting.found.end();
    });
    KeepNearestPerCollider(collector.hits);
    for (const RawHit& raw : collector.hits) hits.push_back(castHit(raw));
    return hits;
}

std::vector<Collider*> PhysicsWorld::Overlap(const glm::vec3& point1, const glm::vec3& point2, float radius,
                                             const QueryOptions& options, bool firstOnly)
{
    QueryShape query(point1, point2, radius);
    OverlapCollector collector(options, query);
    const btDbvtVolume box = btDbvtVolume::FromMM(query.boxMin, query.boxMax);
    const auto visit = [&](const btBroadphaseProxy& proxy) { LookForOverlap(*world_, query, collector, proxy); };
    for (const btDbvt& tree : broadphase_->m_sets)
        if (tree.m_root) WalkBox(tree.m_root, box, visit);
    std::vector<Collider*> found;
    for (const ColliderEntry* collider : collector.found) {
        found.push_back(collider->collider);
        if (firstOnly) break;
    }
    return found;
}

} // namespace engine
