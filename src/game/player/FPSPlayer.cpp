#include "game/player/FPSPlayer.h"

#include "engine/core/Time.h"
#include "engine/data/FieldCodec.h"

namespace game {

void FPSPlayer::UpdateHitTime()
{
    hitTime = engine::Time::time();
    hitMarkerState = false;
}

void FPSPlayer::Describe(engine::FieldList<FPSPlayer> fields)
{
    fields.Field("hitPoints", &FPSPlayer::hitPoints);
}

} // namespace game
