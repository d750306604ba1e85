/*
 * Runs a decal's life: enabling resets its age and registers it for drawing, Age() advances it,
 * and currentColor() derives the fade from the age. Age() is private, with RenderRegistry as a
 * friend able to call it.
 */
#include "engine/render/Decal.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/FieldCodec.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

Color Decal::currentColor() const
{
    Color shown = color;
    // With lifespan 10 and fadeDuration 2, alpha is full until age 8 and half at 9. A fade longer
    // than the lifespan starts partly transparent: 1 and 2 begin at half.
    if (lifespan > 0.0f && fadeDuration > 0.0f) shown.a *= Mathf::Clamp01((lifespan - age_) / fadeDuration);
    return shown;
}

void Decal::Age(float deltaTime)
{
    age_ += deltaTime;
    if (lifespan <= 0.0f || age_ < lifespan) return;
    if (destroyWhenExpired)
        Object::Destroy(&gameObject());
    else
        SetEnabled(false);
}

void Decal::Awake()
{
    // The negated test also catches NaN.
    if (!(lifespan >= 0.0f)) {
        Log::Error("Decal of '{}': lifespan {} is below 0; it lasts for ever", gameObject().name(), lifespan);
        lifespan = 0.0f;
    }
    if (!(fadeDuration >= 0.0f)) {
        Log::Error("Decal of '{}': fadeDuration {} is below 0; using 0", gameObject().name(), fadeDuration);
        fadeDuration = 0.0f;
    }
}

void Decal::OnEnable()
{
    age_ = 0.0f;
    RenderRegistry::Get().Add(*this);
}

void Decal::OnDisable() { RenderRegistry::Get().Remove(*this); }

void Decal::Describe(FieldList<Decal> fields)
{
    fields.Field("sprite", &Decal::sprite)
        .Field("color", &Decal::color)
        .Field("size", &Decal::size)
        .Field("lifespan", &Decal::lifespan)
        .Field("fadeDuration", &Decal::fadeDuration)
        .Field("destroyWhenExpired", &Decal::destroyWhenExpired);
}

} // namespace engine
