/*
 * Merges the surface values of two touching colliders into one and names the material's fields for
 * the content codec.
 */
#include "engine/physics/PhysicMaterial.h"

#include "engine/data/FieldCodec.h"

#include <algorithm>

namespace engine {

float PhysicMaterial::Combine(float a, PhysicMaterialCombine modeA, float b, PhysicMaterialCombine modeB)
{
    // The enum's numbers are the precedence, so reordering them changes results: 0.5 with Minimum
    // against 0.4 with Multiply gives 0.2.
    switch (std::max(modeA, modeB)) {
    case PhysicMaterialCombine::Minimum: return std::min(a, b);
    case PhysicMaterialCombine::Multiply: return a * b;
    case PhysicMaterialCombine::Maximum: return std::max(a, b);
    case PhysicMaterialCombine::Average: break;
    }
    return (a + b) * 0.5f;
}

void PhysicMaterial::Describe(FieldList<PhysicMaterial> fields)
{
    fields.Field("dynamicFriction", &PhysicMaterial::dynamicFriction)
        .Field("staticFriction", &PhysicMaterial::staticFriction)
        .Field("bounciness", &PhysicMaterial::bounciness)
        .Field("frictionCombine", &PhysicMaterial::frictionCombine)
        .Field("bounceCombine", &PhysicMaterial::bounceCombine);
}

} // namespace engine
