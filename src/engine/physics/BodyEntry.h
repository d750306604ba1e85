#pragma once

#include "engine/physics/ColliderEntry.h"

#include <btBulletDynamicsCommon.h>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

class GameObject;
class Rigidbody;
class Transform;

// What the world keeps for one enabled rigid body.
struct BodyEntry {
    Rigidbody* rigidbody = nullptr;
    // The body's object and transform, at hand for the look at every body before each step.
    const GameObject* gameObject = nullptr;
    const Transform* transform = nullptr;
    btCompoundShape compound{false};
    btEmptyShape empty;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderEntry*> attached; // every collider moving with this body, triggers too
    std::vector<ColliderEntry*> children; // the solid ones, in the order of the compound's children
    glm::vec3 centerOfMass{0.0f};          // in the body's rotated, unscaled frame
    std::uint64_t seenChange = 0;
    // The seenChange at which the colliders on the body's own object were last brought up to date.
    static constexpr std::uint64_t kNeverSeen = UINT64_MAX;
    std::uint64_t ownCollidersSeen = kNeverSeen;
    std::optional<glm::vec3> movePosition;
    std::optional<glm::quat> moveRotation;
    glm::vec3 pendingAngularAcceleration{0.0f};
    glm::vec3 velocityBeforeStep{0.0f};
    // The poses of the last two steps, for interpolated transforms between steps.
    glm::vec3 previousPosition{0.0f}, currentPosition{0.0f};
    glm::quat previousRotation{1.0f, 0.0f, 0.0f, 0.0f}, currentRotation{1.0f, 0.0f, 0.0f, 0.0f};
    int layer = 0;
    // The body's shape is its only solid collider's own (one on the body's object), not the compound.
    bool usesChildShape = false;
    // A kinematic body placed anew, rebuilt or put back in the world since the last step: it takes
    // part in the next step (one out of the world lost its pairs, which that step finds again).
    // One left alone sleeps through the step.
    bool wokenSinceStep = false;
    // Where the last step (or the last rebuild) had a kinematic body: its centre of mass and rotation.
    glm::vec3 steppedCentre{0.0f};
    glm::quat steppedRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool needsRebuild = false;
    bool unsettled = false; // in PhysicsWorld::unsettledKinematic_
    std::size_t slot = 0; // index in PhysicsWorld::bodies_
};

} // namespace engine
