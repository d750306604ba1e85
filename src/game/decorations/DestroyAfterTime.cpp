/*
 * Hands the whole object, not just this component, to a delayed destroy at start, so no countdown
 * runs here.
 */
#include "game/decorations/DestroyAfterTime.h"

#include "engine/core/GameObject.h"
#include "engine/data/FieldCodec.h"

namespace game {

void DestroyAfterTime::Start() { engine::Object::Destroy(&gameObject(), seconds); }

void DestroyAfterTime::Describe(engine::FieldList<DestroyAfterTime> fields)
{
    fields.Field("seconds", &DestroyAfterTime::seconds);
}

} // namespace game
