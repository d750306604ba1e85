/*
 * Makes test objects in two stages: a maker creates a named, placed GameObject with one collider,
 * and AddBody can then put a Rigidbody on that same object. Without the second stage the object
 * has a collider but no body. The fixed step is set through a static call on Time and is not put
 * back here.
 */
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <string>

namespace engine::testing {

// Small scenes built in code for the physics tests.
inline BoxCollider* MakeBox(const std::string& name, const glm::vec3& position, const glm::vec3& size = glm::vec3(1.0f),
                            int layer = 0, bool trigger = false)
{
    GameObject* object = GameObject::Create(name);
    object->SetLayer(layer);
    object->transform().SetPosition(position);
    auto* box = object->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    // The collider leads back to its object through gameObject(), so returning it alone is enough.
    return box;
}

// Arguments are positional, so a trigger sphere must spell out radius and layer too.
inline SphereCollider* MakeSphere(const std::string& name, const glm::vec3& position, float radius = 0.5f, int layer = 0,
                                  bool trigger = false)
{
    GameObject* object = GameObject::Create(name);
    object->SetLayer(layer);
    object->transform().SetPosition(position);
    auto* sphere = object->AddComponent<SphereCollider>();
    sphere->SetRadius(radius);
    sphere->SetIsTrigger(trigger);
    return sphere;
}

// Takes a reference, so a maker's result is dereferenced straight into it:
// AddBody(*MakeSphere(name, position)).
inline Rigidbody* AddBody(Collider& collider, bool useGravity = true)
{
    auto* body = collider.gameObject().AddComponent<Rigidbody>();
    body->SetUseGravity(useGravity);
    // Only gravity was set; callers make further changes, such as SetIsKinematic, through this
    // pointer.
    return body;
}

// The fixed step the tests run at, so that step counts are easy to reason about.
inline void UseStep(float seconds) { Time::SetFixedDeltaTime(seconds); }

} // namespace engine::testing
