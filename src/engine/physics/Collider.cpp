/*
 * Links a collider component to the physics world: enabling and disabling add and remove it there,
 * setters that affect its shape trigger a rebuild, and queries read the world's entry while one
 * exists.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/data/FieldCodec.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Collider::~Collider()
{
    // A collider may be destroyed after the runtime is gone, when there is no world left to tell.
    if (!Runtime::Exists()) return;
    if (auto* world = Runtime::Current().GetSubsystem<PhysicsWorld>()) world->ForgetCollider(*this);
}

void Collider::SetIsTrigger(bool trigger)
{
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    // The flag decides whether a collider on a body is part of its compound shape or has its own
    // collision object, so storing it is not enough.
    ShapeChanged();
}

void Collider::SetMaterial(const PhysicMaterial& material) { material_ = material; }

Rigidbody* Collider::attachedRigidbody() const
{
    // An entry already knows its body, and a null one means static; without an entry the body must
    // be looked up.
    if (entry_) return entry_->body ? entry_->body->rigidbody : nullptr;
    const BodyEntry* body = PhysicsWorld::FindBody(*this);
    return body ? body->rigidbody : nullptr;
}

Bounds Collider::bounds() const
{
    if (!entry_) return Bounds{transform().position(), Vector3(0.0f)};
    btVector3 min, max;
    entry_->shape->getAabb(PhysicsWorld::Placement(*entry_), min, max);
    return Bounds::FromMinMax(ToGlm(min), ToGlm(max));
}

void Collider::OnEnable() { PhysicsWorld::Get().AddCollider(*this); }

void Collider::OnDisable()
{
    if (auto* world = Runtime::Current().GetSubsystem<PhysicsWorld>()) world->RemoveCollider(*this);
}

void Collider::ShapeChanged()
{
    if (entry_) PhysicsWorld::Get().RebuildCollider(*this);
}

// With the object unrotated at (5,0,0) and scale 2, a centre of (1,0,0) lands at (7,0,0).
glm::vec3 Collider::WorldCenter() const { return transform().TransformPoint(shapeCenter()); }

glm::quat Collider::WorldRotation() const { return transform().rotation(); }

glm::vec3 Collider::LossyScale() const { return transform().lossyScale(); }

void Collider::Describe(FieldList<Collider> fields)
{
    fields.Field("isTrigger", &Collider::isTrigger_).Field("material", &Collider::material_);
}

} // namespace engine
