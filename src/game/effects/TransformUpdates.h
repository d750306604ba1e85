#pragma once

#include "engine/core/Transform.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace game {

// Setters for what the game moves every frame (views, weapons, turning fighters). Setting a
// transform to the value it already has still marks everything below it as moved: the world
// values there are worked out again and the physics places every body there anew. These leave a
// transform alone when the local value it would store is the one it holds, so they store exactly
// what the plain setters store, and only skip the marking.
inline void SetLocalPositionIfChanged(engine::Transform& transform, const glm::vec3& position)
{
    if (glm::vec3(transform.localPosition()) != position) transform.SetLocalPosition(position);
}

// The rotation is stored normalised, so that is what is compared.
inline void SetLocalRotationIfChanged(engine::Transform& transform, const glm::quat& rotation)
{
    if (glm::quat(transform.localRotation()) != glm::normalize(rotation)) transform.SetLocalRotation(rotation);
}

// The world value as the local one below the parent, worked out as the world setters do.
inline void SetPositionIfChanged(engine::Transform& transform, const glm::vec3& position)
{
    const engine::Transform* parent = transform.parent();
    SetLocalPositionIfChanged(transform, parent ? glm::vec3(parent->InverseTransformPoint(position)) : position);
}

inline void SetRotationIfChanged(engine::Transform& transform, const glm::quat& rotation)
{
    const engine::Transform* parent = transform.parent();
    SetLocalRotationIfChanged(transform, parent ? glm::inverse(glm::quat(parent->rotation())) * rotation : rotation);
}

} // namespace game
