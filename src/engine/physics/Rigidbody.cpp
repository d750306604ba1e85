/*
 * Keeps a body's settings in fields and passes settings, forces, velocities and queued moves to
 * the Bullet body held in `entry_`. While `entry_` is null there is no such body: getters fall
 * back to stored fields, the transform or a neutral value, moves go straight to the transform, and
 * forces are dropped. Setters store first and then push, so a value set early is still held in its
 * field. Kinematic bodies ignore forces, velocity changes and sleep requests, but still accept
 * queued moves.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/data/FieldCodec.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

namespace engine {

void Rigidbody::Validate()
{
    // The negated test also catches NaN, which `mass_ <= 0` would let through.
    if (!(mass_ > 0.0f)) {
        Log::Error("'{}': Rigidbody mass {} must be above 0; using 1", gameObject().name(), mass_);
        mass_ = 1.0f;
    }
    if (drag_ < 0.0f) {
        Log::Error("'{}': Rigidbody drag {} is negative; using 0", gameObject().name(), drag_);
        drag_ = 0.0f;
    }
    if (angularDrag_ < 0.0f) {
        Log::Error("'{}': Rigidbody angularDrag {} is negative; using 0", gameObject().name(), angularDrag_);
        angularDrag_ = 0.0f;
    }
    if (maxAngularVelocity_ < 0.0f) {
        Log::Error("'{}': Rigidbody maxAngularVelocity {} is negative; using 0", gameObject().name(),
                   maxAngularVelocity_);
        maxAngularVelocity_ = 0.0f;
    }
}

// Pushes the stored settings onto the existing body without rebuilding it. Store the new value
// before calling, since the entry is all that is passed along.
void Rigidbody::SettingsChanged()
{
    if (entry_) PhysicsWorld::Get().ApplyBodySettings(*entry_);
}

// Unlike Validate, which falls back to 1, a bad mass here leaves the current one in place. A new
// mass rebuilds the body instead of going through SettingsChanged.
void Rigidbody::SetMass(float mass)
{
    if (!(mass > 0.0f)) {
        Log::Error("'{}': Rigidbody mass {} must be above 0; kept {}", gameObject().name(), mass, mass_);
        return;
    }
    mass_ = mass;
    if (entry_) PhysicsWorld::Get().RebuildBodyOf(*this);
}

// Negative values become 0 without a log message, and nothing is pushed to the body here.
void Rigidbody::SetDrag(float drag) { drag_ = std::max(drag, 0.0f); }

void Rigidbody::SetAngularDrag(float drag) { angularDrag_ = std::max(drag, 0.0f); }

void Rigidbody::SetUseGravity(bool use)
{
    useGravity_ = use;
    SettingsChanged();
}

void Rigidbody::SetIsKinematic(bool kinematic)
{
    // Setting the same value again returns early, which spares a rebuild.
    if (isKinematic_ == kinematic) return;
    isKinematic_ = kinematic;
    if (entry_) PhysicsWorld::Get().RebuildBodyOf(*this);
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints)
{
    constraints_ = constraints;
    SettingsChanged();
}

void Rigidbody::SetMaxAngularVelocity(float radiansPerSecond) { maxAngularVelocity_ = std::max(radiansPerSecond, 0.0f); }

// The live body wins once it exists, because simulation changes its velocity while `velocity_`
// keeps only the last value set.
Vector3 Rigidbody::velocity() const { return entry_ ? Vector3(ToGlm(entry_->body->getLinearVelocity())) : velocity_; }

void Rigidbody::SetVelocity(const glm::vec3& velocity)
{
    velocity_ = velocity;
    if (!entry_ || isKinematic_) return;
    entry_->body->setLinearVelocity(ToBt(velocity));
    // A sleeping Bullet body would not move on a new velocity alone, so it is woken too.
    entry_->body->activate(true);
}

Vector3 Rigidbody::angularVelocity() const
{
    return entry_ ? Vector3(ToGlm(entry_->body->getAngularVelocity())) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& radiansPerSecond)
{
    angularVelocity_ = radiansPerSecond;
    if (!entry_ || isKinematic_) return;
    entry_->body->setAngularVelocity(ToBt(radiansPerSecond));
    entry_->body->activate(true);
}

// The entry's offset already includes the transform's scale, so it is divided out per axis: an
// offset of 1 under a scale of 2 gives 0.5. An axis scaled to 0 yields 0 instead of a division by
// zero.
Vector3 Rigidbody::centerOfMass() const
{
    if (!entry_) return Vector3(0.0f);
    const glm::vec3 scale = transform().lossyScale();
    const glm::vec3 offset = entry_->centerOfMass;
    return Vector3(scale.x != 0.0f ? offset.x / scale.x : 0.0f, scale.y != 0.0f ? offset.y / scale.y : 0.0f,
                   scale.z != 0.0f ? offset.z / scale.z : 0.0f);
}

// Bullet places a body's origin at its centre of mass, so the offset is turned by the body's
// rotation and subtracted. Unrotated, an origin at y = 5 with an offset of 1 gives y = 4.
Vector3 Rigidbody::position() const
{
    if (!entry_) return transform().position();
    const btTransform& pose = entry_->body->getWorldTransform();
    return ToGlm(pose.getOrigin()) - rotation() * entry_->centerOfMass;
}

Quaternion Rigidbody::rotation() const
{
    if (!entry_) return transform().rotation();
    const btQuaternion q = entry_->body->getWorldTransform().getRotation();
    // glm's constructor takes w first.
    return glm::normalize(glm::quat(q.w(), q.x(), q.y(), q.z()));
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode)
{
    if (!entry_ || isKinematic_) return;
    btRigidBody& body = *entry_->body;
    body.activate(true);
    switch (mode) {
    case ForceMode::Force: body.applyCentralForce(ToBt(force)); break;
    // Multiplying by the mass cancels Bullet's division by it: an acceleration of 3 on a mass of 2
    // becomes a force of 6, and 6 / 2 = 3.
    case ForceMode::Acceleration: body.applyCentralForce(ToBt(force * mass_)); break;
    case ForceMode::Impulse: body.applyCentralImpulse(ToBt(force)); break;
    case ForceMode::VelocityChange: body.applyCentralImpulse(ToBt(force * mass_)); break;
    }
}

void Rigidbody::AddRelativeForce(const glm::vec3& force, ForceMode mode)
{
    AddForce(transform().TransformDirection(force), mode);
}

void Rigidbody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& position, ForceMode mode)
{
    if (!entry_ || isKinematic_) return;
    btRigidBody& body = *entry_->body;
    body.activate(true);
    // Bullet expects the lever arm from the centre of mass in world axes, not a world position.
    // The mass scaling below cancels only for the linear part; the resulting spin still depends on
    // inertia.
    const btVector3 arm = ToBt(position) - body.getCenterOfMassPosition();
    switch (mode) {
    case ForceMode::Force: body.applyForce(ToBt(force), arm); break;
    case ForceMode::Acceleration: body.applyForce(ToBt(force * mass_), arm); break;
    case ForceMode::Impulse: body.applyImpulse(ToBt(force), arm); break;
    case ForceMode::VelocityChange: body.applyImpulse(ToBt(force * mass_), arm); break;
    }
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode)
{
    if (!entry_ || isKinematic_) return;
    btRigidBody& body = *entry_->body;
    body.activate(true);
    switch (mode) {
    case ForceMode::Force: body.applyTorque(ToBt(torque)); break;
    case ForceMode::Impulse: body.applyTorqueImpulse(ToBt(torque)); break;
    // The two mass-free modes change the spin directly, whatever the body's inertia.
    case ForceMode::Acceleration: entry_->pendingAngularAcceleration += torque; break;
    case ForceMode::VelocityChange:
        // Setting the velocity bypasses the angular factor that Bullet's torque calls apply, so it
        // is multiplied in here; an axis with factor 0 gains no spin.
        body.setAngularVelocity(body.getAngularVelocity() + ToBt(torque) * body.getAngularFactor());
        break;
    }
}

void Rigidbody::AddRelativeTorque(const glm::vec3& torque, ForceMode mode)
{
    AddTorque(transform().TransformDirection(torque), mode);
}

// Strength fades linearly with distance from the real centre: at distance 4 of radius 10, 0.6 of
// the force remains. A radius of 0 or less means full force at any distance. Direction is taken
// from a point lowered by `upwardsModifier`, which tilts the push upwards without affecting the
// fade. The push acts through the centre of mass, so it adds no spin.
void Rigidbody::AddExplosionForce(float force, const glm::vec3& center, float radius, float upwardsModifier,
                                  ForceMode mode)
{
    if (!entry_ || isKinematic_) return;
    const glm::vec3 at = ToGlm(entry_->body->getCenterOfMassPosition());
    const float distance = glm::distance(at, center);
    if (radius > 0.0f && distance > radius) return;
    const float falloff = radius > 0.0f ? 1.0f - distance / radius : 1.0f;
    const glm::vec3 source = center - glm::vec3(0.0f, upwardsModifier, 0.0f);
    const glm::vec3 away = at - source;
    const float length = glm::length(away);
    // A body sitting on the source has no direction to normalise, so it is pushed straight up.
    const glm::vec3 direction = length > 1e-6f ? away / length : glm::vec3(0.0f, 1.0f, 0.0f);
    AddForce(direction * (force * falloff), mode);
}

void Rigidbody::MovePosition(const glm::vec3& position)
{
    if (!entry_) {
        transform().SetPosition(position);
        return;
    }
    // The target waits in the entry and the world is told of it; a second call before it is
    // consumed replaces the first.
    entry_->movePosition = position;
    PhysicsWorld::Get().NoteMoveQueued();
}

void Rigidbody::MoveRotation(const glm::quat& rotation)
{
    if (!entry_) {
        transform().SetRotation(rotation);
        return;
    }
    entry_->moveRotation = rotation;
    PhysicsWorld::Get().NoteMoveQueued();
}

void Rigidbody::Sleep()
{
    if (!entry_ || isKinematic_) return;
    btRigidBody& body = *entry_->body;
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    // Forcing the state works even where Bullet's ordinary setter would refuse, as with
    // deactivation disabled. It leaves velocities alone, hence the zeroing first.
    body.forceActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp()
{
    if (!entry_ || isKinematic_) return;
    entry_->body->forceActivationState(ACTIVE_TAG);
    // Resets the deactivation timer as well, so the body does not doze off again on time already
    // counted.
    entry_->body->activate(true);
}

bool Rigidbody::IsSleeping() const { return entry_ && !isKinematic_ && !entry_->body->isActive(); }

void Rigidbody::OnEnable() { PhysicsWorld::Get().AddBody(*this); }

void Rigidbody::OnDisable()
{
    // The world may already be gone here, so it is looked up and tested; without one there is
    // nothing to remove from.
    if (auto* world = Runtime::Current().GetSubsystem<PhysicsWorld>()) world->RemoveBody(*this);
}

// Fields are bound directly to the members, so values written through them skip the setters'
// checks and pushes; Validate covers the ranges. The two velocities are the stored ones, not the
// live body's.
void Rigidbody::Describe(FieldList<Rigidbody> fields)
{
    fields.Field("mass", &Rigidbody::mass_)
        .Field("drag", &Rigidbody::drag_)
        .Field("angularDrag", &Rigidbody::angularDrag_)
        .Field("useGravity", &Rigidbody::useGravity_)
        .Field("isKinematic", &Rigidbody::isKinematic_)
        .Field("interpolation", &Rigidbody::interpolation_)
        .Field("constraints", &Rigidbody::constraints_)
        .Field("maxAngularVelocity", &Rigidbody::maxAngularVelocity_)
        .Field("velocity", &Rigidbody::velocity_)
        .Field("angularVelocity", &Rigidbody::angularVelocity_);
}

} // namespace engine
