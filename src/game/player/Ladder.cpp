/*
 * Puts the player's walker into its climbing state while its body is inside the trigger, and takes
 * it out on leaving. During the climb each physics contact turns the view and pins the body to the
 * ladder line again. SetPlayerPo and setPlayer only place or turn a walker for a caller and leave
 * the climbing state alone.
 */
#include "game/player/Ladder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/data/FieldCodec.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/FPSRigidBodyWalker.h"

#include <cmath>

namespace game {

FPSRigidBodyWalker* Ladder::PlayerWalker(engine::Collider& other)
{
    // A collider may sit on a child object, so the tag and walker are looked up on the rigid
    // body's object. Trigger colliders are ignored, so they neither start nor end a climb.
    engine::Rigidbody* body = other.attachedRigidbody();
    engine::GameObject& object = body ? body->gameObject() : other.gameObject();
    if (!object.CompareTag(kPlayerTag) || other.isTrigger()) return nullptr;
    return object.GetComponent<FPSRigidBodyWalker>();
}

void Ladder::OnTriggerStay(engine::Collider& other)
{
    FPSRigidBodyWalker* walker = PlayerWalker(other);
    if (!walker || walker->OnLadderGround) return;
    if (ro) walker->FaceTowards(ro->position());
    if (target) {
        const glm::vec3 at = walker->transform().position();
        const glm::vec3 onto = target->position();
        // Height is kept, or the pin would cancel the climb itself.
        walker->transform().SetPosition(glm::vec3(onto.x, at.y, onto.z));
    }
    walker->climbing = true;
    walker->noClimbingSfx = !playClimbingAudio;
}

void Ladder::OnTriggerExit(engine::Collider& other)
{
    FPSRigidBodyWalker* walker = PlayerWalker(other);
    if (!walker) return;
    walker->climbing = false;
    walker->jumpBtn = false;
    // Lies a quarter second ahead of the clock: leaving at 10 s stores 10.25.
    walker->landStartTime = engine::Time::time() + 0.25f;
    walker->noClimbingSfx = false;
}

void Ladder::SetPlayerPo(FPSRigidBodyWalker& walker) const
{
    if (ro) walker.FaceTowards(ro->position());
    // A positive yRo puts the body below the target: height 5 with yRo 1 gives 4.
    if (target) walker.transform().SetPosition(glm::vec3(target->position()) - glm::vec3(0.0f, yRo, 0.0f));
}

void Ladder::setPlayer(FPSRigidBodyWalker& walker) const
{
    // Aiming one step along the forward direction copies that heading wherever the player stands.
    if (rotatePlayer && rotatePlayerRo) walker.FaceTowards(glm::vec3(walker.transform().position()) + glm::vec3(rotatePlayerRo->forward()));
}

void Ladder::Describe(engine::FieldList<Ladder> fields)
{
    fields.Field("ro", &Ladder::ro)
        .Field("target", &Ladder::target)
        .Field("yRo", &Ladder::yRo)
        .Field("rotatePlayer", &Ladder::rotatePlayer)
        .Field("rotatePlayerRo", &Ladder::rotatePlayerRo)
        .Field("playClimbingAudio", &Ladder::playClimbingAudio);
}

} // namespace game
