#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Vector.h"
#include "engine/data/FieldListFwd.h"
#include "engine/core/Bounds.h"
#include "engine/physics/NavigationBox.h"
#include "engine/physics/PhysicMaterial.h"

#include <memory>
#include <vector>

class btCollisionShape;

namespace engine {

class Rigidbody;
struct ColliderEntry;

// A shape that takes part in physics while it is active and enabled. Without a rigid body above
// it, it stays where its transform puts it (following the transform when that moves); with one,
// it is part of that body (several colliders under one body make a compound body). A trigger
// does not collide: it reports what overlaps it. Colliders take the lossy scale of their transform.
//
// Contacts: a trigger pair is reported while at least one of the two is a trigger and they
// overlap, with or without rigid bodies; a collision pair needs at least one non-kinematic body.
// Enter, stay and exit go after each physics step to every behaviour of both objects (enabled or
// not), and for a collider on a body below its object also to the body's object. A collider that
// is disabled, deactivated or destroyed gets its exits at once; a pair that starts being ignored
// gets them after the next step; a scene being unloaded drops its pairs without exits.
// A compound body collides as a whole on its rigid body's layer; its colliders' own layers count
// for triggers and queries.
class Collider : public Behaviour {
public:
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    const PhysicMaterial& material() const { return material_; }
    void SetMaterial(const PhysicMaterial& material);

    // The rigid body this collider moves with: the nearest active one on this object or above it.
    Rigidbody* attachedRigidbody() const;
    // The world box around the collider; an empty box at the object while it is not active.
    Bounds bounds() const;
    // The point of the collider nearest to `point` (`point` itself when it is inside).
    virtual Vector3 ClosestPoint(const glm::vec3& point) const = 0;
    // The collider's surface as world triangles for the navigation mesh; boxes go to `solidBoxes`.
    virtual void AppendNavigationGeometry(std::vector<glm::vec3>& vertices, std::vector<int>& triangles,
                                          std::vector<NavigationBox>& solidBoxes) const = 0;

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(FieldList<Collider> fields);

protected:
    friend class PhysicsWorld;

    // The shape at the given lossy scale, centred on the collider's origin (see shapeCenter).
    virtual std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& scale) const = 0;
    // Where the shape sits in the object's local space.
    virtual glm::vec3 shapeCenter() const { return glm::vec3(0.0f); }
    // Volume at that scale; weights the centre of mass of compound bodies.
    virtual float Volume(const glm::vec3& scale) const = 0;
    // Reports and clamps content values the shape can't take; called before the shape is made.
    virtual void Validate() {}
    // Rebuilds the shape after a change of its dimensions.
    void ShapeChanged();

    // The collider's world placement: shape centre and rotation.
    glm::vec3 WorldCenter() const;
    glm::quat WorldRotation() const;
    glm::vec3 LossyScale() const;

private:
    bool isTrigger_ = false;
    PhysicMaterial material_;
    ColliderEntry* entry_ = nullptr; // owned by the physics world while enabled
};

} // namespace engine
