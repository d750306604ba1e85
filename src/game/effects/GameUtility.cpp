#include "game/effects/GameUtility.h"

#include "engine/core/Log.h"
#include "engine/data/FieldCodec.h"

namespace game {

void GameUtility::Awake() { instance_ = this; }

void GameUtility::OnDestroy()
{
    if (instance_ == this) instance_ = nullptr;
}

void GameUtility::CreateDoMoveTips(const std::string& content, float waittingTime)
{
    engine::Log::Info("Tip ({:.1f} s): {}", waittingTime, content);
}

void GameUtility::Describe(engine::FieldList<GameUtility>) {}

} // namespace game
