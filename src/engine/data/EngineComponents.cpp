/*
 * Fills the shared ComponentRegistry with the engine's component classes, pairing each with the
 * name that content writes. Register builds a factory and a field list for the class and hands
 * them to Add, which files them by name and by type. The order of the calls does not affect
 * lookups, but they must run before anything looks these components up.
 */
#include "engine/data/EngineComponents.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/input/InputScript.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSettings.h"
#include "engine/nav/OffMeshLink.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Decal.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SceneRenderSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

// Add throws std::logic_error if a different class already holds one of these names, and the
// registrations after that point are then not made. A repeated call still builds each field list
// before Add discards it.
void RegisterEngineComponents()
{
    ComponentRegistry& registry = ComponentRegistry::Instance();
    // Each string is part of the content format: changing one makes files that use the old name
    // fail to find their component. Register also creates the class without arguments, so each
    // needs a default constructor and its full definition included above.
    registry.Register<Button>("Button");
    registry.Register<Toggle>("Toggle");
    registry.Register<Animator>("Animator");
    registry.Register<AudioSource>("AudioSource");
    registry.Register<AudioListener>("AudioListener");
    registry.Register<Camera>("Camera");
    registry.Register<MeshRenderer>("MeshRenderer");
    registry.Register<Light>("Light");
    registry.Register<SceneRenderSettings>("SceneRenderSettings");
    registry.Register<ParticleSystem>("ParticleSystem");
    registry.Register<LineRenderer>("LineRenderer");
    registry.Register<Decal>("Decal");
    registry.Register<InputScript>("InputScript");
    registry.Register<NavMeshSettings>("NavMeshSettings");
    registry.Register<NavMeshAgent>("NavMeshAgent");
    registry.Register<OffMeshLink>("OffMeshLink");
    registry.Register<Canvas>("Canvas");
    registry.Register<CanvasGroup>("CanvasGroup");
    registry.Register<CanvasScaler>("CanvasScaler");
    registry.Register<Image>("Image");
    registry.Register<InputField>("InputField");
    registry.Register<ScrollRect>("ScrollRect");
    registry.Register<Slider>("Slider");
    registry.Register<Text>("Text");
    registry.Register<ToggleGroup>("ToggleGroup");
    registry.Register<RectMask>("RectMask");
    // Type lookup matches the exact class, so a class derived from one of these needs its own
    // registration.
    registry.Register<BoxCollider>("BoxCollider");
    registry.Register<SphereCollider>("SphereCollider");
    registry.Register<CapsuleCollider>("CapsuleCollider");
    registry.Register<MeshCollider>("MeshCollider");
    registry.Register<Rigidbody>("Rigidbody");
}

} // namespace engine
