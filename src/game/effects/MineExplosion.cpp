/*
 * A mine's life runs through one flag, detonated: a contact seen by the volume part or damage to
 * the body sets it and starts Detonate on the body. Detonate waits out the delay, shows and sounds
 * the explosion, then gathers, damages and pushes what is in reach. Only a shot mine goes on to
 * CleanUp, which destroys it. The flag is set before the routine starts, so a second contact or
 * shot during the delay changes nothing.
 */
#include "game/effects/MineExplosion.h"

#include "engine/audio/AudioClipCodec.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/data/FieldCodec.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/archive/ArchiveData.h"
#include "game/effects/ExplosionBlast.h"
#include "game/effects/PooledAttachments.h"
#include "game/effects/WeaponEffects.h"

namespace game {

namespace {

constexpr int kPlayerHitLayer = 11;
constexpr int kEnemyLayer = 13;
constexpr float kGroundProbe = 2.0f;
// Widens the damage search only: with a volume radius of 2, targets are gathered within 3, while
// the push is still given the plain 2.
constexpr float kBlastReach = 1.5f;

} // namespace

void MineExplosion::Start()
{
    // The volume part is a child and moves with the body, so only the body settles on the ground
    // and looks up its helpers.
    if (isRadiusCollider) return;
    if (!WeaponEffectsComponent) WeaponEffectsComponent = engine::GameObject::FindObjectOfType<WeaponEffects>();
    // Read once here; without a child sphere the radius keeps its default of 1.
    if (auto* volume = dynamic_cast<engine::SphereCollider*>(Volume())) radius = volume->radius();
    // Sit on the ground it was placed over, facing up from it.
    engine::RaycastHit ground;
    // The ray starts at the mine's own position, so its own box is left out, or it could be taken
    // for the ground.
    if (engine::Physics::Raycast(transform().position(), -transform().up(), ground, kGroundProbe, initPosMask,
                                 engine::QueryTriggerInteraction::Ignore,
                                 {GetComponent<engine::BoxCollider>()})) {
        // The turn from up to the normal is applied on the left, in world space, so the mine tilts
        // with the slope and otherwise keeps the heading it was placed with.
        transform().SetRotation(engine::Quaternion::FromToRotation(transform().up(), ground.normal) *
                                transform().rotation());
        transform().SetPosition(ground.point);
    }
}

// The body answers with itself, the volume part with its parent's component, or null when it has
// no parent or the parent is not a mine.
MineExplosion* MineExplosion::Body() const
{
    if (!isRadiusCollider) return const_cast<MineExplosion*>(this);
    engine::Transform* parent = transform().parent();
    return parent ? parent->gameObject().GetComponent<MineExplosion>() : nullptr;
}

// Looks at direct children only and takes the first one with a sphere; a sphere deeper down is not
// found.
engine::Collider* MineExplosion::Volume() const
{
    for (engine::Transform* child : transform().children())
        if (auto* sphere = child->gameObject().GetComponent<engine::SphereCollider>()) return sphere;
    return nullptr;
}

void MineExplosion::OnTriggerStay(engine::Collider& other)
{
    if (!isRadiusCollider || detonated || other.isTrigger()) return;
    const int layer = other.gameObject().layer();
    // Something on neither layer still sets the mine off if it has a rigidbody, so a thrown prop
    // does and static scenery does not.
    if (layer != kPlayerHitLayer && layer != kEnemyLayer && !other.attachedRigidbody()) return;
    MineExplosion* body = Body();
    if (!body || body->detonated) return;
    // Both parts are marked: this flag ends further contacts here, the body's makes ApplyDamage
    // ignore later shots.
    detonated = true;
    body->triggered = true;
    body->detonated = true;
    body->detonatorId = -1;
    if (auto* sphere = GetComponent<engine::SphereCollider>()) sphere->SetEnabled(false);
    // The routine has to run on the body, as it uses the audio source, meshes and box found from
    // its own object.
    body->StartRoutine("Detonate", body->Detonate());
}

void MineExplosion::ApplyDamage(float, int attackerId)
{
    if (isRadiusCollider || detonated) return;
    detonated = true;
    detonatorId = attackerId;
    // With the volume off, stepping in during the delay cannot start a second detonation.
    if (engine::Collider* volume = Volume()) volume->SetEnabled(false);
    StartRoutine("Detonate", Detonate());
}

engine::Routine MineExplosion::Detonate()
{
    auto* source = GetComponent<engine::AudioSource>();
    const float volume = ArchiveData::GetInstance().GetSoundIsOn() ? 1.0f : 0.0f;
    if (triggered && source && beepFx) source->PlayOneShot(beepFx, volume);
    co_await engine::Wait(damageDelay);

    // Read after the wait, so a mine moved during the delay explodes where it is now.
    const glm::vec3 centre = transform().position();
    if (WeaponEffectsComponent) WeaponEffectsComponent->ExplosionEffect(centre, 0);
    for (engine::MeshRenderer* mesh : GetComponentsInChildren<engine::MeshRenderer>(true)) mesh->SetEnabled(false);
    if (source && explosionFX) {
        const float scale = engine::Time::timeScale();
        source->clip = explosionFX;
        // Pitch follows the time scale, so slow motion deepens the sound: at a scale of 0.5 it
        // lies between 0.375 and 0.5.
        source->pitch = engine::Random::Range(0.75f * scale, scale);
        source->volume = volume;
        source->Play();
    }
    audioPlayed = true;

    // Damage is all or nothing: the full amount with a clear line, 0 without. ClearLineTo has to
    // hit the mine's own box, so that box is switched off only after the blast.
    const BlastReach reach = ExplosionBlast::Gather(centre, radius * kBlastReach, blastMask, gameObject(),
                                                    [this](const engine::Collider& target) {
                                                        return ClearLineTo(target) ? explosionDamage : 0.0f;
                                                    });
    ExplosionBlast::Strike(reach, {centre, nullptr, detonatorId});
    ExplosionBlast::Push(reach, blastForce, centre, radius);
    if (auto* box = GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
    if (!triggered) StartRoutine("CleanUp", CleanUp());
}

// The line runs from the target to the mine and is clear only if the first thing hit is the mine's
// box, so blastMask must include the layer of that box. The target's own collider is left out
// because the line starts at its position. A mine without a box counts every line as clear.
bool MineExplosion::ClearLineTo(const engine::Collider& target) const
{
    const auto* own = GetComponent<engine::BoxCollider>();
    if (!own) return true;
    engine::RaycastHit first;
    return engine::Physics::Linecast(target.transform().position(), transform().position(), first, blastMask,
                                     engine::QueryTriggerInteraction::Ignore, {&target}) &&
           first.collider == own;
}

engine::Routine MineExplosion::CleanUp()
{
    auto* source = GetComponent<engine::AudioSource>();
    // Waits at least half a second, even without a source, then checks every half second: a sound
    // of 1.2 seconds is over at the third check, after 1.5.
    do {
        co_await engine::Wait(0.5f);
    } while (source && source->isPlaying());
    // Has to come before Destroy, which takes everything still parented to the mine with it.
    PooledAttachments::Release(gameObject());
    engine::Object::Destroy(&gameObject());
}

void MineExplosion::Describe(engine::FieldList<MineExplosion> fields)
{
    fields.Field("explosionDamage", &MineExplosion::explosionDamage)
        .Field("damageDelay", &MineExplosion::damageDelay)
        .Field("blastForce", &MineExplosion::blastForce)
        .Field("isRadiusCollider", &MineExplosion::isRadiusCollider)
        .Field("explosionFX", &MineExplosion::explosionFX)
        .Field("beepFx", &MineExplosion::beepFx)
        .Field("blastMask", &MineExplosion::blastMask)
        .Field("initPosMask", &MineExplosion::initPosMask);
}

} // namespace game
