/*
 * Keeps a character's hit points and carries it from a hit to its removal. ApplyDamage may turn
 * the AI on its attacker, subtracts the damage and, at zero, picks one of three deaths: a ragdoll
 * on its own bodies, a delayed explosion, or a replacement corpse. The details of the last hit are
 * stored first, because the pushes read them later. Update carries out the ragdoll switch that a
 * death only requests, and keeps the overhead bars current. Death relies on hit points staying at
 * zero, which makes later hits return at once.
 */
#include "game/enemies/CharacterDamage.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClipCodec.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/Instantiate.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/effects/ZombieExplosion.h"
#include "game/enemies/FighterRoster.h"
#include "game/enemies/PlayAudioAtPos.h"
#include "game/enemies/Ragdoll.h"
#include "game/enemies/RemoveBody.h"
#include "game/match/GameController.h"
#include "game/match/GameControllerNormalMode.h"
#include "game/match/GameManager.h"
#include "game/pickups/Pickup.h"
#include "game/player/FPSPlayer.h"
#include "game/progression/TaskManager.h"
#include "game/zombies/AI.h"
#include "game/zombies/NPCAttack.h"
#include "game/zombies/NPCRegistry.h"
#include "game/enemies/OverheadBars.h"

#include <algorithm>

namespace game {

namespace {

constexpr float hurtShowTime = 1.5f;
constexpr float blastDelay = 1.3f;
constexpr float ragdollPushDelay = 0.02f;

// A quarter of the player's capsule: where provoked zombies aim.
float PlayerEyeHeight(const engine::GameObject& player)
{
    // A capsule of height 2 gives 0.5; a player without one gives 0.
    const auto* capsule = player.GetComponent<engine::CapsuleCollider>();
    return capsule ? capsule->height() * 0.25f : 0.0f;
}

// Lets the player walk through a dead body instead of being blocked by it. Without a player or a
// capsule nothing changes.
void IgnorePlayerCapsule(const std::vector<engine::Collider*>& colliders)
{
    engine::GameObject* player = engine::GameObject::FindWithTag("Player");
    const auto* capsule = player ? player->GetComponent<engine::CapsuleCollider>() : nullptr;
    if (!capsule) return;
    for (engine::Collider* collider : colliders) engine::Physics::IgnoreCollision(*collider, *capsule);
}

} // namespace

void CharacterDamage::Awake()
{
    myTransform = &transform();
    if (!AIComponent) AIComponent = GetComponent<AI>();
    if (!animatorMain) animatorMain = GetComponentInChildren<engine::Animator>();
    if (!RemoveBodyComponent) RemoveBodyComponent = GetComponent<RemoveBody>();
    // The number of bodies later decides the kind of death: two or more make a ragdoll, fewer lead
    // to Die.
    if (bodies.empty())
        for (engine::Rigidbody* body : GetComponentsInChildren<engine::Rigidbody>(true)) bodies.emplace_back(body);
    if (!teamState)
        if (engine::Transform* child = transform().Find("State Canvas")) teamState = &child->gameObject();
    if (!hpState)
        if (engine::Transform* child = transform().Find("Health Canvas")) hpState = &child->gameObject();
    if (hpState) {
        if (!sliderHp)
            if (engine::Transform* value = hpState->transform().Find("Value")) sliderHp = value->GetComponent<engine::Image>();
        if (!hpStateCanvas) hpStateCanvas = hpState->GetComponent<engine::Canvas>();
    }
    // Content cannot name an image's kind (its "type" key names the component), so the bar's
    // fill is made a fill here.
    if (sliderHp) sliderHp->type = engine::Image::Type::Filled;
    FighterRoster::Add(*this);
}

void CharacterDamage::OnEnable()
{
    // The hit points at this moment become the full value for the percentage, and for the bar when
    // there is no GameController.
    initialHitPoints = hitPoints;
}

void CharacterDamage::ApplyDamage(float damage, const glm::vec3& attackDir, const glm::vec3& attackerPos,
                                  engine::Transform* attacker, bool isPlayer, bool isExplosion,
                                  engine::Rigidbody* hitBody, float bodyForce)
{
    // Hit points are clamped to zero on death, so this line keeps the listeners, the death and the
    // kill count from running twice.
    if (hitPoints <= 0.0f) return;
    AI* brain = AIComponent.get();
    // Only an AI that is neither already provoked nor hunting the player changes its target, and
    // only for a direct hit with a known attacker. Explosions skip the whole block, including the
    // friendly-fire exit inside it.
    if (brain && !brain->damaged && !brain->huntPlayer && !isExplosion && attacker) {
        if (isPlayer && !brain->ignoreFriendlyFire) {
            if (brain->playerObj) {
                brain->target = &brain->playerObj->transform();
                brain->targetEyeHeight = PlayerEyeHeight(*brain->playerObj);
            }
            // Cleared so that an earlier AI opponent does not remain set beside the player as the
            // new target.
            brain->TargetAIComponent = nullptr;
            brain->playerAttacked = true;
            brain->damaged = true;
        } else if (isPlayer) {
            // Leaves before any damage is taken. With ignoreFriendlyFire set, other factions are
            // hurt by the player but keep their target.
            if (brain->factionNum == 1) return;
        } else if (brain->factionNum == 2) {
            // Faction 2 turns on whoever hit it. If the attacker has no AI, TargetAIComponent
            // becomes null and the old eye height stays.
            brain->target = attacker;
            AI* attackerBrain = attacker->GetComponent<AI>();
            brain->TargetAIComponent = attackerBrain;
            if (attackerBrain) brain->targetEyeHeight = attackerBrain->eyeHeight;
            brain->damaged = true;
        }
    }

    hitPoints -= damage;
    // A hit of 50 on 30 hit points leaves 0, not -20.
    if (hitPoints <= 0.0f) hitPoints = 0.0f;
    if (hitPoints > 0.0f && isPlayer) {
        isGetHurt = true;
        // Restarting the routine makes the time count from the latest hit: hits at 0 and 1 seconds
        // keep the health bar up until 2.5.
        StopRoutine("IsHurtChange");
        StartRoutine("IsHurtChange", IsHurtChange());
    }
    // Stored before the death branch, since PushCorpse and RagdollPush take the hit's position,
    // direction and kind from these members.
    attackerPos2 = attackerPos;
    attackDir2 = attackDir;
    explosionCheck = isExplosion;
    if (brain) brain->attackedTime = engine::Time::time();

    if (hitPoints > 0.0f) {
        if (animatorMain) {
            animatorMain->SetTrigger("Hurt");
            PlayAudioAtPos::PlayClipAt(hurtSound, transform().position(), 1.0f, 1.0f, 1.0f, 1.0f, 500.0f);
        }
        return;
    }

    // Listeners run with hit points already at zero, but before the AI is stopped or a body is
    // replaced.
    for (const auto& listener : onDie) listener();
    if (brain && brain->vocalFx) brain->vocalFx->Stop();
    // Update raises the chance to 1 when one enemy remains, so the last kill by the player
    // triggers slow motion if the player has an FPSPlayer.
    if (isPlayer && sloMoDeathChance >= engine::Random::value() && brain && brain->playerObj)
        if (FPSPlayer* vitals = brain->playerObj->GetComponent<FPSPlayer>()) vitals->ActivateBulletTime(sloMoDeathTime);
    if (bodies.size() > 1) {
        if (!ragdollActive) RagDollDie(hitBody, bodyForce);
    } else {
        Die();
    }
    // The match's tally and the kill task count the player's kills, not zombies killed by others.
    if (isPlayer) {
        if (GameManager::Instance) ++GameManager::Instance->killEnemyNum;
        TaskManager::Instance().SaveTaskCount(TaskType::KillCount, 1);
    }
}

engine::Routine CharacterDamage::IsHurtChange()
{
    co_await engine::Wait(hurtShowTime);
    isGetHurt = false;
}

float CharacterDamage::GetNowHpPercent() const
{
    // Avoids dividing by zero. Otherwise 40 of 160 hit points gives 25.
    if (initialHitPoints <= 0.0f) return 0.0f;
    return std::max(hitPoints / initialHitPoints * 100.0f, 0.0f);
}

void CharacterDamage::UpdateAddHP(float hp)
{
    hitPoints += hp;
    // The new total also becomes the full value: 80 of 100 plus 50 gives 130 of 130, so the
    // percentage is back at 100.
    initialHitPoints = hitPoints;
}

// Shared by every kind of death. It takes the AI out of the registry and stops its routines,
// navigation and attack before disabling it, but leaves the animator to the caller.
void CharacterDamage::StopBrain()
{
    AI* brain = AIComponent.get();
    if (!brain) return;
    if (NPCRegistry* registry = NPCRegistry::Find()) registry->UnregisterNPC(brain);
    brain->StopAllRoutines();
    if (auto* navigation = brain->GetComponent<engine::NavMeshAgent>()) {
        navigation->SetIsStopped(true);
        navigation->SetEnabled(false);
    }
    if (NPCAttack* attack = brain->NPCAttackComponent.get()) {
        // Switched off here because a death in the middle of a shot could leave the flash visible
        // once the attack no longer runs.
        if (attack->muzzleFlash) attack->muzzleFlash->SetEnabled(false);
        attack->SetEnabled(false);
    }
    brain->SetEnabled(false);
}

void CharacterDamage::Die()
{
    PlayAudioAtPos::PlayClipAt(dieSound, transform().position(), 1.0f, 1.0f, 1.0f, 1.0f, 500.0f);
    StopBrain();
    // Without a replacement the object stays in the scene with its AI stopped.
    if (!deadReplacement) return;

    engine::GameObject* corpse =
        engine::Instantiate(deadReplacement, transform().position(), transform().rotation());
    dead = corpse;
    // Posed before the push, so the corpse starts in the stance the character died in.
    CopyPose(transform(), corpse->transform());
    IgnorePlayerCapsule(corpse->GetComponentsInChildren<engine::Collider>());
    PushCorpse(*corpse);
    if (RemoveBody* removal = corpse->GetComponent<RemoveBody>()) {
        // Set before enabling, so RemoveBody has its time when it starts to run.
        removal->bodyStayTime = bodyStayTime;
        removal->SetEnabled(removeBody);
    }
    // With notParent set and a parent present, the parent is destroyed and this object goes with
    // it; otherwise only this object is.
    engine::GameObject& gone = notParent && transform().parent() ? transform().parent()->gameObject() : gameObject();
    engine::Object::Destroy(&gone);
}

// Walks both hierarchies together and matches children by name. A child the corpse lacks is
// skipped along with everything below it. Scale is not copied, and neither is the root, which
// Instantiate has already placed.
void CharacterDamage::CopyPose(const engine::Transform& from, engine::Transform& to)
{
    for (int i = 0; i < from.childCount(); ++i) {
        const engine::Transform* child = from.GetChild(i);
        engine::Transform* match = to.Find(child->gameObject().name());
        if (!match) continue;
        match->SetLocalPosition(child->localPosition());
        match->SetLocalRotation(child->localRotation());
        CopyPose(*child, *match);
    }
}

void CharacterDamage::PushCorpse(engine::GameObject& corpse)
{
    const glm::vec3 enemyPos = transform().position();
    // A hit without a direction (the player's bullets carry none) has nothing to cast along.
    if (attackDir2.sqrMagnitude() > 0.0f) {
        engine::RaycastHit hit;
        // Repeats the shot as a sphere of radius 0.2 to find the part of the corpse in its path. A
        // body found this way takes the whole push, and the loop below is skipped.
        if (engine::Physics::SphereCast(attackerPos2, 0.2f, attackDir2.normalized(), hit, 750.0f, raymask) &&
            hit.rigidbody && attackDir2.x != 0.0f) {
            hit.rigidbody->AddForce(attackDir2 * 10.0f, engine::ForceMode::Impulse);
            return;
        }
    }
    // Without such a hit, an explosion pushes every body, while any other death pushes only the
    // one named Chest.
    for (engine::Rigidbody* body : corpse.GetComponentsInChildren<engine::Rigidbody>()) {
        if (explosionCheck) {
            // Taking the origin 2.5 below the attacker adds lift. With the enemy at (3, 0, 0) and
            // the attacker at the origin, the direction is (3, 2.5, 0) before normalizing.
            // Distance does not change the strength, which is random for each body.
            const engine::Vector3 away = enemyPos - (glm::vec3(attackerPos2) + glm::vec3(0.0f, -2.5f, 0.0f));
            body->AddForce(away.normalized() * engine::Random::Range(4.5f, 7.5f), engine::ForceMode::Impulse);
        } else if (body->gameObject().name() == "Chest") {
            const engine::Vector3 away = enemyPos - glm::vec3(attackerPos2);
            body->AddForce(away.normalized() * 10.0f, engine::ForceMode::Impulse);
        }
    }
}

void CharacterDamage::RagDollDie(engine::Rigidbody* hitBody, float)
{
    PlayAudioAtPos::PlayClipAt(dieSound, transform().position(), 1.0f, 1.0f, 1.0f, 1.0f, 500.0f);
    // An exploding character keeps its animator and leaves ragdollActive false, because its death
    // animation has to play; UpdateRagdoll therefore does not let its bodies fall.
    const bool blast = AIComponent && AIComponent->needBlast;
    if (!blast) {
        if (animatorMain) animatorMain->SetEnabled(false);
        ragdollActive = true;
    }
    StopBrain();
    if (blast) {
        StartRoutine("ExplodeAfterDeath", ExplodeAfterDeath());
        return;
    }
    // The struck body is passed as a Ref, so the routine can test it again after its waits.
    StartRoutine("RagdollPush", RagdollPush(engine::Ref<engine::Rigidbody>(hitBody)));
    StartBodyRemoval();
}

void CharacterDamage::StartBodyRemoval()
{
    // If removal is off or there is no RemoveBody, the body stays.
    if (!removeBody || !RemoveBodyComponent) return;
    RemoveBodyComponent->bodyStayTime = bodyStayTime;
    RemoveBodyComponent->SetEnabled(true);
}

engine::Routine CharacterDamage::ExplodeAfterDeath()
{
    if (animatorMain) animatorMain->SetBool("Die", true);
    co_await engine::Wait(blastDelay);
    // The body is removed only after the blast went off, never before.
    const engine::Ref<ZombieExplosion> explosion = GetComponentInChildren<ZombieExplosion>();
    // PlayExplosion has its own delay, so with that set to 0.2 the wait below ends about 1.5
    // seconds after death. Without a ZombieExplosion the removal follows at once.
    if (explosion) explosion->PlayExplosion();
    while (explosion && !explosion->audioPlayed) co_await engine::NextFrame();
    if (RemoveBodyComponent) {
        // Overrides the usual stay time. This path does not look at removeBody.
        RemoveBodyComponent->bodyStayTime = 0.0f;
        RemoveBodyComponent->SetEnabled(true);
    }
}

engine::Routine CharacterDamage::RagdollPush(engine::Ref<engine::Rigidbody> hitBody)
{
    // The push waits for UpdateRagdoll, which clears ragdollState on an Update after the death. A
    // kinematic body ignores forces, so an earlier push would be lost.
    co_await engine::Wait(ragdollPushDelay);
    // The bodies take a push only once the bookkeeping has let them go.
    co_await engine::Until([this] { return !ragdollState; });
    const glm::vec3 enemyPos = transform().position();
    if (explosionCheck) {
        for (const auto& body : bodies) {
            if (!body) continue;
            const engine::Vector3 away = enemyPos - (glm::vec3(attackerPos2) + glm::vec3(0.0f, -2.5f, 0.0f));
            body->AddForce(away.normalized() * engine::Random::Range(2.5f, 4.5f), engine::ForceMode::Impulse);
        }
    } else if (hitBody) {
        // Scaled by the direction as it was passed in, so a hit without a direction gives no push.
        hitBody->AddForce(attackDir2 * attackForce, engine::ForceMode::Impulse);
    }
}

void CharacterDamage::Update()
{
    UpdateRagdoll();
    // Once raised, the chance is not lowered here again, even if more enemies appear.
    if (GameControllerNormalMode* solo = GameControllerNormalMode::instance; solo && solo->GetRemainEnemy() == 1)
        sloMoDeathChance = 1.0f;
    UpdateBars();
}

// ragdollActive is the state asked for, and ragdollState is true while the bodies are held for
// animation. Work is done only when both are true (let go) or both are false (hold), and each
// branch then flips ragdollState, so a change is handled once and not on every frame.
void CharacterDamage::UpdateRagdoll()
{
    if (bodies.size() < 2) return;
    if (ragdollActive && ragdollState) {
        if (animatorMain) animatorMain->SetEnabled(false);
        IgnorePlayerCapsule(GetComponentsInChildren<engine::Collider>());
        StartRoutine("FallAndSettle", FallAndSettle(bodies));
        // The drop depends on gunObj: without a carried gun to hide, gunItem is not spawned
        // either.
        if (gunObj) {
            gunObj->SetActive(false);
            if (gunItem) {
                engine::GameObject* drop =
                    engine::Instantiate(gunItem, glm::vec3(gunClonePosition) + glm::vec3(0.0f, 0.3f, 0.0f),
                                        engine::Quaternion::Euler(gunItemRotation));
                // The dropped gun appears close to the body, and without this the overlapping
                // colliders would push each other apart.
                for (engine::Collider* dropCollider : drop->GetComponentsInChildren<engine::Collider>())
                    for (engine::Collider* own : GetComponentsInChildren<engine::Collider>())
                        engine::Physics::IgnoreCollision(*dropCollider, *own);
                gunInst = drop;
                // A stay time of zero or less sets no removal for the dropped gun.
                if (gunStayTime > 0.0f)
                    if (auto* pickup = drop->GetComponent<Pickup>()) pickup->DestroyWeapon(gunStayTime);
            }
        }
        // This also releases RagdollPush, which waits for the flag to clear.
        ragdollState = false;
    } else if (!ragdollActive && !ragdollState) {
        // The way back to animation: the bodies are held, the carried gun is shown again and the
        // dropped one is destroyed.
        for (const auto& body : bodies)
            if (body) body->SetIsKinematic(true);
        if (animatorMain) animatorMain->SetEnabled(true);
        if (gunObj) gunObj->SetActive(true);
        if (gunInst) engine::Object::Destroy(gunInst.get());
        ragdollState = true;
    }
}

void CharacterDamage::UpdateBars()
{
    // The bars are only ever looked at.
    if (engine::Application::isBatchMode || !teamState || !hpState || !sliderHp) return;
    // A dead character hides both canvases, and the early return keeps them from being updated
    // further.
    if (hitPoints <= 0.0f) {
        teamState->SetActive(false);
        hpState->SetActive(false);
        return;
    }
    // isGetHurt is true only for a short time after the player's hit, so damage from others does
    // not bring up the health bar.
    if (hpStateCanvas) hpStateCanvas->SetEnabled(isGetHurt);
    bars_.FaceCamera({teamState.get(), hpState.get()});
    float full = initialHitPoints;
    // With a GameController the bar is measured against 100 plus its health bonus instead of the
    // starting hit points: a bonus of 50 and 75 hit points left fill half of it.
    if (GameController::instance) full = GameController::instance->EnemyHealthAdd() + 100.0f;
    sliderHp->SetFillAmount(full > 0.0f ? hitPoints / full : 0.0f);
}

void CharacterDamage::Describe(engine::FieldList<CharacterDamage> fields)
{
    // The death flags, the stored hit details and initialHitPoints are not listed, as they are set
    // while the game runs.
    fields.Field("hitPoints", &CharacterDamage::hitPoints)
        .Field("attackForce", &CharacterDamage::attackForce)
        .Field("animatorMain", &CharacterDamage::animatorMain)
        .Field("AIComponent", &CharacterDamage::AIComponent)
        .Field("RemoveBodyComponent", &CharacterDamage::RemoveBodyComponent)
        .Field("bodies", &CharacterDamage::bodies)
        .Field("deadReplacement", &CharacterDamage::deadReplacement)
        .Field("dieSound", &CharacterDamage::dieSound)
        .Field("hurtSound", &CharacterDamage::hurtSound)
        .Field("notParent", &CharacterDamage::notParent)
        .Field("removeBody", &CharacterDamage::removeBody)
        .Field("bodyStayTime", &CharacterDamage::bodyStayTime)
        .Field("gunItem", &CharacterDamage::gunItem)
        .Field("gunObj", &CharacterDamage::gunObj)
        .Field("gunClonePosition", &CharacterDamage::gunClonePosition)
        .Field("gunItemRotation", &CharacterDamage::gunItemRotation)
        .Field("gunStayTime", &CharacterDamage::gunStayTime)
        .Field("sloMoDeathChance", &CharacterDamage::sloMoDeathChance)
        .Field("sloMoDeathTime", &CharacterDamage::sloMoDeathTime)
        .Field("sloMoBackstab", &CharacterDamage::sloMoBackstab)
        .Field("sloMoBackstabTime", &CharacterDamage::sloMoBackstabTime)
        .Field("raymask", &CharacterDamage::raymask)
        .Field("teamState", &CharacterDamage::teamState)
        .Field("hpState", &CharacterDamage::hpState)
        .Field("sliderHp", &CharacterDamage::sliderHp)
        .Field("hpStateCanvas", &CharacterDamage::hpStateCanvas);
}

} // namespace game
