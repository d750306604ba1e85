#include "engine/render/Decal.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/FieldCodec.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

Color Decal::currentColor() const
{
    Color shown = color;
    if (lifetime > 0.0f && fadeDuration > 0.0f) shown.a *= Mathf::Clamp01((lifetime - age_) / fadeDuration);
    return shown;
}

void Decal::Age(float deltaTime)
{
    age_ += deltaTime;
    if (lifetime <= 0.0f || age_ < lifetime) return;
    if (destroyWhenExpired)
        Object::Destroy(&gameObject());
    else
        SetEnabled(false);
}

void Decal::Awake()
{
    if (!(lifetime >= 0.0f)) {
        Log::Error("Decal of '{}': lifetime {} is below 0; it lasts for ever", gameObject().name(), lifetime);
        lifetime = 0.0f;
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
        .Field("lifetime", &Decal::lifetime)
        .Field("fadeDuration", &Decal::fadeDuration)
        .Field("destroyWhenExpired", &Decal::destroyWhenExpired);
}

} // namespace engine
