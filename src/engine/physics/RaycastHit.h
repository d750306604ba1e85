#pragma once

#include "engine/core/Vector.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// What a query hit. The pointers are valid for the current frame; keep a Ref to hold on longer.
// `rigidbody` is the collider's attached rigid body, or nullptr for a static collider.
struct RaycastHit {
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    Rigidbody* rigidbody = nullptr;
    Transform* transform = nullptr;
    Vector3 point{0.0f, 0.0f, 0.0f};
    Vector3 normal{0.0f, 0.0f, 0.0f};
    float distance = 0.0f;
};

} // namespace engine
