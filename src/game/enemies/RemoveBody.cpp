/*
 * Runs a timed removal as a routine tied to the component being enabled: disabling stops the
 * countdown, and enabling again starts the full bodyStayTime from zero.
 */
#include "game/enemies/RemoveBody.h"

#include "engine/core/GameObject.h"
#include "engine/data/FieldCodec.h"

namespace game {

void RemoveBody::OnEnable()
{
    StartRoutine("RemoveAfterStay", RemoveAfterStay());
}

void RemoveBody::OnDisable()
{
    StopRoutine("RemoveAfterStay");
}

engine::Routine RemoveBody::RemoveAfterStay()
{
    co_await engine::Wait(bodyStayTime);
    engine::Object::Destroy(&gameObject());
}

void RemoveBody::Describe(engine::FieldList<RemoveBody> fields)
{
    fields.Field("bodyStayTime", &RemoveBody::bodyStayTime);
}

} // namespace game
