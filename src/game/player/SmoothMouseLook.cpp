#include "game/player/SmoothMouseLook.h"

#include "engine/data/FieldCodec.h"

namespace game {

void SmoothMouseLook::Describe(engine::FieldList<SmoothMouseLook>) {}

} // namespace game
