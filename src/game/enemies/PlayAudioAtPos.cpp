/*
 * Borrows a pooled sound object, sets up its source for one clip and starts a timer on the same
 * object that hands it back. The returned source is on loan: once the timer has run out, the pool
 * may give it to another sound.
 */
#include "game/enemies/PlayAudioAtPos.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "game/archive/ArchiveData.h"
#include "game/effects/PelObjectPool.h"

#include <algorithm>

namespace game {

engine::AudioSource* PlayAudioAtPos::PlayClipAt(const std::shared_ptr<const engine::AudioClip>& clip,
                                                const glm::vec3& pos, float vol, float blend, float pitch,
                                                float minDist, float maxDist)
{
    PelObjectPool* pool = PelObjectPool::instance;
    if (!clip || !pool) return nullptr;
    engine::GameObject* object = pool->SpawnPooledObj(soundPoolIndex, pos, engine::Quaternion::identity);
    if (!object) return nullptr;
    auto* source = object->GetComponent<engine::AudioSource>();
    if (!source) {
        engine::Log::Error("PelObjectPool: sound entry object '{}' has no AudioSource", object->name());
        pool->RecyclePooledObj(soundPoolIndex, object);
        return nullptr;
    }
    source->clip = clip;
    source->spatialBlend = blend;
    source->minDistance = minDist;
    source->maxDistance = maxDist;
    // With sound switched off the clip still plays, at volume 0, so callers get a source and the
    // timer runs as usual.
    source->volume = ArchiveData::GetInstance().GetSoundIsOn() ? vol : 0.0f;
    source->pitch = pitch;
    source->Play();
    // A 2 second clip at pitch 0.5 is held for 4 seconds. The floor of 0.01 prevents a division by
    // zero at pitch 0.
    if (auto* timer = object->GetComponent<PlayAudioAtPos>())
        timer->StartReturnTimer(clip->length() / std::max(std::abs(pitch), 0.01f));
    return source;
}

void PlayAudioAtPos::StartReturnTimer(float seconds)
{
    // A timer left from an earlier use would return the object in the middle of the new clip.
    StopRoutine("ReturnAfter");
    StartRoutine("ReturnAfter", ReturnAfter(seconds));
}

engine::Routine PlayAudioAtPos::ReturnAfter(float seconds)
{
    co_await engine::Wait(seconds);
    if (PelObjectPool* pool = PelObjectPool::instance) pool->RecyclePooledObj(soundPoolIndex, &gameObject());
}

} // namespace game
