#pragma once

#include <btBulletDynamicsCommon.h>

#include <glm/vec3.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace engine {

class Collider;
class GameObject;
class Transform;
struct BodyEntry;

// What the world keeps for one enabled collider. A solid collider on a rigid body is part of that
// body's shape and meets queries and triggers through the body's object, which finds the child
// again by its index. Every other collider (static ones, and triggers wherever they are) has a
// collision object of its own, where its transform puts it.
struct ColliderEntry {
    Collider* collider = nullptr;
    // The collider's object and transform, at hand for the look at every collider before each step.
    const GameObject* gameObject = nullptr;
    const Transform* transform = nullptr;
    std::unique_ptr<btCollisionShape> shape;
    btCollisionObject object;
    BodyEntry* body = nullptr;
    int childIndex = -1;
    std::uint64_t seenChange = 0;
    std::uint64_t seenLineage = 0; // the transform's lineageChanges() when `body` was looked up
    glm::vec3 scale{1.0f};
    int layer = 0;
    bool trigger = false;
    std::size_t slot = 0; // index in PhysicsWorld::colliders_

    bool hasOwnObject() const { return !body || trigger; }
};

} // namespace engine
