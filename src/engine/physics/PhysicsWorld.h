#pragma once

#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/Subsystem.h"
#include "engine/core/Vector.h"
#include "engine/physics/BodyEntry.h"
#include "engine/physics/ColliderEntry.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"

#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace engine {

class Collider;
class ContactAlgorithms;
class ContactSolver;
class Rigidbody;
class GameObject;

// The physics of one runtime on Bullet: one discrete dynamics world, stepped once per fixed step
// with no substeps, followed by the trigger and collision callbacks. Colliders and bodies come in
// on OnEnable and leave on OnDisable; the queries and settings of Physics land here.
class PhysicsWorld : public Subsystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    // The world of the running engine, made on first use.
    static PhysicsWorld& Get();

    void FixedStep(float fixedDeltaTime) override;
    void AnimateStep(float deltaTime, float unscaledDeltaTime) override;
    void OnObjectDestroying(GameObject& object) override;
    // A scene going away ends its contacts without exits.
    void OnSceneUnloading(Scene& scene) override;

    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void RebuildCollider(Collider& collider);
    void ForgetCollider(const Collider& collider);
    void AddBody(Rigidbody& rigidbody);
    void RemoveBody(Rigidbody& rigidbody);
    void ApplyBodySettings(BodyEntry& entry);
    // Rebuilds the body after a change of its mass or kinematic switch.
    void RebuildBodyOf(Rigidbody& rigidbody);
    // A body was given a MovePosition or MoveRotation for the next step.
    void NoteMoveQueued() { movesQueued_ = true; }

    Vector3 gravity() const { return gravity_; }
    void SetGravity(const glm::vec3& gravity);
    bool queriesHitTriggers() const { return queriesHitTriggers_; }
    void SetQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    void IgnoreCollision(const Collider& a, const Collider& b, bool ignore);
    bool GetIgnoreCollision(const Collider& a, const Collider& b) const;
    void SyncTransforms();

    struct QueryOptions {
        int layerMask;
        bool hitTriggers;
        const std::vector<const Collider*>* ignore;
    };
    QueryOptions Options(int layerMask, QueryTriggerInteraction triggers, const std::vector<const Collider*>& ignore) const;
    bool RayClosest(const glm::vec3& from, const glm::vec3& to, const QueryOptions& options, RaycastHit* hit);
    std::vector<RaycastHit> RayAll(const glm::vec3& from, const glm::vec3& to, const QueryOptions& options);
    // Sweeps a sphere (point1 == point2) or capsule; `all` keeps every hit, else only the nearest.
    std::vector<RaycastHit> Sweep(const glm::vec3& point1, const glm::vec3& point2, float radius,
                                  const glm::vec3& direction, float distance, const QueryOptions& options, bool all);
    std::vector<Collider*> Overlap(const glm::vec3& point1, const glm::vec3& point2, float radius,
                                   const QueryOptions& options, bool firstOnly);

    // Whether Bullet may pair the two objects: the layer matrix, ignored pairs and who collides
    // with whom (bodies with bodies and static colliders; triggers with every collider).
    bool PairAllowed(const btCollisionObject& a, const btCollisionObject& b) const;
    // The nearest rigid body in the world on the collider's object or above it.
    static BodyEntry* FindBody(const Collider& collider);
    // Where the world holds the collider's shape: its own object, or its place on its body.
    static btTransform Placement(const ColliderEntry& entry);

    // The Bullet world itself, for benchmarks that compare against it.
    btDiscreteDynamicsWorld& dynamicsWorld() { return *world_; }

