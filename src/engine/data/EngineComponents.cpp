#include "engine/data/EngineComponents.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/Toggle.h"

namespace engine {

void RegisterEngineComponents()
{
    ComponentRegistry& registry = ComponentRegistry::Instance();
    registry.Register<Button>("Button");
    registry.Register<Toggle>("Toggle");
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
}

} // namespace engine
