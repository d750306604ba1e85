#include "engine/data/EngineComponents.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"

namespace engine {

void RegisterEngineComponents()
{
    ComponentRegistry& registry = ComponentRegistry::Instance();
    registry.Register<Button>("Button");
    registry.Register<Toggle>("Toggle");
    registry.Register<Animator>("Animator");
    registry.Register<AudioSource>("AudioSource");
    registry.Register<AudioListener>("AudioListener");
}

} // namespace engine
