#pragma once

#include <btBulletDynamicsCommon.h>

#include <glm/vec3.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace engine {

class Collider;
struct BodyEntry;

// What the world keeps for one enabled collider. Every collider has a collision object of its
// own, where its transform puts it: queries and trigger overlaps use it, and for a collider
// without a rigid body it is also what bodies collide with. A collider on a rigid body is in
// addition a child of that body's compound shape.
struct ColliderEntry {
    Collider* collider = nullptr;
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
};

} // namespace engine
