/*
 * Plays a looping display of gunfire out of two clocks. Update gathers time until insettime has
 * passed, then calls Fire on three updates in a row before the count starts over. Fire lets a shot
 * through only when shooting is clear, which happens once fireRate seconds have gone by since
 * shootStartTime. FireOneShot raises mFlashState, and LateUpdate uses it up to light the muzzle
 * flash.
 */
#include "game/effects/FireOnMain.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClipCodec.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/data/FieldCodec.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/archive/ArchiveData.h"
#include "game/effects/WeaponEffects.h"

namespace game {

namespace {
constexpr int kBurstShots = 3;
// The tracer starts behind the flash, so that it leaves the barrel rather than ahead of it.
constexpr float kTracerDistance = -3.0f;
constexpr float kShotVolume = 0.4f;
constexpr float kFlashShare = 0.33f;
} // namespace

void FireOnMain::Awake()
{
    activeParticles.reserve(WeaponEffects::kParticleBufferSize);
    if (!aSource) aSource = GetComponent<engine::AudioSource>();
    if (!ani) ani = GetComponentInChildren<engine::Animator>();
}

// Places the last shot far enough back that the flash starts dark: at time 0 with a fireRate of
// 0.097, 0.194 seconds seem to have passed, beyond the flash's share.
void FireOnMain::OnEnable() { shootStartTime = -2.0f * fireRate; }

void FireOnMain::Update()
{
    time += engine::Time::deltaTime();
    if (time <= insettime) return;
    // Cleared before Fire, so that a shot that is due goes off in this update; otherwise Fire
    // would only clear the flag and return.
    if (engine::Time::time() > shootStartTime + fireRate) shooting = false;
    Fire();
    // index runs 3, 2, 1; at 1 the clock goes back to zero and the count to 3.
    if (index <= 1) {
        time = 0.0f;
        index = kBurstShots;
    } else {
        --index;
    }
}

void FireOnMain::Fire()
{
    if (!shooting) {
        FireOneShot();
        shootStartTime = engine::Time::time();
        shooting = true;
    } else if (engine::Time::time() > shootStartTime + fireRate) {
        shooting = false;
    }
}

void FireOnMain::FireOneShot()
{
    const glm::vec3 eye = transform().position() + transform().up() * eyeHeight;
    const glm::vec3 aim = targetPos ? glm::vec3(targetPos->position()) : eye + glm::vec3(transform().forward());
    const glm::vec3 toTarget = aim - eye;
    // A target exactly at the eye gives a zero vector, which cannot be normalised, so the forward
    // direction stands in.
    const glm::vec3 direction = glm::length(toTarget) > 0.0f ? glm::normalize(toTarget) : glm::vec3(transform().forward());
    if (muzzleFlash && npcTracerParticles)
        numParticlesAlive =
            WeaponEffects::EmitTracer(*npcTracerParticles, activeParticles,
                                      glm::vec3(muzzleFlash->transform().position()) + direction * kTracerDistance, direction);
    if (ani && ani->controller()) ani->SetTrigger("Attack");
    // The showcase is a sound effect like any other: it follows the sound switch.
    if (engine::AudioSource* source = aSource.get(); source && firesnd) {
        source->clip = firesnd;
        source->volume = ArchiveData::GetInstance().GetSoundIsOn() ? kShotVolume : 0.0f;
        if (source->volume > 0.0f) source->PlayOneShot(firesnd, source->volume);
    }
    mFlashState = true;
}

void FireOnMain::LateUpdate()
{
    if (!muzzleFlash) return;
    // With a fireRate of 0.097 the flash stays lit for about 0.032 seconds after a shot.
    const bool lit = engine::Time::time() - shootStartTime < fireRate * kFlashShare;
    if (lit && mFlashState) {
        muzzleFlash->SetEnabled(true);
        // Used up here, so the renderer is switched on once for each shot.
        mFlashState = false;
    } else if (!lit) {
        muzzleFlash->SetEnabled(false);
    }
}

void FireOnMain::Describe(engine::FieldList<FireOnMain> fields)
{
    fields.Field("npcTracerParticles", &FireOnMain::npcTracerParticles)
        .Field("fireRate", &FireOnMain::fireRate)
        .Field("muzzleFlash", &FireOnMain::muzzleFlash)
        .Field("targetPos", &FireOnMain::targetPos)
        .Field("eyeHeight", &FireOnMain::eyeHeight)
        .Field("firesnd", &FireOnMain::firesnd)
        .Field("insettime", &FireOnMain::insettime);
}

} // namespace game
