#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/data/FieldListFwd.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <optional>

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
    // What a turn is worked out from: the transforms it reads, by the stamps of their last
    // change, and how far each part may turn.
    struct TurnStart {
        const engine::Transform* target;
        std::uint64_t targetChange;
        std::uint64_t bodyChange;
        const engine::Transform* gun;
        std::uint64_t gunChange;
        float bodyStep;
        float gunStep;
    };
    bool StartsAsHeld(float dt) const;
    void Turn(const glm::vec3& aim, float dt);

    engine::Ref<engine::NavMeshAgent> agent_;
    // The start of the last turn when that turn changed nothing: the same start again would
    // change nothing again (an aim held on a still target, most frames of a fire fight).
    std::optional<TurnStart> heldStart_;
};

} // namespace game
