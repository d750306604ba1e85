/*
 * Runs a loop that waits, forgets copies that no longer exist, and spawns another if the cap
 * leaves room. The list of references is its only record, so the cap counts this spawner's own
 * copies.
 */
#include "game/decorations/TimedSpawner.h"

#include "engine/data/FieldCodec.h"
#include "engine/data/Instantiate.h"

#include <algorithm>

namespace game {

void TimedSpawner::OnEnable()
{
    // Routines end with deactivation, so each activation starts the loop afresh.
    if (prefab && interval > 0.0f) StartRoutine("SpawnLoop", SpawnLoop());
}

int TimedSpawner::aliveCount() const
{
    // Dead references stay in the list until the loop's next pass, so its size could overcount.
    return static_cast<int>(std::count_if(spawned_.begin(), spawned_.end(), [](const auto& object) { return bool(object); }));
}

engine::Routine TimedSpawner::SpawnLoop()
{
    while (true) {
        // Waiting comes first, so a pass that skips spawning at the cap still pauses.
        co_await engine::Wait(interval);
        std::erase_if(spawned_, [](const auto& object) { return !object; });
        if (static_cast<int>(spawned_.size()) >= maxAlive) continue;
        engine::GameObject* copy = engine::Instantiate(prefab, transform().position(), transform().rotation());
        spawned_.emplace_back(copy);
    }
}

void TimedSpawner::Describe(engine::FieldList<TimedSpawner> fields)
{
    fields.Field("prefab", &TimedSpawner::prefab)
        .Field("interval", &TimedSpawner::interval)
        .Field("maxAlive", &TimedSpawner::maxAlive);
}

} // namespace game
