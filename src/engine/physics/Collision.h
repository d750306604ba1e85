#pragma once

#include "engine/physics/ContactPoint.h"

#include <vector>

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// What a collision callback gets: the other side of the pair and the contacts, seen from the
// receiving side. The pointers are valid during the callback only; keep a Ref to hold on to them.
// `relativeVelocity` is the other side's velocity minus this side's; `impulse` is the total the
// solver applied this step, pushing this side. An exit carries no contacts.
struct Collision {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    std::vector<ContactPoint> contacts;
    Vector3 relativeVelocity{0.0f, 0.0f, 0.0f};
    Vector3 impulse{0.0f, 0.0f, 0.0f};
};

} // namespace engine
