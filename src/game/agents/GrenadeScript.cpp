/*
 * Takes a grenade from launch to blast. SetTarget turns the body and pushes it along an arc whose
 * speed and direction come from two static functions; both use the same test, so they agree on
 * whether to throw an arc or a straight lob. Start launches the fuse, which waits, warns nearby
 * fighters at intervals, spawns the explosion with the thrower's identifier and destroys the
 * grenade.
 */
#include "game/agents/GrenadeScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/Instantiate.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/agents/ExplosionScript.h"
#include "game/enemies/ControllerScript.h"
#include "game/enemies/TargetScript.h"

#include <cmath>

namespace game {

namespace {

constexpr float kMinLobSpeed = 2.0f;
constexpr float kWarningPeriod = 0.2f;

bool HasFortyFiveDegreeThrow(float horizontal, float height, float gravity)
{
    // A 45-degree arc reaches the target only when it lies below the launch line.
    return gravity > 0.0f && horizontal > 1e-3f && horizontal - height > 1e-3f;
}

} // namespace

float GrenadeScript::ThrowSpeed(const glm::vec3& from, const glm::vec3& to, float gravity)
{
    const float horizontal = glm::length(glm::vec2(to.x - from.x, to.z - from.z));
    const float height = to.y - from.y;
    if (HasFortyFiveDegreeThrow(horizontal, height, gravity)) {
        // The target lies (horizontal - height) below the 45-degree launch line, and gravity must
        // pull the grenade down that far in flight. The root is that flight time, the division
        // gives the horizontal speed, and 1.414 turns it into speed along the slope. For 10
        // across, level, under gravity 10: 1.414 seconds, 7.07 across, 10 in all.
        const float speed = horizontal / std::sqrt(std::abs((height - horizontal) / (-0.5f * gravity))) * 1.414f;
        if (std::isfinite(speed) && speed > 0.0f) return speed;
    }
    // A lob straight at the target: the speed that covers its distance in about a second.
    return std::max(glm::distance(from, to), kMinLobSpeed);
}

glm::vec3 GrenadeScript::ThrowDirection(const glm::vec3& from, const glm::vec3& to, float gravity)
{
    const glm::vec3 offset = to - from;
    const glm::vec2 flat(offset.x, offset.z);
    const float horizontal = glm::length(flat);
    if (HasFortyFiveDegreeThrow(horizontal, offset.y, gravity)) {
        const glm::vec2 along = flat / horizontal;
        // The flat part has length one, so an upward part of one makes exactly 45 degrees.
        return glm::normalize(glm::vec3(along.x, 1.0f, along.y));
    }
    if (glm::dot(offset, offset) > 1e-8f) return glm::normalize(offset);
    return glm::vec3(0.0f, 1.0f, 0.0f);
}

void GrenadeScript::Start()
{
    StartRoutine("Fuse", Fuse());
}

void GrenadeScript::SetTarget(const glm::vec3& position)
{
    const glm::vec3 from = transform().position();
    // Downward gravity has a negative y, while the throw functions expect its strength as a
    // positive number.
    const float gravity = -engine::Physics::gravity().y;
    const glm::vec3 direction = ThrowDirection(from, position, gravity);
    transform().SetRotation(engine::Quaternion::LookRotation(direction));
    // Multiplying by the mass cancels the division an impulse undergoes, so heavy and light
    // grenades gain the same speed.
    if (auto* body = GetComponent<engine::Rigidbody>())
        body->AddForce(direction * ThrowSpeed(from, position, gravity) * body->mass(), engine::ForceMode::Impulse);
}

engine::Routine GrenadeScript::Fuse()
{
    co_await engine::Wait(timeUntilWarningCanBeGiven);
    // A long throw is still in the air when warnings may start; whoever it comes down near is
    // warned too, until it goes off.
    float left = std::max(timeTilExplode - timeUntilWarningCanBeGiven, 0.0f);
    // With the defaults 2 seconds remain here, about ten rounds of warnings. The last pause is cut
    // to what is left, so the warnings do not delay the blast.
    while (left > 0.0f) {
        WarnFighters();
        const float pause = std::min(kWarningPeriod, left);
        co_await engine::Wait(pause);
        left -= pause;
    }
    if (explosion) {
        if (engine::GameObject* blast =
                engine::Instantiate(explosion, transform().position(), engine::Quaternion::identity))
            if (auto* script = blast->GetComponent<ExplosionScript>()) script->Explode(targetId);
    } else {
        engine::Log::Info(kNoExplosionWarning);
    }
    engine::Object::Destroy(&gameObject());
}

void GrenadeScript::WarnFighters()
{
    ControllerScript* controller = ControllerScript::currentController;
    if (!controller) return;
    const glm::vec3 here = transform().position();
    // Fighters are collected first and warned after the walk over the targets is done; each
    // reference is tested again in case an earlier warning cleared it.
    std::vector<engine::Ref<TargetScript>> warned;
    for (const Target& target : controller->GetCurrentTargets()) {
        if (!target.transform || !target.targetScript) continue;
        const glm::vec3 there = target.targetScript->AimPoint();
        const glm::vec3 offset = there - here;
        if (glm::dot(offset, offset) > warningRadius * warningRadius) continue;
        if (engine::Physics::Linecast(here, there, controller->GetLayerMask())) continue;
        warned.push_back(target.targetScript);
    }
    for (const auto& script : warned)
        if (script) script->WarnOfGrenade(&transform(), warningRadius + runAwayBuffer);
}

void GrenadeScript::Describe(engine::FieldList<GrenadeScript> fields)
{
    // targetId is not listed, and nothing in this class sets it, so the thrower must do so before
    // the fuse ends.
    fields.Field("timeTilExplode", &GrenadeScript::timeTilExplode)
        .Field("warningRadius", &GrenadeScript::warningRadius)
        .Field("timeUntilWarningCanBeGiven", &GrenadeScript::timeUntilWarningCanBeGiven)
        .Field("runAwayBuffer", &GrenadeScript::runAwayBuffer)
        .Field("explosion", &GrenadeScript::explosion);
}

} // namespace game
