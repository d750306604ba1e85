/*
 * Turns the object a little each frame, about the world's axes or its own.
 */
#include "game/decorations/RotateObject.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldCodec.h"

namespace game {

void RotateObject::Update()
{
    // Scaling by frame time keeps the speed independent of frame rate: 90 degrees per second over
    // 0.02 s gives 1.8 degrees.
    transform().Rotate(glm::vec3(degreesPerSecond) * engine::Time::deltaTime(),
                       worldSpace ? engine::Space::World : engine::Space::Self);
}

void RotateObject::Describe(engine::FieldList<RotateObject> fields)
{
    fields.Field("degreesPerSecond", &RotateObject::degreesPerSecond).Field("worldSpace", &RotateObject::worldSpace);
}

} // namespace game
