/*
 * Keeps ready-made copies in rings, so that spawning usually means moving and switching on an
 * existing object. The rings are filled once, by Start or by the first spawn, whichever comes
 * sooner. Each spawn takes the copy at nextActive and moves that cursor on, whether or not the
 * copy has been recycled. Recycling only switches a copy off under the pool and leaves the cursor
 * alone, so a returned copy waits for its turn.
 */
#include "game/effects/PelObjectPool.h"

#include "engine/core/Log.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/Instantiate.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tweens.h"
#include "game/player/FPSRigidBodyWalker.h"

namespace game {

void MultiDimensionalPool::Describe(engine::FieldList<MultiDimensionalPool> fields)
{
    fields.Field("poolObject", &MultiDimensionalPool::poolObject)
        .Field("poolSize", &MultiDimensionalPool::poolSize)
        .Field("ignorePlayerCollision", &MultiDimensionalPool::ignorePlayerCollision);
}

void PelObjectPool::Awake() { instance = this; }

void PelObjectPool::OnDestroy()
{
    // A pool that has already been replaced by a newer one must not clear the newer one's entry.
    if (instance == this) instance = nullptr;
}

void PelObjectPool::Start() { FillRings(); }

void PelObjectPool::FillRings()
{
    // Others may spawn from their own Start before ours has run; whoever comes first fills the rings.
    if (filled_) return;
    // Set before the copies are made, so a spawn reached while they are being made does not fill
    // the rings twice.
    filled_ = true;
    for (MultiDimensionalPool& entry : objRegistry) {
        entry.nextActive = 0;
        // An entry without an original gets an empty ring, for which SpawnPooledObj returns null.
        for (int i = 0; i < entry.poolSize && entry.poolObject; ++i) entry.pooledObjs.emplace_back(MakeCopy(entry));
    }
}

// Dereferences poolObject without a check, so callers make sure it is set first.
engine::GameObject* PelObjectPool::MakeCopy(MultiDimensionalPool& entry)
{
    engine::GameObject* copy = engine::Instantiate(*entry.poolObject, transform().position(), transform().rotation(),
                                                   &transform());
    copy->SetActive(false);
    return copy;
}

void PelObjectPool::IgnorePlayer(engine::GameObject& object)
{
    // Looked for at each use, as the player may join the scene after the pool has filled.
    if (!FPSWalkerCapsule)
        if (auto* walker = engine::GameObject::FindObjectOfType<FPSRigidBodyWalker>())
            FPSWalkerCapsule = walker->GetComponent<engine::CapsuleCollider>();
    // Without a player nothing is ignored this time; the next spawn looks again.
    if (!FPSWalkerCapsule) return;
    for (engine::Collider* collider : object.GetComponentsInChildren<engine::Collider>(true))
        engine::Physics::IgnoreCollision(*collider, *FPSWalkerCapsule);
}

engine::GameObject* PelObjectPool::SpawnPooledObj(int objRegIndex, const glm::vec3& spawnPosition,
                                                  const glm::quat& spawnRotation)
{
    FillRings();
    if (objRegIndex < 0 || objRegIndex >= static_cast<int>(objRegistry.size())) {
        engine::Log::Error("PelObjectPool: no entry {} in a registry of {}", objRegIndex, objRegistry.size());
        return nullptr;
    }
    MultiDimensionalPool& entry = objRegistry[static_cast<std::size_t>(objRegIndex)];
    // An index outside the ring starts over at 0, which also covers a ring that is empty or was
    // changed in size.
    if (entry.nextActive < 0 || entry.nextActive >= static_cast<int>(entry.pooledObjs.size())) entry.nextActive = 0;
    if (entry.pooledObjs.empty()) return nullptr;

    engine::Ref<engine::GameObject>& slot = entry.pooledObjs[static_cast<std::size_t>(entry.nextActive)];
    // The reference is empty once its copy has been destroyed; the new copy takes the same slot,
    // so the ring keeps its size and order.
    if (!slot) {
        if (!entry.poolObject) {
            engine::Log::Error("PelObjectPool: a copy of entry {} was destroyed and its original is gone", objRegIndex);
            return nullptr;
        }
        slot = MakeCopy(entry);
    }
    engine::GameObject* object = slot.get();
    // In a ring of three the cursor goes 0, 1, 2, 0. It moves before the copy is activated, so a
    // spawn made from an activation callback gets the next copy, not this one.
    entry.nextActive = entry.nextActive + 1 >= static_cast<int>(entry.pooledObjs.size()) ? 0 : entry.nextActive + 1;

    if (object->activeSelf()) {
        // Taken over while still out: its last use ends here, timers and tweens included.
        object->SetActive(false);
        engine::Tweens::KillAll(object->transform());
        object->transform().SetParent(&transform());
    }
    // Placed before it is switched on, so that OnEnable already sees the new position and
    // rotation.
    object->transform().SetPositionAndRotation(spawnPosition, spawnRotation);
    object->SetActive(true);
    if (entry.ignorePlayerCollision) IgnorePlayer(*object);
    return object;
}

engine::GameObject* PelObjectPool::RecyclePooledObj(int objRegIndex, engine::GameObject* obj)
{
    if (!obj || objRegIndex < 0 || objRegIndex >= static_cast<int>(objRegistry.size())) return obj;
    for (const auto& pooled : objRegistry[static_cast<std::size_t>(objRegIndex)].pooledObjs) {
        // The entry's ring is searched for the object itself, so a wrong index finds no match and
        // changes nothing.
        if (pooled.get() != obj) continue;
        obj->transform().SetParent(&transform());
        obj->SetActive(false);
        break;
    }
    return obj;
}

void PelObjectPool::Describe(engine::FieldList<PelObjectPool> fields)
{
    fields.Field("objRegistry", &PelObjectPool::objRegistry).Field("FPSWalkerCapsule", &PelObjectPool::FPSWalkerCapsule);
}

} // namespace game
