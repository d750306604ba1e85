#include "game/effects/PelObjectPool.h"

#include "engine/data/FieldCodec.h"
#include "engine/data/Instantiate.h"

namespace game {

void PelObjectPool::Awake() { instance = this; }

void PelObjectPool::OnDestroy()
{
    if (instance == this) instance = nullptr;
}

void PelObjectPool::Start()
{
    for (MultiDimensionalPool& entry : objRegistry) {
        if (!entry.poolObject) continue;
        for (int i = 0; i < entry.poolSize; ++i) {
            engine::GameObject* copy = engine::Instantiate(*entry.poolObject, transform().position(), transform().rotation());
            copy->SetActive(false);
            copy->transform().SetParent(&transform());
            entry.pooledObjs.emplace_back(copy);
        }
    }
}

engine::GameObject* PelObjectPool::SpawnPooledObj(int objRegIndex, const glm::vec3& spawnPosition,
                                                  const glm::quat& spawnRotation)
{
    const bool known = objRegIndex >= 0 && objRegIndex < static_cast<int>(objRegistry.size());
    if (!known || objRegistry[static_cast<std::size_t>(objRegIndex)].nextActive >=
                      static_cast<int>(objRegistry[static_cast<std::size_t>(objRegIndex)].pooledObjs.size())) {
        // An unknown index answers entry 0's next copy untouched, as the pool always has.
        if (objRegistry.empty()) return nullptr;
        const MultiDimensionalPool& first = objRegistry.front();
        if (first.nextActive >= static_cast<int>(first.pooledObjs.size())) return nullptr;
        return first.pooledObjs[static_cast<std::size_t>(first.nextActive)].get();
    }
    MultiDimensionalPool& entry = objRegistry[static_cast<std::size_t>(objRegIndex)];
    engine::GameObject* object = entry.pooledObjs[static_cast<std::size_t>(entry.nextActive)].get();
    if (object) {
        object->SetActive(true);
        object->transform().SetPositionAndRotation(spawnPosition, spawnRotation);
    }
    entry.nextActive = entry.nextActive == static_cast<int>(entry.pooledObjs.size()) - 1 ? 0 : entry.nextActive + 1;
    return object;
}

engine::GameObject* PelObjectPool::RecyclePooledObj(int objRegIndex, engine::GameObject* obj)
{
    if (!obj || objRegIndex < 0 || objRegIndex >= static_cast<int>(objRegistry.size())) return obj;
    for (const auto& pooled : objRegistry[static_cast<std::size_t>(objRegIndex)].pooledObjs) {
        if (pooled.get() != obj) continue;
        obj->transform().SetParent(&transform());
        obj->SetActive(false);
    }
    return obj;
}

void PelObjectPool::Describe(engine::FieldList<PelObjectPool>) {}

} // namespace game
