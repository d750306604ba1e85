#include "game/GameComponents.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/data/EngineComponents.h"
#include "game/decorations/DestroyAfterTime.h"
#include "game/decorations/RotateObject.h"
#include "game/decorations/TimedSpawner.h"
#include "game/enemies/CharacterDamage.h"
#include "game/enemies/ControllerScript.h"
#include "game/enemies/HealthScript.h"
#include "game/enemies/HitBox.h"
#include "game/enemies/LocationDamage.h"
#include "game/enemies/TargetScript.h"
#include "game/hud/SimpleHUD.h"

namespace game {

void RegisterGameComponents()
{
    engine::RegisterEngineComponents();
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Instance();
    registry.Register<DestroyAfterTime>("DestroyAfterTime");
    registry.Register<RotateObject>("RotateObject");
    registry.Register<TimedSpawner>("TimedSpawner");
    registry.Register<HealthScript>("HealthScript");
    registry.Register<HitBox>("HitBox");
    registry.Register<TargetScript>("TargetScript");
    registry.Register<ControllerScript>("ControllerScript");
    registry.Register<CharacterDamage>("CharacterDamage");
    registry.Register<LocationDamage>("LocationDamage");
    registry.Register<SimpleHUD>("SimpleHUD");
}

} // namespace game
