#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "engine/data/FieldListFwd.h"
#include "engine/physics/RaycastHit.h"

namespace engine {
class BoxCollider;
class Collider;
class MeshRenderer;
class Rigidbody;
} // namespace engine

namespace game {

class AmmoPickup;
class FPSPlayer;

// An arrow: it flies nose first, sticks in what it hits (damaging it), and while stuck it is an
// ammunition pickup the player can collect. When what holds it goes, it drops. It goes back to
// its pool `waitDuration` after the hit.
class ArrowObject : public engine::Behaviour {
public:
    float damage = 50.0f;
    // Extra damage of this flight, set by the bow that launched it.
    float damageAddAmt = 0.0f;
    float force = 3.0f;
    float waitDuration = 30.0f;
    float hitCheckDist = 0.4f;
    float velFactor = 1.0f;
    float visibleDelay = 0.05f;
    int rayMask = -1;
    int objectPoolIndex = 0;
    engine::Vector3 scale{1.0f, 1.0f, 1.0f};
    engine::Vector3 initialColSize{0.05f, 0.05f, 0.8f};
    bool hit = false;
    bool falling = false;
    float hitTime = 0.0f;
    float startTime = 0.0f;
    engine::Ref<engine::Collider> hitCol;
    engine::Ref<engine::BoxCollider> myBoxCol;
    engine::Ref<engine::Rigidbody> myRigidbody;
    engine::Ref<engine::MeshRenderer> myMeshRenderer;
    engine::Ref<engine::GameObject> emptyObject;
    engine::Ref<AmmoPickup> AmmoPickupComponent;
    engine::Ref<FPSPlayer> FPSPlayerComponent;
    engine::RaycastHit arrowRayHit;

    void Update() override;

    // Readies a freshly spawned arrow for flight; the bow calls it after launching it.
    void InitializeProjectile();
    // Whatever held it is gone: it falls as a loose pickup.
    void Drop();

    static void Describe(engine::FieldList<ArrowObject> fields);

private:
    void HitTarget();
    void DamageTarget(engine::GameObject& target);
    void ReturnToPool();
};

} // namespace game
