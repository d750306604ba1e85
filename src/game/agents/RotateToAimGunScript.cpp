/*
 * Turns body and gun toward lookTarget in LateUpdate, at a limited speed. While there is a target,
 * the navigation agent's own rotation is switched off, since both would otherwise turn the same
 * body. Turn does the work; LateUpdate compares the rotations before and after it and, if neither
 * moved, keeps the inputs in heldStart_. As long as StartsAsHeld finds the same inputs, later
 * frames skip the turn.
 */
#include "game/agents/RotateToAimGunScript.h"

#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldCodec.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/effects/TransformUpdates.h"

namespace game {

void RotateToAimGunScript::Awake()
{
    agent_ = GetComponent<engine::NavMeshAgent>();
}

void RotateToAimGunScript::OnEnable()
{
    if (agent_) agent_->updateRotation = false;
}

void RotateToAimGunScript::OnDisable()
{
    // Gives the body back to navigation and sets the gun straight in its parent, so that no
    // half-finished aim stays behind.
    if (agent_) agent_->updateRotation = true;
    if (gunTransform) gunTransform->SetLocalRotation(engine::Quaternion::identity);
}

// Needs a filled heldStart_ and a live lookTarget; LateUpdate checks both first. The steps are
// compared exactly, so a changed speed or frame time makes the turn run again.
bool RotateToAimGunScript::StartsAsHeld(float dt) const
{
    // The gun is asked last: once the body has moved, asking it would work its world values out
    // once more than the turn itself needs.
    const TurnStart& held = *heldStart_;
    return held.target == lookTarget.get() && held.targetChange == lookTarget->changeCount() &&
           held.bodyChange == transform().changeCount() && held.bodyStep == bodyTurnSpeed * dt &&
           held.gunStep == gunTurnSpeed * dt && held.gun == gunTransform.get() &&
           (!held.gun || held.gunChange == held.gun->changeCount());
}

void RotateToAimGunScript::LateUpdate()
{
    if (!lookTarget) {
        if (agent_) agent_->updateRotation = true;
        // Without a target the held start is dropped, so the next target begins with a full turn.
        // The gun keeps the rotation it has.
        heldStart_.reset();
        return;
    }
    if (agent_) agent_->updateRotation = false;
    const glm::vec3 aim = lookTarget->position();
    const float dt = engine::Time::deltaTime();
    if (heldStart_ && StartsAsHeld(dt)) return;
    // Both rotations are copied before Turn, because the comparison after it needs the old values.
    const glm::quat body = transform().localRotation();
    const glm::quat gun = glm::quat(gunTransform ? gunTransform->localRotation() : engine::Quaternion::identity);
    Turn(aim, dt);
    const bool held = glm::quat(transform().localRotation()) == body &&
                      (!gunTransform || glm::quat(gunTransform->localRotation()) == gun);
    if (!held) {
        heldStart_.reset();
        return;
    }
    // The stamps are read after the turn; as it changed nothing, they describe the state the next
    // frame starts from.
    heldStart_ = TurnStart{lookTarget.get(),
                           lookTarget->changeCount(),
                           transform().changeCount(),
                           gunTransform.get(),
                           gunTransform ? gunTransform->changeCount() : 0,
                           bodyTurnSpeed * dt,
                           gunTurnSpeed * dt};
}

// Steps are degrees for this frame: at 360 degrees per second and a dt of 0.02 the body turns at
// most 7.2.
void RotateToAimGunScript::Turn(const glm::vec3& aim, float dt)
{
    const glm::vec3 flat = aim - glm::vec3(transform().position());
    // A target straight above or below gives no horizontal direction to face, so the body then
    // stays as it is.
    if (flat.x * flat.x + flat.z * flat.z > 1e-6f) {
        const glm::quat facing = engine::Quaternion::LookRotation(glm::vec3(flat.x, 0.0f, flat.z));
        // A body already facing its aim (most frames of a fire fight) is left as it is.
        SetRotationIfChanged(transform(),
                             engine::Quaternion::RotateTowards(transform().rotation(), facing, bodyTurnSpeed * dt));
    }
    if (!gunTransform) return;
    // Read only after the body has turned, so that a gun carried by the body aims from its new
    // place.
    const glm::vec3 fromGun = aim - glm::vec3(gunTransform->position());
    if (glm::dot(fromGun, fromGun) < 1e-6f) return;
    const glm::quat gunFacing = engine::Quaternion::LookRotation(glm::normalize(fromGun));
    SetRotationIfChanged(*gunTransform,
                         engine::Quaternion::RotateTowards(gunTransform->rotation(), gunFacing, gunTurnSpeed * dt));
}

void RotateToAimGunScript::Describe(engine::FieldList<RotateToAimGunScript> fields)
{
    fields.Field("bodyTurnSpeed", &RotateToAimGunScript::bodyTurnSpeed)
        .Field("gunTurnSpeed", &RotateToAimGunScript::gunTurnSpeed)
        .Field("gunTransform", &RotateToAimGunScript::gunTransform);
}

} // namespace game
