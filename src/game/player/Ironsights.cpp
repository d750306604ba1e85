#include "game/player/Ironsights.h"

#include "engine/data/FieldCodec.h"

namespace game {

void Ironsights::Describe(engine::FieldList<Ironsights>) {}

} // namespace game
