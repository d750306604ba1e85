/*
 * Drives an agent's gun through repeating cycles. LateUpdate starts BulletFiringCycle when the
 * match gate is open and neither isFiring nor isWaiting is set; the cycle holds one of these flags
 * until it ends, so two never overlap. A cycle may throw a grenade, fires a volley through Fire
 * and FireOneShot, then pauses or reloads. Awake must come first, because it turns content values
 * into the half angles, squared distances and burst counts that later tests expect. Targets can be
 * cleared while a routine waits, so the firing code tests them again.
 */
#include "game/agents/GunScript.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClipCodec.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/Instantiate.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/agents/BaseScript.h"
#include "game/agents/BulletScript.h"
#include "game/agents/GrenadeScript.h"
#include "game/agents/SoundScript.h"
#include "game/archive/ArchiveData.h"
#include "game/effects/WeaponEffects.h"
#include "game/enemies/ControllerScript.h"
#include "game/enemies/TargetScript.h"
#include "game/match/GameController.h"
#include "game/match/GameControllerNormalMode.h"
#include "game/progression/WeaponManager.h"

#include <algorithm>
#include <limits>

namespace game {

namespace {

float SquaredDistance(const glm::vec3& a, const glm::vec3& b)
{
    const glm::vec3 d = a - b;
    return glm::dot(d, d);
}

} // namespace

void GunScript::Awake()
{
    if (!baseScript) baseScript = GetComponent<BaseScript>();
    // These conversions are done in place, so they must run only once: a second pass would halve
    // and square again. Angles are measured to one side of the aim, so a cone of 10 degrees
    // becomes 5 either way. Distances are squared to be compared without taking a root.
    maxFiringAngle *= 0.5f;
    maxSecondaryFireAngle *= 0.5f;
    minimumDistToFireGun *= minimumDistToFireGun;
    maximumDistToFireGun *= maximumDistToFireGun;
    // Content gives the volley in rounds, but Fire counts bursts. Integer division drops the
    // remainder: 1 to 10 rounds at 3 per burst become bounds of 0 and 3. The floor of one keeps a
    // zero shotsPerBurst from dividing by zero.
    const int perBurst = std::max(shotsPerBurst, 1);
    minBurstsPerVolley_ = minRoundsPerVolley / perBurst;
    maxBurstsPerVolley_ = maxRoundsPerVolley / perBurst;
    currentBulletsUntilReload = bulletsUntilReload;
}

void GunScript::Start()
{
    if (const auto* target = GetComponent<TargetScript>()) enemyTeams = target->GetEnemyTeamIDs();
    weaponEffects_ = engine::GameObject::FindObjectOfType<WeaponEffects>();
    // In a battle the controller names every fighter and sets this; a solo agent is its own.
    if (!GameController::instance && baseScript) targetId = baseScript->FighterId();
}

bool GunScript::GateOpen() const
{
    // A battle controller takes precedence, and there the gun needs no awareness; only a solo
    // match asks for it. With neither controller the gate stays shut.
    if (const GameController* battle = GameController::instance) return battle->curStatu == GameStatu::INGAME;
    if (const GameControllerNormalMode* solo = GameControllerNormalMode::instance)
        return solo->curStatu == GameStatu::INGAME && aware;
    return false;
}

void GunScript::LateUpdate()
{
    // Only its sign is read; it must not wrap round in a long match.
    if (timer > std::numeric_limits<int>::min()) --timer;
    if (!GateOpen() || isFiring || isWaiting) return;
    if (!bulletObject) {
        engine::Log::Info(kNoBulletWarning);
        return;
    }
    StartRoutine("BulletFiringCycle", BulletFiringCycle());
}

void GunScript::AssignTarget(engine::Transform* target, engine::Transform* losTarget)
{
    // LOSTargetTransform is what the sight test and the shots use. It falls back to the target
    // itself, so callers without a separate sight point can pass null. A null target also clears
    // awareness, which closes the gate in a solo match.
    targetTransform = target;
    LOSTargetTransform = losTarget ? losTarget : target;
    aware = target != nullptr;
}

void GunScript::EndEngage()
{
    targetTransform = nullptr;
    LOSTargetTransform = nullptr;
    aware = false;
}

void GunScript::ChangeTargets(engine::Transform* los, engine::Transform* target)
{
    // The argument order is the reverse of AssignTarget: here the sight point comes first.
    AssignTarget(target, los);
}

glm::vec3 GunScript::MuzzlePosition() const
{
    return bulletSpawn ? glm::vec3(bulletSpawn->position()) : glm::vec3(transform().position());
}

engine::Routine GunScript::BulletFiringCycle()
{
    isFiring = true;
    // An agent in cover waits first, 0.675 seconds with the default 0.45. Engagement and melee are
    // read after the wait, since either may change during it.
    if (baseScript && baseScript->inCover) co_await engine::Wait(coverTransitionTime * 1.5f);
    if (baseScript && baseScript->engaging && !baseScript->isMeleeing) {
        // The result is ignored: a grenade does not replace the volley, and Fire follows either
        // way.
        if (canDropGrenda) FireOneGrenade();
        if (ControllerScript* controller = ControllerScript::currentController)
            controller->CreateSound(MuzzlePosition(), soundRadius, enemyTeams);
        co_await Fire();
    }
    // There is no wait between these two changes, so LateUpdate cannot find both flags down and
    // start a second cycle.
    isFiring = false;
    isWaiting = true;
    if (currentBulletsUntilReload <= 0 && reloadTime > 0.0f) {
        isReloading = true;
        if (reloadSound) {
            if (auto* source = GetComponent<engine::AudioSource>())
                source->PlayOneShot(reloadSound, ArchiveData::GetInstance().GetSoundIsOn() ? reloadSoundVolume : 0.0f);
        }
        if (baseScript && baseScript->animator) baseScript->animator->SetTrigger("Reloading");
        if (auto* voice = GetComponent<SoundScript>()) voice->PlayReload();
        co_await engine::Wait(reloadTime);
        currentBulletsUntilReload = bulletsUntilReload;
        isReloading = false;
        // A reload has already cost time, so the extra pause is short: 0 to 1 second with the
        // defaults, against 1 to 3 seconds after a volley without a reload.
        co_await engine::Wait(minPauseTime * engine::Random::value());
    } else {
        co_await engine::Wait(minPauseTime + engine::Random::value() * randomPauseTimeAdd);
    }
    isWaiting = false;
}

int GunScript::RoundsThisVolley() const
{
    // The count is in bursts, and Fire takes one off for each. The integer draw leaves out the
    // upper bound, so 1 and 10 give 1 to 9; equal bounds give their own value without a draw.
    const int drawn = maxBurstsPerVolley_ > minBurstsPerVolley_
                          ? engine::Random::Range(minBurstsPerVolley_, maxBurstsPerVolley_)
                          : minBurstsPerVolley_;
    return std::min(drawn, currentBulletsUntilReload);
}

bool GunScript::LineToTargetClear() const
{
    const glm::vec3 from = MuzzlePosition();
    const glm::vec3 to = LOSTargetTransform->position();
    const glm::vec3 offset = to - from;
    const float distance = glm::length(offset);
    // Guards the division below: a target practically at the muzzle has no usable direction and
    // counts as clear.
    if (distance < 1e-4f) return true;
    const glm::vec3 direction = offset / distance;
    const int mask = baseScript ? baseScript->layerMask : 0;
    // A target right behind a cover in front of it still counts as clear; a length at or
    // below zero (the target is that close) leaves nothing to test.
    const float blockLength = distance - distInFrontOfTargetAllowedForCover;
    // With the default 3, a target 10 away is tested over the first 7 only, so a wall at 8 does
    // not stop the shot while one at 5 does.
    if (blockLength > 0.0f && engine::Physics::Raycast(from, direction, blockLength, mask)) return false;
    if (checkForFriendlyFire && !friendlyTag.empty()) {
        // This ray goes the whole distance and uses no sight mask, because a friend may be on a
        // layer the first test ignores. Only the first thing hit is looked at, and the agent's own
        // parts do not count as a friend.
        engine::RaycastHit hit;
        if (engine::Physics::Raycast(from, direction, hit, distance) && hit.collider &&
            !hit.collider->transform().IsChildOf(transform()) && hit.collider->gameObject().CompareTag(friendlyTag))
            return false;
    }
    return true;
}

engine::Routine GunScript::Fire()
{
    if (!LOSTargetTransform) co_return;
    const float distance = SquaredDistance(LOSTargetTransform->position(), MuzzlePosition());
    // Awake has squared both limits, so they are compared with the squared distance as they are. A
    // maximum of 50 is held as 2500; a target 60 away gives 3600, and no volley is fired.
    if (distance < minimumDistToFireGun || distance > maximumDistToFireGun) co_return;
    int rounds = RoundsThisVolley();
    // Rates per second become waits: 12 gives about 0.083 seconds between shots and 2 gives half a
    // second between bursts. A rate of zero or less avoids the division, leaving no set wait
    // between shots and half a second between bursts.
    const float betweenBullets = burstFireRate > 0.0f ? 1.0f / burstFireRate : 0.0f;
    const float betweenBursts = rateOfFire > 0.0f ? 1.0f / rateOfFire : 0.5f;
    while (rounds > 0 && LOSTargetTransform && canCurrentlyFire) {
        if (LineToTargetClear()) {
            lastPosTargetSeen = LOSTargetTransform->position();
            // The target and the magazine are tested before each shot, since the wait between
            // shots lets the target go. A burst stops short when the magazine runs out.
            for (int shot = 0; shot < shotsPerBurst && LOSTargetTransform && currentBulletsUntilReload > 0; ++shot) {
                FireOneShot();
                --currentBulletsUntilReload;
                if (shot + 1 < shotsPerBurst) co_await engine::Wait(betweenBullets);
            }
        }
        // A burst held back by a blocked line is used up too, so a volley at a hidden target ends
        // instead of waiting for it to show.
        --rounds;
        if (currentBulletsUntilReload <= 0) break;
        co_await engine::Wait(betweenBursts);
    }
}

glm::vec3 GunScript::AimDirection(const glm::vec3& muzzleForward, const glm::vec3& toTarget) const
{
    glm::vec3 direction = muzzleForward;
    // A near-zero offset has no direction to aim along, so the muzzle's own is kept.
    // maxFiringAngle is already the half cone here.
    if (glm::dot(toTarget, toTarget) > 1e-8f && engine::Vector3::Angle(muzzleForward, toTarget) < maxFiringAngle)
        direction = glm::normalize(toTarget);
    const glm::quat spread = engine::Quaternion::Euler(engine::Random::Range(-inaccuracy, inaccuracy),
                                                       engine::Random::Range(-inaccuracy, inaccuracy), 0.0f);
    // Read from the right: the forward axis is first tilted by the random pitch and yaw, then
    // turned to the aim. The scatter is therefore relative to the aim and does not depend on where
    // the gun points in the world.
    return engine::Quaternion::LookRotation(direction) * spread * glm::vec3(0.0f, 0.0f, 1.0f);
}

void GunScript::FireOneShot()
{
    if (!LOSTargetTransform) return;
    engine::Transform& muzzle = bulletSpawn ? *bulletSpawn : transform();
    const glm::vec3 from = muzzle.position();
    // Each pellet draws its own spread, while Fire takes a single round from the magazine for the
    // whole shot.
    for (int pellet = 0; pellet < pelletsPerShot; ++pellet) {
        const glm::vec3 direction = AimDirection(muzzle.forward(), glm::vec3(LOSTargetTransform->position()) - from);
        engine::GameObject* bullet =
            engine::Instantiate(bulletObject, from, engine::Quaternion::LookRotation(direction));
        if (!bullet) continue;
        if (auto* script = bullet->GetComponent<BulletScript>()) {
            script->bulletId = targetId;
            script->killType = killType;
            script->shooter = &transform();
            script->weaponEffects = weaponEffects_;
            if (isRocketLauncher) {
                script->target = LOSTargetTransform;
                // The rocket receives the distance squared, 0.25 for the default 0.5. The gun's
                // own field is left unchanged, so later rockets get the same value.
                script->minDistToDetonate = minDistToDetonate * minDistToDetonate;
            }
        }
    }
    if (bulletSound) {
        if (auto* source = GetComponent<engine::AudioSource>())
            source->PlayOneShot(bulletSound, ArchiveData::GetInstance().GetSoundIsOn() ? bulletSoundVolume : 0.0f);
    }
    if (baseScript && baseScript->animator) baseScript->animator->SetTrigger("Fire");
    if (muzzleFlash && muzzleFlashSpawn) {
        if (engine::GameObject* flash = engine::Instantiate(muzzleFlash, muzzleFlashSpawn.get()))
            engine::Object::Destroy(flash, flashDestroyTime);
    }
}

bool GunScript::FireOneGrenade()
{
    // The odds are a fraction: 0.1 lets about one attempt in ten go on to the other tests.
    if (engine::Random::value() >= oddsToSecondaryFire || !canThrowGrenade || !baseScript) return false;
    const glm::vec3 here = transform().position();
    // The throw goes to where Fire last had a clear line to the target, which may since have moved
    // or hidden.
    const glm::vec3 toSeen = lastPosTargetSeen - here;
    if (engine::Vector3::Angle(transform().forward(), toSeen) >= maxSecondaryFireAngle || !secondaryFireObject)
        return false;
    if (--throwGrenadeTimes < 0) return false;
    const float distance = SquaredDistance(lastPosTargetSeen, here);
    // Awake leaves these two limits alone, so they are squared here; the defaults accept distances
    // strictly between 10 and 50. The timer starts at 30 and loses one a frame, so it first allows
    // a throw after 31 frames.
    if (distance <= minDistForSecondaryFire * minDistForSecondaryFire ||
        distance >= maxDistForSecondaryFire * maxDistForSecondaryFire || timer >= 0)
        return false;
    // Lowered before the throw starts, this flag turns later attempts away until GrenadeCooldown
    // raises it again.
    canThrowGrenade = false;
    StartRoutine("GrenadeCooldown", GrenadeCooldown());
    baseScript->ThrowGrenade(secondaryFireObject, lastPosTargetSeen, grenadeSpawn.get());
    return true;
}

engine::Routine GunScript::GrenadeCooldown()
{
    co_await engine::Wait(minTimeBetweenSecondaryFire);
    canThrowGrenade = true;
}

const WeaponItem* GunScript::CurrentWeaponItem() const
{
    const WeaponManager* catalogue = WeaponManager::Instance();
    return catalogue ? catalogue->GetWeaponByNumber(currentWeapon) : nullptr;
}

void GunScript::Describe(engine::FieldList<GunScript> fields)
{
    // Angles and distance limits are listed as content writes them, full cones and plain
    // distances, before Awake converts them. Running state such as aware, isFiring and
    // currentBulletsUntilReload is not listed.
    fields.Field("killType", &GunScript::killType)
        .Field("targetId", &GunScript::targetId)
        .Field("currentWeapon", &GunScript::currentWeapon)
        .Field("bulletObject", &GunScript::bulletObject)
        .Field("bulletSpawn", &GunScript::bulletSpawn)
        .Field("bulletSound", &GunScript::bulletSound)
        .Field("bulletSoundVolume", &GunScript::bulletSoundVolume)
        .Field("muzzleFlash", &GunScript::muzzleFlash)
        .Field("muzzleFlashSpawn", &GunScript::muzzleFlashSpawn)
        .Field("flashDestroyTime", &GunScript::flashDestroyTime)
        .Field("reloadSound", &GunScript::reloadSound)
        .Field("reloadSoundVolume", &GunScript::reloadSoundVolume)
        .Field("pelletsPerShot", &GunScript::pelletsPerShot)
        .Field("isRocketLauncher", &GunScript::isRocketLauncher)
        .Field("minDistToDetonate", &GunScript::minDistToDetonate)
        .Field("minRoundsPerVolley", &GunScript::minRoundsPerVolley)
        .Field("maxRoundsPerVolley", &GunScript::maxRoundsPerVolley)
        .Field("rateOfFire", &GunScript::rateOfFire)
        .Field("burstFireRate", &GunScript::burstFireRate)
        .Field("shotsPerBurst", &GunScript::shotsPerBurst)
        .Field("bulletsUntilReload", &GunScript::bulletsUntilReload)
        .Field("reloadTime", &GunScript::reloadTime)
        .Field("minPauseTime", &GunScript::minPauseTime)
        .Field("randomPauseTimeAdd", &GunScript::randomPauseTimeAdd)
        .Field("inaccuracy", &GunScript::inaccuracy)
        .Field("maxFiringAngle", &GunScript::maxFiringAngle)
        .Field("maxSecondaryFireAngle", &GunScript::maxSecondaryFireAngle)
        .Field("minimumDistToFireGun", &GunScript::minimumDistToFireGun)
        .Field("maximumDistToFireGun", &GunScript::maximumDistToFireGun)
        .Field("secondaryFireObject", &GunScript::secondaryFireObject)
        .Field("grenadeSpawn", &GunScript::grenadeSpawn)
        .Field("canDropGrenda", &GunScript::canDropGrenda)
        .Field("oddsToSecondaryFire", &GunScript::oddsToSecondaryFire)
        .Field("minDistForSecondaryFire", &GunScript::minDistForSecondaryFire)
        .Field("maxDistForSecondaryFire", &GunScript::maxDistForSecondaryFire)
        .Field("minTimeBetweenSecondaryFire", &GunScript::minTimeBetweenSecondaryFire)
        .Field("throwGrenadeTimes", &GunScript::throwGrenadeTimes)
        .Field("timer", &GunScript::timer)
        .Field("coverTransitionTime", &GunScript::coverTransitionTime)
        .Field("soundRadius", &GunScript::soundRadius)
        .Field("checkForFriendlyFire", &GunScript::checkForFriendlyFire)
        .Field("friendlyTag", &GunScript::friendlyTag)
        .Field("distInFrontOfTargetAllowedForCover", &GunScript::distInFrontOfTargetAllowedForCover);
}

} // namespace game
