#include "engine/data/EngineComponents.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"

namespace engine {

void RegisterEngineComponents()
{
    ComponentRegistry& registry = ComponentRegistry::Instance();
    registry.Register<Button>("Button");
    registry.Register<Toggle>("Toggle");
}

} // namespace engine
