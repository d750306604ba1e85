/*
 * Carries the steps pickups share, from the widened trigger box to the removal. OnTriggerEnter
 * calls the subclass's PickUpItem for a collider tagged Player, and the subclass calls back into
 * PlaySound and RemoveFromScene. Immediate and delayed removal both release the pooled attachments
 * before the object goes, since they would otherwise go with it.
 */
#include "game/pickups/Pickup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "game/effects/PelObjectPool.h"
#include "game/effects/PooledAttachments.h"
#include "game/enemies/PlayAudioAtPos.h"
#include "game/progression/TalentLoader.h"

namespace game {

void Pickup::Start()
{
    myTransform = &transform();
    const TalentData* range = TalentLoader::GetTalentData(kPickupRangeTalent);
    if (!range || !range->Unlock) return;
    if (auto* box = GetComponent<engine::BoxCollider>()) {
        // The talent's value counts in ten-thousandths: 2000 gives a factor of 1.2, so a side of 2
        // becomes 2.4.
        const float factor = 1.0f + static_cast<float>(range->CurrentValue()) * 0.0001f;
        box->SetSize(box->size() * factor);
    }
}

void Pickup::OnTriggerEnter(engine::Collider& other)
{
    // Trigger reports reach switched-off behaviours too; a pickup that is off (an arrow in flight)
    // can't be collected.
    if (enabled() && other.gameObject().CompareTag("Player")) PickUpItem();
}

void Pickup::FreePooledObjects() { PooledAttachments::Release(gameObject()); }

void Pickup::PlaySound(const std::shared_ptr<const engine::AudioClip>& clip) const
{
    // A pickup with no clip set stays silent.
    if (clip) PlayAudioAtPos::PlayClipAt(clip, transform().position(), 0.75f, 1.0f, 1.0f, 1.0f, 500.0f);
}

void Pickup::RemoveFromScene(int poolIndex)
{
    PelObjectPool* pool = PelObjectPool::instance;
    FreePooledObjects();
    if (poolIndex == 0) {
        engine::Object::Destroy(&gameObject());
    } else if (!pool) {
        // Destroying is the fallback here, so that a used pickup does not stay in the scene for
        // want of a pool.
        engine::Log::Error("Pickup '{}': objectPoolIndex {} but the scene has no object pool", gameObject().name(),
                           poolIndex);
        engine::Object::Destroy(&gameObject());
    } else {
        pool->RecyclePooledObj(poolIndex, &gameObject());
    }
}

void Pickup::DestroyWeapon(float waitTime)
{
    StartRoutine("DestroyWeapon", DestroyAfter(waitTime));
}

engine::Routine Pickup::DestroyAfter(float waitTime)
{
    // The clock starts when the routine first runs. The loop reads startTime again each frame, so
    // changing it moves the removal, and because the comparison includes equality even a wait of 0
    // lasts until time has advanced.
    startTime = engine::Time::time();
    while (engine::Time::time() <= startTime + waitTime) co_await engine::NextFrame();
    FreePooledObjects();
    engine::Object::Destroy(&gameObject());
}

} // namespace game
