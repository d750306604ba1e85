#pragma once

#include "engine/core/Behaviour.h"
#include "engine/data/FieldListFwd.h"

namespace engine {

// Fades, locks or hides a whole branch of an interface at once. Alpha multiplies down the
// hierarchy; interactable and blocksRaycasts are and-ed down; a group with ignoreParentGroups
// starts afresh from its own values.
class CanvasGroup final : public Behaviour {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // What the enabled groups on an object and above it allow for that object.
    static float InheritedAlpha(const GameObject& object);
    static bool AllowsInteraction(const GameObject& object);
    static bool AllowsRaycasts(const GameObject& object);

    void Awake() override;

    static void Describe(FieldList<CanvasGroup> fields);
};

} // namespace engine
