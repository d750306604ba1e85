#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/data/FieldListFwd.h"

namespace engine {
class NavMeshAgent;
class Transform;
} // namespace engine

namespace game {

// Turns the soldier agent toward what it aims at: the body about the vertical, the gun (the
// muzzle's holder) fully. Switched off, navigation turns the body toward where it walks again;
// a dead agent stops aiming.
class RotateToAimGunScript : public engine::Behaviour {
public:
    // Degrees per second.
    float bodyTurnSpeed = 360.0f;
    float gunTurnSpeed = 720.0f;
    engine::Ref<engine::Transform> gunTransform;
    engine::Ref<engine::Transform> lookTarget;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    static void Describe(engine::FieldList<RotateToAimGunScript> fields);

private:
    engine::Ref<engine::NavMeshAgent> agent_;
};

} // namespace game
