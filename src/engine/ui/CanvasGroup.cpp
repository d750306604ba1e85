/*
 * Answers what canvas groups mean for one object by walking from it up to the scene root and
 * combining the groups met on the way. The three queries share that walk and differ only in what
 * they gather. Nothing is cached, so a changed group counts from the next query.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/data/FieldCodec.h"
#include "engine/ui/ContentCheck.h"

namespace engine {

namespace {
template <class Visit>
void ForEachGroupUp(const GameObject& object, Visit visit)
{
    for (const Transform* at = &object.transform(); at; at = at->parent()) {
        for (const CanvasGroup* group : at->gameObject().GetComponents<CanvasGroup>()) {
            // A group that is switched off neither contributes nor stops the walk.
            if (!group->isActiveAndEnabled()) continue;
            visit(*group);
            // The group is visited before the walk ends, so its own values still count. Alphas of
            // 0.5 below 0.8 give 0.4, but 0.5 if the lower group ignores its parents.
            if (group->ignoreParentGroups) return;
        }
    }
}
} // namespace

float CanvasGroup::InheritedAlpha(const GameObject& object)
{
    float alpha = 1.0f;
    ForEachGroupUp(object, [&alpha](const CanvasGroup& group) { alpha *= group.alpha; });
    return alpha;
}

bool CanvasGroup::AllowsInteraction(const GameObject& object)
{
    bool allowed = true;
    ForEachGroupUp(object, [&allowed](const CanvasGroup& group) { allowed = allowed && group.interactable; });
    return allowed;
}

bool CanvasGroup::AllowsRaycasts(const GameObject& object)
{
    bool allowed = true;
    ForEachGroupUp(object, [&allowed](const CanvasGroup& group) { allowed = allowed && group.blocksRaycasts; });
    return allowed;
}

void CanvasGroup::Awake() { ContentCheck::Clamp("CanvasGroup", *this, "alpha", alpha, 0.0f, 1.0f); }

void CanvasGroup::Describe(FieldList<CanvasGroup> fields)
{
    fields.Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

} // namespace engine
