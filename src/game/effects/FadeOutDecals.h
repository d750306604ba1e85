#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "engine/data/FieldListFwd.h"

namespace engine {
class MeshRenderer;
}

namespace game {

// The visible part of a pooled bullet mark, the first child of its holder. It stays for
// `markDuration` seconds, fades out over the next second, and its holder goes back to the pool
// `markDuration` seconds after that.
class FadeOutDecals : public engine::Behaviour {
public:
    int markDuration = 10;
    float startTime = 0.0f;
    engine::Ref<engine::MeshRenderer> RendererComponent;
    engine::Color tempColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Ref<engine::GameObject> parentObj;

    void Awake() override;
    void Update() override;

    // Starts the mark's life from now at full colour.
    void InitializeDecal();
    // The holder goes back under the pool, inactive, whatever it was stuck to.
    void ReturnToPool();

    static void Describe(engine::FieldList<FadeOutDecals> fields);

private:
    void SetAlpha(float alpha);
};

} // namespace game
