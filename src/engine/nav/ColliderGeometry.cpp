/*
 * Walks the hierarchy under each root object of a scene and has every collider that passes the
 * filters append its own geometry to a single navigation mesh input.
 */
#include "engine/nav/ColliderGeometry.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

NavMeshBuildInput ColliderGeometry::Collect(Scene& scene, int layerMask)
{
    NavMeshBuildInput input;
    for (GameObject* root : scene.GetRootGameObjects()) {
        for (Collider* collider : root->GetComponentsInChildren<Collider>()) {
            if (!collider->isActiveAndEnabled() || collider->isTrigger()) continue;
            // A layer is a bit number: a mask of 9 takes layers 0 and 3.
            if ((layerMask & (1 << collider->gameObject().layer())) == 0) continue;
            const Rigidbody* body = collider->attachedRigidbody();
            if (body && !body->isKinematic()) continue;
            collider->AppendNavigationGeometry(input.vertices, input.triangles, input.solidBoxes);
        }
    }
    return input;
}

} // namespace engine
