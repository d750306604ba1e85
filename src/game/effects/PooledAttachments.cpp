/*
 * Empties an object of its marks and arrows through their own ReturnToPool and Drop.
 */
#include "game/effects/PooledAttachments.h"

#include "engine/core/GameObject.h"
#include "game/effects/ArrowObject.h"
#include "game/effects/FadeOutDecals.h"

namespace game {

void PooledAttachments::Release(engine::GameObject& object)
{
    for (FadeOutDecals* mark : object.GetComponentsInChildren<FadeOutDecals>(true)) mark->ReturnToPool();
    // The search includes the object itself, so an arrow that is the object being cleared is
    // skipped.
    for (ArrowObject* arrow : object.GetComponentsInChildren<ArrowObject>(true))
        if (&arrow->gameObject() != &object) arrow->Drop();
}

} // namespace game
