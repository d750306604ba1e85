/*
 * Times a mark through showing, fading and going back to the pool. InitializeDecal sets startTime,
 * the moment the fade begins, and Update compares the clock with it. With a markDuration of 10, a
 * mark made at 100 starts to fade at 110 and goes back after 120.
 */
#include "game/effects/FadeOutDecals.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/data/FieldCodec.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/effects/PelObjectPool.h"

#include <algorithm>

namespace game {

void FadeOutDecals::Awake()
{
    if (!RendererComponent) RendererComponent = GetComponent<engine::MeshRenderer>();
    // Remembered because the holder, not this object, is what ReturnToPool moves and deactivates.
    if (engine::Transform* holder = transform().parent()) {
        parentObj = &holder->gameObject();
    }
}

void FadeOutDecals::InitializeDecal()
{
    // Needed on each reuse: a startTime left from the last one would already be past.
    startTime = engine::Time::time() + static_cast<float>(markDuration);
    SetAlpha(1.0f);
}

void FadeOutDecals::Update()
{
    const float now = engine::Time::time();
    if (now <= startTime) return;
    SetAlpha(std::clamp(tempColor.a - engine::Time::deltaTime(), 0.0f, 255.0f));
    if (now > startTime + static_cast<float>(markDuration)) ReturnToPool();
}

void FadeOutDecals::ReturnToPool()
{
    engine::GameObject* holder = parentObj.get();
    if (!holder) return;
    // Moved away first, so that the holder no longer depends on the object it was stuck to.
    if (PelObjectPool* pool = PelObjectPool::instance)
        holder->transform().SetParent(&pool->transform());
    else
        holder->transform().SetParent(nullptr);
    holder->SetActive(false);
}

void FadeOutDecals::SetAlpha(float alpha)
{
    // The fade is only seen; the mark goes back to the pool on time either way.
    engine::MeshRenderer* renderer = RendererComponent.get();
    if (!renderer || engine::Application::isBatchMode) return;
    // The colour is read afresh and only its alpha replaced; tempColor then carries that alpha to
    // the next fade step.
    tempColor = renderer->material().color();
    tempColor.a = alpha;
    renderer->material().SetColor(tempColor);
}

void FadeOutDecals::Describe(engine::FieldList<FadeOutDecals> fields)
{
    fields.Field("markDuration", &FadeOutDecals::markDuration).Field("RendererComponent", &FadeOutDecals::RendererComponent);
}

} // namespace game
