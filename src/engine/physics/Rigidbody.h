#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"
#include "engine/data/FieldListFwd.h"

namespace engine {

struct BodyEntry;

// How a force call changes the body: Force and Acceleration act over the next physics step
// (Acceleration ignores the mass); Impulse and VelocityChange change the velocity at once
// (VelocityChange ignores the mass).
enum class ForceMode { Force = 0, Acceleration = 1, Impulse = 2, VelocityChange = 3 };

enum class RigidbodyInterpolation { None = 0, Interpolate = 1 };

// Axes the solver may not move or turn the body along; world axes. Combine with |.
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 1 << 1,
    FreezePositionY = 1 << 2,
    FreezePositionZ = 1 << 3,
    FreezeRotationX = 1 << 4,
    FreezeRotationY = 1 << 5,
    FreezeRotationZ = 1 << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b)
{
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool operator&(RigidbodyConstraints a, RigidbodyConstraints b)
{
    return (static_cast<int>(a) & static_cast<int>(b)) != 0;
}

// Moves its object by physics: the colliders on the object and below it (down to another rigid
// body) make its shape. A dynamic body writes its transform after each physics step; a kinematic
// one follows its transform (or MovePosition / MoveRotation) and pushes dynamic bodies aside.
// Settings take effect at once, also while the body is disabled (they apply when it comes back).
class Rigidbody : public Behaviour {
public:
    float mass() const { return mass_; }
    // A mass of zero or below is refused with an error in the log.
    void SetMass(float mass);
    // Linear drag: velocity shrinks by 1 / (1 + drag * dt) each step.
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic);
    RigidbodyInterpolation interpolation() const { return interpolation_; }
    void SetInterpolation(RigidbodyInterpolation interpolation) { interpolation_ = interpolation; }
    RigidbodyConstraints constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints constraints);
    // Radians per second; the body never turns faster.
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void SetMaxAngularVelocity(float radiansPerSecond);

    Vector3 velocity() const;
    void SetVelocity(const glm::vec3& velocity);
    // Radians per second about each world axis.
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const glm::vec3& radiansPerSecond);
    // In the object's local space: the volume-weighted centre of the non-trigger colliders.
    Vector3 centerOfMass() const;
    // The body's placement as physics sees it (between steps the transform may be interpolated).
    Vector3 position() const;
    Quaternion rotation() const;

    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const glm::vec3& force, const glm::vec3& position, ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    // Pushes the body away from `center` with `force` falling off linearly to zero at `radius`,
    // by the distance from `center` to the body's position; nothing beyond the radius (a radius of
    // zero or below reaches everywhere at full force). The push starts `upwardsModifier` below the
    // centre, which lifts bodies. It acts at the centre of mass, so it turns nothing.
    void AddExplosionForce(float force, const glm::vec3& center, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

    // Moves the body there in the next step: a kinematic body sweeps there (pushing others), a
    // dynamic one is placed there keeping its velocity.
    void MovePosition(const glm::vec3& position);
    void MoveRotation(const glm::quat& rotation);
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(FieldList<Rigidbody> fields);

private:
    friend class PhysicsWorld;

    // Reports and clamps content values the solver can't take.
    void Validate();
    void SettingsChanged();

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::None;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    float maxAngularVelocity_ = 7.0f;
    // Kept while the body is not in the world, and handed to it when it comes in.
    Vector3 velocity_{0.0f, 0.0f, 0.0f};
    Vector3 angularVelocity_{0.0f, 0.0f, 0.0f};
    BodyEntry* entry_ = nullptr; // owned by the physics world while enabled
};

} // namespace engine
