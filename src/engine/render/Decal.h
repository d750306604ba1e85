#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Vector.h"
#include "engine/data/FieldListFwd.h"

#include <string>

namespace engine {

// A sprite (or a plain colour when no sprite is given) projected along the object's forward onto
// whatever surfaces lie within its box: bullet holes, scorch marks, blood. A decal with a lifespan
// fades out over its last fadeDuration seconds and then goes: its object is destroyed, or with
// destroyWhenExpired off the decal just disables itself (for pooled marks). Enabling it again
// starts its life over.
class Decal : public Behaviour {
public:
    std::string sprite; // resource path; empty draws `color` alone
    Color color = Color::white;
    Vector3 size{1.0f, 1.0f, 1.0f}; // width, height and projection depth
    float lifespan = 0.0f; // seconds; 0 lasts for ever
    float fadeDuration = 1.0f;
    bool destroyWhenExpired = true;

    float age() const { return age_; }
    // The colour to draw now: `color` with its alpha faded.
    Color currentColor() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Describe(FieldList<Decal> fields);

private:
    friend class RenderRegistry;
    void Age(float deltaTime);

    float age_ = 0.0f;
};

} // namespace engine
