/*
 * Static front of the physics world: settings and ignore rules are passed straight on, and queries
 * are checked and normalized before the world is asked. A query with unusable input returns false
 * or an empty list without reaching the world. Rays end at an origin plus a unit direction times a
 * length; sphere queries are capsules whose two points coincide, so casts share one sweep and
 * overlaps another call. The layer mask, trigger choice and ignore list are bundled by the world's
 * Options for each query.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"

#include <cmath>

namespace engine {

namespace {

// One NaN or infinite component is enough to refuse the vector.
bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A usable unit direction and length, or false when the query can hit nothing.
bool Direction(const glm::vec3& direction, float maxDistance, glm::vec3& unit, float& length)
{
    // Written as a negated comparison so that a NaN distance fails too. An infinite one passes and
    // is capped below.
    if (!(maxDistance > 0.0f) || !Finite(direction)) return false;
    const float magnitude = glm::length(direction);
    // Too short to give a reliable direction, and a zero vector would divide by zero.
    if (!(magnitude > 1e-6f)) return false;
    unit = direction / magnitude;
    // The length of `direction` plays no part in the reach: (0,0,5) with a distance of 10 gives
    // unit (0,0,1) and length 10. Without the cap an infinite distance times a zero component
    // would be NaN in the end point.
    length = std::min(maxDistance, Physics::kMaxQueryDistance);
    return true;
}

// Radii below this are raised to it: a cast of no width is a ray, which Bullet's sweeps don't do.
constexpr float kMinimumRadius = 1e-4f;

} // namespace

Vector3 Physics::gravity() { return PhysicsWorld::Get().gravity(); }
void Physics::SetGravity(const glm::vec3& gravity) { PhysicsWorld::Get().SetGravity(gravity); }
bool Physics::queriesHitTriggers() { return PhysicsWorld::Get().queriesHitTriggers(); }
void Physics::SetQueriesHitTriggers(bool hit) { PhysicsWorld::Get().SetQueriesHitTriggers(hit); }

// Layer numbers are passed on as given; no range is checked here.
void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore)
{
    PhysicsWorld::Get().IgnoreLayerCollision(layerA, layerB, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB)
{
    return PhysicsWorld::Get().GetIgnoreLayerCollision(layerA, layerB);
}

void Physics::IgnoreCollision(const Collider& a, const Collider& b, bool ignore)
{
    PhysicsWorld::Get().IgnoreCollision(a, b, ignore);
}

bool Physics::GetIgnoreCollision(const Collider& a, const Collider& b)
{
    return PhysicsWorld::Get().GetIgnoreCollision(a, b);
}

void Physics::SyncTransforms() { PhysicsWorld::Get().SyncTransforms(); }

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers, const std::vector<const Collider*>& ignore)
{
    glm::vec3 unit;
    float length = 0.0f;
    // Direction fills `unit` and `length` only when it succeeds, so they mustn't be used before
    // this test. On this early return `hit` keeps what the caller had in it.
    if (!Finite(origin) || !Direction(direction, maxDistance, unit, length)) return false;
    PhysicsWorld& world = PhysicsWorld::Get();
    return world.RayClosest(origin, origin + unit * length, world.Options(layerMask, triggers, ignore), &hit);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers, const std::vector<const Collider*>& ignore)
{
    glm::vec3 unit;
    float length = 0.0f;
    if (!Finite(origin) || !Direction(direction, maxDistance, unit, length)) return false;
    PhysicsWorld& world = PhysicsWorld::Get();
    // The same query as above; the null pointer stands for a caller who only wants to know whether
    // something was hit.
    return world.RayClosest(origin, origin + unit * length, world.Options(layerMask, triggers, ignore), nullptr);
}

std::vector<RaycastHit> Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                            int layerMask, QueryTriggerInteraction triggers,
                                            const std::vector<const Collider*>& ignore)
{
    glm::vec3 unit;
    float length = 0.0f;
    if (!Finite(origin) || !Direction(direction, maxDistance, unit, length)) return {};
    PhysicsWorld& world = PhysicsWorld::Get();
    return world.RayAll(origin, origin + unit * length, world.Options(layerMask, triggers, ignore));
}

bool Physics::Linecast(const glm::vec3& start, const glm::vec3& end, RaycastHit& hit, int layerMask,
                       QueryTriggerInteraction triggers, const std::vector<const Collider*>& ignore)
{
    // The unnormalized difference will do, as Raycast scales it to a unit. When start and end
    // coincide the distance is 0 and the result is false, even inside a collider. A line longer
    // than kMaxQueryDistance is cut to that length.
    return Raycast(start, end - start, hit, glm::distance(start, end), layerMask, triggers, ignore);
}

bool Physics::Linecast(const glm::vec3& start, const glm::vec3& end, int layerMask, QueryTriggerInteraction triggers,
                       const std::vector<const Collider*>& ignore)
{
    return Raycast(start, end - start, glm::distance(start, end), layerMask, triggers, ignore);
}

bool Physics::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& hit,
                         float maxDistance, int layerMask, QueryTriggerInteraction triggers,
                         const std::vector<const Collider*>& ignore)
{
    // A capsule with both ends at one point is a sphere, so the checks and the radius floor are
    // those of CapsuleCast.
    return CapsuleCast(origin, origin, radius, direction, hit, maxDistance, layerMask, triggers, ignore);
}

std::vector<RaycastHit> Physics::SphereCastAll(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                               float maxDistance, int layerMask, QueryTriggerInteraction triggers,
                                               const std::vector<const Collider*>& ignore)
{
    return CapsuleCastAll(origin, origin, radius, direction, maxDistance, layerMask, triggers, ignore);
}

bool Physics::CapsuleCast(const glm::vec3& point1, const glm::vec3& point2, float radius, const glm::vec3& direction,
                          RaycastHit& hit, float maxDistance, int layerMask, QueryTriggerInteraction triggers,
                          const std::vector<const Collider*>& ignore)
{
    glm::vec3 unit;
    float length = 0.0f;
    // Only NaN and infinite radii are refused here. A zero or negative one goes on and is raised
    // to kMinimumRadius, unlike in the overlap queries, where a negative radius finds nothing.
    if (!Finite(point1) || !Finite(point2) || !std::isfinite(radius) || !Direction(direction, maxDistance, unit, length))
        return false;
    PhysicsWorld& world = PhysicsWorld::Get();
    const auto hits = world.Sweep(point1, point2, std::max(radius, kMinimumRadius), unit, length,
                                  world.Options(layerMask, triggers, ignore), false);
    if (hits.empty()) return false;
    // Relies on Sweep putting the wanted hit first. `hit` is written only on success, so after a
    // false return it still holds its earlier value.
    hit = hits.front();
    return true;
}

std::vector<RaycastHit> Physics::CapsuleCastAll(const glm::vec3& point1, const glm::vec3& point2, float radius,
                                                const glm::vec3& direction, float maxDistance, int layerMask,
                                                QueryTriggerInteraction triggers,
                                                const std::vector<const Collider*>& ignore)
{
    glm::vec3 unit;
    float length = 0.0f;
    if (!Finite(point1) || !Finite(point2) || !std::isfinite(radius) || !Direction(direction, maxDistance, unit, length))
        return {};
    PhysicsWorld& world = PhysicsWorld::Get();
    // Differs from CapsuleCast in the last argument and in handing back the whole list.
    return world.Sweep(point1, point2, std::max(radius, kMinimumRadius), unit, length,
                       world.Options(layerMask, triggers, ignore), true);
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& center, float radius, int layerMask,
                                              QueryTriggerInteraction triggers,
                                              const std::vector<const Collider*>& ignore)
{
    // The negated comparison refuses negative and NaN radii, and isfinite the infinite one. Zero
    // is allowed and becomes kMinimumRadius, so a point can be tested: a radius of 0 is asked as
    // 0.0001.
    if (!Finite(center) || !(radius >= 0.0f) || !std::isfinite(radius)) return {};
    PhysicsWorld& world = PhysicsWorld::Get();
    return world.Overlap(center, center, std::max(radius, kMinimumRadius), world.Options(layerMask, triggers, ignore),
                         false);
}

bool Physics::CheckSphere(const glm::vec3& center, float radius, int layerMask, QueryTriggerInteraction triggers,
                          const std::vector<const Collider*>& ignore)
{
    if (!Finite(center) || !(radius >= 0.0f) || !std::isfinite(radius)) return false;
    PhysicsWorld& world = PhysicsWorld::Get();
    // Only whether the list is empty matters here, so the last argument differs from
    // OverlapSphere's and the colliders found are thrown away.
    return !world.Overlap(center, center, std::max(radius, kMinimumRadius), world.Options(layerMask, triggers, ignore),
                          true)
                .empty();
}

bool Physics::CheckCapsule(const glm::vec3& point1, const glm::vec3& point2, float radius, int layerMask,
                           QueryTriggerInteraction triggers, const std::vector<const Collider*>& ignore)
{
    // Either end being unusable refuses the whole capsule. The two points may coincide, which
    // makes this the same test as CheckSphere.
    if (!Finite(point1) || !Finite(point2) || !(radius >= 0.0f) || !std::isfinite(radius)) return false;
    PhysicsWorld& world = PhysicsWorld::Get();
    return !world.Overlap(point1, point2, std::max(radius, kMinimumRadius), world.Options(layerMask, triggers, ignore),
                          true)
                .empty();
}

} // namespace engine