private:
    struct PairKey {
        std::int64_t a, b;
        bool trigger;
        auto operator<=>(const PairKey&) const = default;
    };
    // A touching pair as seen from collider a (the one with the lower instance id). Its points,
    // from a's side, are a run of contactPoints_ for the step that found it.
    struct Contact {
        Ref<Collider> a, b;
        std::uint32_t firstPoint = 0;
        std::uint32_t pointCount = 0;
        glm::vec3 impulse{0.0f};
        glm::vec3 relativeVelocity{0.0f};
    };
    // Touching pairs in key order.
    using Contacts = std::vector<std::pair<PairKey, Contact>>;
    // The touching points of one manifold that belong to one pair, as the step's walk finds them.
    struct ContactPart {
        PairKey key;
        const ColliderEntry* a;
        const ColliderEntry* b;
        std::uint32_t firstPoint;
        std::uint32_t pointCount;
        glm::vec3 impulse;
        glm::vec3 relativeVelocity;
    };
    enum class Phase { Enter, Stay, Exit };

    bool LayersCollide(int a, int b) const { return (layerMatrix_[static_cast<std::size_t>(a)] >> b & 1u) != 0; }
    bool IgnoredPair(const Collider& a, const Collider& b) const;
    bool EntriesCollide(const ColliderEntry& a, const ColliderEntry& b) const;
    bool BodyCollidesWith(const BodyEntry& body, const ColliderEntry& other) const;
    bool BodiesCollide(const BodyEntry& a, const BodyEntry& b) const;

    void PlaceColliderObject(ColliderEntry& entry);
    void InsertColliderObject(ColliderEntry& entry);
    void RemoveColliderObject(ColliderEntry& entry);
    static int ChildLayers(const BodyEntry& entry);
    void PlaceBody(BodyEntry& entry);
    void ReinsertBody(BodyEntry& entry);
    void ReinsertWhere(const std::function<bool(const ColliderEntry&)>& colliderTest,
                       const std::function<bool(const BodyEntry&)>& bodyTest);
    void Attach(ColliderEntry& entry, BodyEntry* body);
    void Detach(ColliderEntry& entry);
    void MoveToBody(ColliderEntry& entry, BodyEntry* body);
    void RebuildBody(BodyEntry& entry);
    void MarkForRebuild(BodyEntry& entry);
    void RebuildPendingBodies();
    // The colliders that are not on their body's own object (static ones, triggers, children
    // of compounds), in the order of colliders_; those on their body's object are looked at with it.
    const std::vector<ColliderEntry*>& LooseColliders();
    // Brings the world's copy of the collider up to its layer and, when `change` is not the change
    // stamp it saw last, to its transform, scale and parent.
    void SyncCollider(ColliderEntry& entry, std::uint64_t change);
    void ReattachSubtree(const GameObject& root);
    void RemoveBodyEntry(BodyEntry& entry);
    void SyncBeforeStep(float dt);
    // Lists a kinematic body that may no longer sleep with no velocity, for the next step to settle.
    void NoteUnsettled(BodyEntry& entry);
    // Gives the listed kinematic bodies their velocities for the step, or puts them to sleep.
    void SettleKinematicBodies(float dt);
    const std::vector<BodyEntry*>& DynamicBodies();
    void WriteBackAfterStep();
    void CollectContacts(Contacts& current);
    void DeliverContacts(Contacts& current);
    void DeliverExitsOf(const Collider& collider);
    void Deliver(Phase phase, const PairKey& key, const Contact& contact);
    // Visits, while `visit` says to go on, the behaviours that hear about the collider's contacts
    // and have the callback (one of Behaviour's contact callback bits): those of its own object,
    // and of its body's object when that is another (the parent of a compound body).
    template <class Visit>
    static void ForEachListener(const Collider& collider, std::uint8_t callback, const Visit& visit);
    static bool HasListener(const Collider& collider, std::uint8_t callback);
    template <class Call>
    static void Send(const Collider& receiver, std::uint8_t callback, const char* callbackName, const Call& call);

    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<ContactAlgorithms> contactAlgorithms_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<ContactSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<btOverlapFilterCallback> filter_;

    std::vector<std::unique_ptr<ColliderEntry>> colliders_;
    std::vector<std::unique_ptr<BodyEntry>> bodies_;
    std::vector<ColliderEntry*> looseColliders_;
    bool looseCollidersStale_ = false;
    // The bodies marked for a rebuild (their needsRebuild set), in any order.
    std::vector<BodyEntry*> pendingRebuilds_;
    // The bodies the step moves, in the order of bodies_ (made anew after bodies come, go or turn
    // kinematic or dynamic): most bodies of a battle are kinematic limbs, which the step leaves alone.
    std::vector<BodyEntry*> dynamicBodies_;
    bool dynamicBodiesStale_ = false;
    // The kinematic bodies placed, rebuilt, put back or woken since the step before last. Every
    // other kinematic body sleeps with no velocity: fallen fighters' limbs rest so for good.
    std::vector<BodyEntry*> unsettledKinematic_;
    Contacts pairs_;
    // Reused from step to step: this step's pairs, their parts and points in the order found, the
    // parts in key order, and the points in pair order.
    Contacts stepPairs_;
    std::vector<ContactPart> parts_;
    std::vector<ContactPoint> partPoints_;
    std::vector<std::uint32_t> partOrder_;
    std::vector<ContactPoint> contactPoints_;
    std::vector<std::pair<PairKey, Phase>> ongoing_;
    std::set<std::pair<std::int64_t, std::int64_t>> ignoredPairs_;
    std::array<std::uint32_t, 32> layerMatrix_;
    Vector3 gravity_{0.0f, -9.81f, 0.0f};
    bool movesQueued_ = false;
    bool queriesHitTriggers_ = true;
};

} // namespace engine
