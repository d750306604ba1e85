/*
 * Fires the shots that AI::Shoot asks for and hands out their damage. A call to Fire begins a
 * burst, and Update calls it again each frame until the burst is spent or the target is gone, with
 * fireRate as the least gap between shots. Each shot is a ray from the zombie's eyes to an aim
 * point, scattered at longer range; what it strikes decides who takes damage. Target, faction and
 * last seen position are read from the AI, without which Fire does nothing.
 */
#include "game/zombies/NPCAttack.h"

#include "engine/audio/AudioClipCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/data/FieldCodec.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/effects/BreakableObject.h"
#include "game/effects/WeaponEffects.h"
#include "game/enemies/CharacterDamage.h"
#include "game/enemies/LocationDamage.h"
#include "game/match/GameController.h"
#include "game/enemies/PlayAudioAtPos.h"
#include "game/player/FPSPlayer.h"
#include "game/player/FPSRigidBodyWalker.h"
#include "game/zombies/AI.h"

namespace game {

namespace {

constexpr int kPlayerHitLayer = 11;
constexpr int kPlayerLayer = 20;
constexpr int kEnemyLayer = 13;
constexpr int kGeometryLayer = 0;
constexpr int kBreakableLayer = 1;

bool OnPlayerLayer(int layer) { return layer == kPlayerHitLayer || layer == kPlayerLayer; }

} // namespace

void NPCAttack::Awake()
{
    if (!AIComponent) AIComponent = GetComponentInParent<AI>();
    if (muzzleFlash && !muzzleFlashTransform) muzzleFlashTransform = &muzzleFlash->transform();
    if (muzzleFlash) muzzleFlash->SetEnabled(false);
}

bool NPCAttack::BattlePlayerGone() const
{
    const GameController* battle = GameController::instance;
    return battle && battle->m_Player && battle->m_Player->activeDie;
}

// Keeps to the rule in AI::CanSeeTarget: the player is judged by PlayerAlive, another zombie by
// its enabled AI.
bool NPCAttack::TargetStillValid() const
{
    const AI* brain = AIComponent.get();
    if (!brain || !brain->target) return false;
    if (brain->TargetIsPlayer()) return brain->PlayerAlive();
    return brain->TargetAIComponent && brain->TargetAIComponent->enabled();
}

// shotsFired counts within a burst. With burstShots at 3 and randShotsAmt at 1, the AI's call
// fires the first shot and this method the other three; then the count goes back to 0 for the next
// burst.
void NPCAttack::Update()
{
    if (BattlePlayerGone()) return;
    if (engine::Time::time() - shootStartTime > fireRate) shooting = false;
    if (doneShooting) return;
    if (shotsFired < burstShots + randShotsAmt && TargetStillValid()) {
        Fire();
        return;
    }
    // A burst whose target died or left ends here instead of waiting for it to come back.
    shotsFired = 0;
    doneShooting = true;
}

// The flash shows for about a third of the gap between shots: roughly 0.1 s at a fireRate of 0.3.
void NPCAttack::LateUpdate()
{
    if (muzzleFlash) muzzleFlash->SetEnabled(engine::Time::time() - shootStartTime < fireRate * 0.33f);
}

void NPCAttack::Fire()
{
    if (!AIComponent || BattlePlayerGone()) return;
    const float now = engine::Time::time();
    // Update calls in each frame of a burst, so this test sets the pace. It returns before the
    // count changes, so a call that comes too early costs no shot.
    if (now - shootStartTime < fireRate) return;
    // Rolled at the first shot alone, so the length of a burst stays fixed while it runs.
    if (shotsFired == 0) randShotsAmt = randomShots > 0 ? engine::Random::Range(0, randomShots) : 0;
    doneShooting = false;
    shootStartTime = now;
    shooting = true;
    ++shotsFired;
    PlayAudioAtPos::PlayClipAt(firesnd, transform().position(), fireVol, 1.0f,
                               engine::Random::Range(fireFxRandPitch, 1.0f), 1.0f, 500.0f);
    FireOneShot();
}

// Faction 1 is on the player's side. An object on the enemy layer without an AI on it or above it
// is no friend.
bool NPCAttack::HitsFriend(const engine::GameObject& struck) const
{
    const AI& brain = *AIComponent;
    if (OnPlayerLayer(struck.layer())) return brain.factionNum == 1;
    if (struck.layer() != kEnemyLayer) return false;
    const AI* other = struck.GetComponentInParent<AI>();
    return other && other->factionNum == brain.factionNum;
}

// Close targets are aimed at without scatter. Farther away, an inaccuracy of 0.5 shifts the aim by
// up to 0.5 on each axis, and an upright player is aimed at higher by half of targetEyeHeight:
// 0.25 for a value of 0.5.
glm::vec3 NPCAttack::AimPoint() const
{
    const AI& brain = *AIComponent;
    glm::vec3 aim = brain.lastVisibleTargetPosition;
    const glm::vec3 targetPos = brain.target ? glm::vec3(brain.target->position()) : aim;
    if (glm::distance(glm::vec3(brain.transform().position()), targetPos) <= kExactShotDistance) return aim;
    aim += glm::vec3(engine::Random::Range(-inaccuracy, inaccuracy), engine::Random::Range(-inaccuracy, inaccuracy),
                     engine::Random::Range(-inaccuracy, inaccuracy));
    if (brain.TargetIsPlayer()) {
        const FPSRigidBodyWalker* walker = brain.FPSWalker.get();
        const bool upright = !walker || (!walker->crouched && !walker->prone);
        if (upright) aim += glm::vec3(brain.target->up()) * (brain.targetEyeHeight * 0.5f);
    }
    return aim;
}

// The ray starts at the eyes, as in the sight test, while the tracer is drawn from the muzzle if
// there is one.
void NPCAttack::FireOneShot()
{
    AI& brain = *AIComponent;
    const glm::vec3 origin = brain.EyePosition();
    const glm::vec3 toAim = AimPoint() - origin;
    if (glm::length(toAim) < 1e-4f) return;
    const glm::vec3 direction = glm::normalize(toAim);

    // The player's rig may come into the scene after its zombies.
    if (!weaponEffects) weaponEffects = engine::GameObject::FindObjectOfType<WeaponEffects>();
    engine::RaycastHit hit;
    const bool hitSomething = brain.FirstHitPastSelf(origin, direction, range, hit);
    if (weaponEffects) {
        const glm::vec3 muzzle = muzzleFlashTransform ? glm::vec3(muzzleFlashTransform->position()) : origin;
        const float tracerDist = hitSomething ? hit.distance : range;
        weaponEffects->BulletTracers(direction, muzzle, tracerDist, tracerDist, false);
    }
    if (hitSomething) ApplyHit(hit, direction);
}

// Push and impact effect come before the test for friends, so a friend can get those but takes no
// damage.
void NPCAttack::ApplyHit(const engine::RaycastHit& hit, const glm::vec3& direction)
{
    AI& brain = *AIComponent;
    engine::GameObject& struck = *hit.gameObject;
    const int layer = struck.layer();
    if (hit.rigidbody && !hit.rigidbody->isKinematic())
        hit.rigidbody->AddForceAtPosition(direction * force, hit.point, engine::ForceMode::Impulse);
    if (!OnPlayerLayer(layer) && weaponEffects)
        weaponEffects->ImpactEffects(hit.collider, hit.point, true, isMeleeAttack, hit.normal);
    // A damage of 10 gives a value from 10 to 20, rolled anew for each hit.
    damageAmt = engine::Random::Range(damage, damage * 2.0f);
    // A friend in the way stops the shot unharmed: zombies crowding round the player would
    // otherwise wound each other and turn on one another.
    if (HitsFriend(struck)) return;

    if (OnPlayerLayer(layer)) {
        FPSPlayer* player = struck.GetComponentInParent<FPSPlayer>();
        if (!player) player = brain.FPSPlayerComponent.get();
        if (player) player->ApplyDamage(damageAmt, -1, nullptr, false, KillType::ShotGun);
    } else if (layer == kEnemyLayer) {
        const glm::vec3 attackerPos = brain.transform().position();
        // CharacterDamage on the struck object comes first; a LocationDamage there is used only
        // without it, so one hit is not counted twice.
        if (auto* body = struck.GetComponent<CharacterDamage>())
            body->ApplyDamage(damageAmt, direction, attackerPos, &brain.transform(), false, false, hit.rigidbody, force);
        else if (auto* limb = struck.GetComponent<LocationDamage>())
            limb->ApplyDamage(damageAmt, direction, attackerPos, &brain.transform(), false, false);
    } else if (layer == kGeometryLayer || layer == kBreakableLayer) {
        if (auto* prop = struck.GetComponent<BreakableObject>()) prop->ApplyDamage(damageAmt);
    }
}

void NPCAttack::Describe(engine::FieldList<NPCAttack> fields)
{
    fields.Field("range", &NPCAttack::range)
        .Field("inaccuracy", &NPCAttack::inaccuracy)
        .Field("fireRate", &NPCAttack::fireRate)
        .Field("force", &NPCAttack::force)
        .Field("damage", &NPCAttack::damage)
        .Field("burstShots", &NPCAttack::burstShots)
        .Field("randomShots", &NPCAttack::randomShots)
        .Field("isMeleeAttack", &NPCAttack::isMeleeAttack)
        .Field("muzzleFlash", &NPCAttack::muzzleFlash)
        .Field("muzzleFlashTransform", &NPCAttack::muzzleFlashTransform)
        .Field("firesnd", &NPCAttack::firesnd)
        .Field("fireFxRandPitch", &NPCAttack::fireFxRandPitch)
        .Field("fireVol", &NPCAttack::fireVol)
        .Field("AIComponent", &NPCAttack::AIComponent);
}

} // namespace game
