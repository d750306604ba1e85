#include "game/player/CameraControl.h"

#include "engine/core/GameObject.h"
#include "engine/data/FieldCodec.h"
#include "game/player/SmoothMouseLook.h"

namespace game {

void CameraControl::Update()
{
    // The look component leaves the camera alone in third-person view.
    if (SmoothMouseLook* look = engine::GameObject::FindObjectOfType<SmoothMouseLook>()) look->thirdPerson = thirdPerson;
}

void CameraControl::Describe(engine::FieldList<CameraControl> fields)
{
    fields.Field("thirdPerson", &CameraControl::thirdPerson).Field("zoomDistance", &CameraControl::zoomDistance);
}

} // namespace game
