/*
 * Initiate puts a grenade in the hand and sets the release time, EachFrame throws it once that
 * time has come, and OnEndBehaviour drops it if it is still held. Both ways go through Release,
 * and grenade_ is set only while the hand holds something.
 */
#include "game/agents/ThrowGrenade.h"

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Instantiate.h"
#include "engine/physics/Rigidbody.h"
#include "game/agents/BaseScript.h"
#include "game/agents/GunScript.h"
#include "game/agents/GrenadeScript.h"

namespace game {

ThrowGrenade::ThrowGrenade(engine::Prefab grenade, const glm::vec3& targetPos, engine::Transform* spawn)
    : CustomAIBehaviour(AIBehaviour::ThrowGrenade, BehaviourLevel::None),
      grenadeTemplate_(std::move(grenade)),
      targetPos_(targetPos),
      spawn_(spawn)
{
}

void ThrowGrenade::Initiate(BaseScript& brain)
{
    CustomAIBehaviour::Initiate(brain);
    targetVector = myTransform->position();
    brain.SetAiming(false);
    if (brain.animator) brain.animator->SetTrigger("Grenade");
    // Without a spawn point the grenade hangs on the agent's own transform.
    engine::Transform* hand = spawn_ ? spawn_.get() : myTransform.get();
    if (grenadeTemplate_) {
        grenade_ = engine::Instantiate(grenadeTemplate_, hand->position(), hand->rotation());
        if (grenade_) {
            grenade_->transform().SetParent(hand, true);
            // Kinematic while held, so that physics does not pull it out of the hand; Release
            // turns this off again.
            if (auto* body = grenade_->GetComponent<engine::Rigidbody>()) body->SetIsKinematic(true);
            // The thrower is credited with what the grenade kills.
            if (auto* script = grenade_->GetComponent<GrenadeScript>())
                script->targetId = gunScript ? gunScript->targetId : brain.FighterId();
        }
    }
    // The delay runs even if no grenade could be made; Release then does nothing and the behaviour
    // ends as usual.
    releaseTime_ = engine::Time::time() + brain.grenadeDelay;
}

void ThrowGrenade::EachFrame()
{
    if (engine::Time::time() < releaseTime_) return;
    // Thrown before the behaviour is ended, so that the Release(false) in OnEndBehaviour finds an
    // empty hand and cannot drop it as well.
    Release(true);
    baseScript->SetAiming(true);
    KillBehaviour();
}

void ThrowGrenade::Release(bool thrown)
{
    if (!grenade_) return;
    engine::GameObject& grenade = *grenade_;
    // Cleared before anything else happens to the grenade, so each one is released once, either
    // thrown or dropped.
    grenade_ = nullptr;
    grenade.transform().SetParent(nullptr, true);
    if (auto* body = grenade.GetComponent<engine::Rigidbody>()) body->SetIsKinematic(false);
    if (auto* script = grenade.GetComponent<GrenadeScript>()) {
        if (thrown)
            script->SetTarget(targetPos_);
        else
            script->DropGrenade();
    }
}

void ThrowGrenade::OnEndBehaviour()
{
    // Cut short (a stagger, death) the grenade falls from the hand.
    Release(false);
}

} // namespace game
