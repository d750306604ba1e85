#include "engine/data/EngineComponents.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSettings.h"
#include "engine/nav/OffMeshLink.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"

namespace engine {

void RegisterEngineComponents()
{
    ComponentRegistry& registry = ComponentRegistry::Instance();
    registry.Register<Button>("Button");
    registry.Register<Toggle>("Toggle");
    registry.Register<NavMeshSettings>("NavMeshSettings");
    registry.Register<NavMeshAgent>("NavMeshAgent");
    registry.Register<OffMeshLink>("OffMeshLink");
}

} // namespace engine
