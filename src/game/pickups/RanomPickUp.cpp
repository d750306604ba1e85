/*
 * Rolls again and again which placed pickups are switched on. Start first brings the chances into
 * range, then starts an endless routine that rolls before it waits, so the first choice does not
 * wait out the interval.
 */
#include "game/pickups/RanomPickUp.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/data/FieldCodec.h"

#include <algorithm>

namespace game {

void RanomPickUp::Start()
{
    // Taken by reference, so a clamped chance stays in the list for later rolls.
    for (RandomPickUpItem& record : pickUpList) {
        if (record.randomNum >= 0 && record.randomNum <= 100) continue;
        engine::Log::Error("RanomPickUp '{}': randomNum {} of '{}' is outside 0-100; clamped", gameObject().name(),
                           record.randomNum, record.item ? record.item->name() : std::string("(none)"));
        record.randomNum = std::clamp(record.randomNum, 0, 100);
    }
    StartRoutine("RefreshPickUps", RefreshEvery());
}

engine::Routine RanomPickUp::RefreshEvery()
{
    while (true) {
        RefreshPickUps();
        co_await engine::Wait(kRefreshInterval);
    }
}

void RanomPickUp::RefreshPickUps()
{
    for (const RandomPickUpItem& record : pickUpList) {
        if (!record.item) continue;
        // The comparison includes equality: 100 is always on, 50 is on for rolls 0 to 50, and 0 is
        // still on when the roll is 0.
        record.item->SetActive(record.randomNum >= engine::Random::Range(0, 100));
    }
}

void RanomPickUp::Describe(engine::FieldList<RanomPickUp> fields)
{
    fields.Field("pickUpList", &RanomPickUp::pickUpList);
}

} // namespace game
