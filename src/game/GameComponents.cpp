#include "game/GameComponents.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/data/EngineComponents.h"
#include "game/decorations/DestroyAfterTime.h"
#include "game/decorations/RotateObject.h"
#include "game/decorations/TimedSpawner.h"

namespace game {

void RegisterGameComponents()
{
    engine::RegisterEngineComponents();
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Instance();
    registry.Register<DestroyAfterTime>("DestroyAfterTime");
    registry.Register<RotateObject>("RotateObject");
    registry.Register<TimedSpawner>("TimedSpawner");
}

} // namespace game
