#pragma once

#include "engine/core/Mathf.h"
#include "engine/core/Vector.h"
#include "engine/physics/RaycastHit.h"

#include <vector>

namespace engine {

class Collider;

// Whether a query sees trigger colliders: UseGlobal follows Physics::queriesHitTriggers().
enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

// The physics of the running engine: settings, the layer collision matrix and the queries.
//
// Queries see colliders where the last physics step (or SyncTransforms) left them, plus every
// collider enabled since. A ray that starts inside a collider does not hit that collider; a
// sphere or capsule cast that starts overlapping one reports it at distance 0, with the cast's
// start as the point and the reverse of the direction as the normal. Boxes, spheres and capsules
// are met exactly at their surfaces, edges and corners unrounded. A query that ends within a
// millimetre of a surface meets it at the query's end, so that a line to a point a cast reported
// reaches that surface. A length of zero or below, or a zero direction, hits nothing. An infinite
// length is cut at kMaxQueryDistance. Colliders in `ignore` are passed over.
class Physics {
public:
    static constexpr int kAllLayers = -1;
    static constexpr float kMaxQueryDistance = 100000.0f;

    static Vector3 gravity();
    static void SetGravity(const glm::vec3& gravity);
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);

    // Layers that ignore each other neither collide nor report triggers; changes apply at once
    // (a pair that starts being ignored gets its exit after the next step).
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    // Ignoring between two colliders lasts while both exist.
    static void IgnoreCollision(const Collider& a, const Collider& b, bool ignore = true);
    static bool GetIgnoreCollision(const Collider& a, const Collider& b);
    // Puts colliders and rigid bodies whose transforms moved since the last step where their
    // transforms say.
    static void SyncTransforms();

    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance = Mathf::Infinity, int layerMask = kAllLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal,
                        const std::vector<const Collider*>& ignore = {});
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = Mathf::Infinity,
                        int layerMask = kAllLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal,
                        const std::vector<const Collider*>& ignore = {});
    // Every collider along the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                              float maxDistance = Mathf::Infinity, int layerMask = kAllLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal,
                                              const std::vector<const Collider*>& ignore = {});
    static bool Linecast(const glm::vec3& start, const glm::vec3& end, RaycastHit& hit, int layerMask = kAllLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal,
                         const std::vector<const Collider*>& ignore = {});
    static bool Linecast(const glm::vec3& start, const glm::vec3& end, int layerMask = kAllLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal,
                         const std::vector<const Collider*>& ignore = {});

    static bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& hit,
                           float maxDistance = Mathf::Infinity, int layerMask = kAllLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal,
                           const std::vector<const Collider*>& ignore = {});
    static std::vector<RaycastHit> SphereCastAll(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                                 float maxDistance = Mathf::Infinity, int layerMask = kAllLayers,
                                                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal,
                                                 const std::vector<const Collider*>& ignore = {});
    // A capsule whose cap centres are point1 and point2, swept along `direction`.
    static bool CapsuleCast(const glm::vec3& point1, const glm::vec3& point2, float radius, const glm::vec3& direction,
                            RaycastHit& hit, float maxDistance = Mathf::Infinity, int layerMask = kAllLayers,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal,
                            const std::vector<const Collider*>& ignore = {});
    static std::vector<RaycastHit> CapsuleCastAll(const glm::vec3& point1, const glm::vec3& point2, float radius,
                                                  const glm::vec3& direction, float maxDistance = Mathf::Infinity,
                                                  int layerMask = kAllLayers,
                                                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal,
                                                  const std::vector<const Collider*>& ignore = {});

    // Colliders touching or inside the sphere; valid for the current frame.
    static std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius, int layerMask = kAllLayers,
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal,
                                                const std::vector<const Collider*>& ignore = {});
    static bool CheckSphere(const glm::vec3& center, float radius, int layerMask = kAllLayers,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal,
                            const std::vector<const Collider*>& ignore = {});
    static bool CheckCapsule(const glm::vec3& point1, const glm::vec3& point2, float radius,
                             int layerMask = kAllLayers,
                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal,
                             const std::vector<const Collider*>& ignore = {});
};

} // namespace engine
