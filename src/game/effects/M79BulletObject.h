#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/data/FieldListFwd.h"
#include "engine/physics/RaycastHit.h"

namespace engine {
class Collider;
class Rigidbody;
} // namespace engine

namespace game {

class ExplosiveObject;
class FPSPlayer;

// The launcher's round: it flies nose first and goes off on the first thing in its path, through
// its own explosive. It goes back to its pool `waitDuration` after the hit, or after launch when
// it never hits anything.
class M79BulletObject : public engine::Behaviour {
public:
    float damageSphere = 0.05f;
    float hitCheckDist = 0.4f;
    float waitDuration = 5.0f;
    int objectPoolIndex = 18;
    int rayMask = -1;
    bool hit = false;
    float hitTime = 0.0f;
    engine::Ref<engine::Collider> hitCol;
    engine::RaycastHit raycastHit;
    engine::Ref<engine::Rigidbody> myRigidbody;
    engine::Ref<ExplosiveObject> ExplosiveObjectComponent;
    engine::Ref<FPSPlayer> FPSPlayerComponent;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    static void Describe(engine::FieldList<M79BulletObject> fields);

private:
    void HitTarget();
    bool IsTarget(const engine::Collider& collider) const;
};

} // namespace game
