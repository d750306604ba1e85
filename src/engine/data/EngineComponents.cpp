#include "engine/data/EngineComponents.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"

namespace engine {

void RegisterEngineComponents()
{
    ComponentRegistry& registry = ComponentRegistry::Instance();
    registry.Register<Button>("Button");
    registry.Register<Toggle>("Toggle");
    registry.Register<BoxCollider>("BoxCollider");
    registry.Register<SphereCollider>("SphereCollider");
    registry.Register<CapsuleCollider>("CapsuleCollider");
    registry.Register<MeshCollider>("MeshCollider");
    registry.Register<Rigidbody>("Rigidbody");
}

} // namespace engine
