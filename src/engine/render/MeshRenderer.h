#pragma once

#include "engine/core/Behaviour.h"
#include "engine/data/FieldListFwd.h"
#include "engine/core/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <memory>
#include <vector>

namespace engine {

// The built-in shapes, each centred on its object: a unit cube, a sphere of diameter 1, a capsule
// and a cylinder 1 across and 2 high along Y, a 10 x 10 plane facing +Y and a unit quad facing -Z.
enum class PrimitiveType { None, Cube, Sphere, Capsule, Cylinder, Plane, Quad };
enum class ShadowCastingMode { Off, On, TwoSided, ShadowsOnly };

// Draws a built-in shape or a mesh resource with one material per part.
class MeshRenderer : public Behaviour {
public:
    PrimitiveType primitive = PrimitiveType::Cube;
    std::shared_ptr<const Mesh> mesh; // drawn in place of the primitive when set
    std::vector<std::shared_ptr<Material>> sharedMaterials;
    ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
    bool receiveShadows = true;

    // The first shared material; nullptr when there is none.
    Material* sharedMaterial() const { return sharedMaterials.empty() ? nullptr : sharedMaterials.front().get(); }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own first material: on first use a copy of the shared one (or a new white
    // material when there is none) takes its place, so changes show on this renderer alone.
    Material& material();
    // Every material as this renderer's own copy, made the same way.
    std::vector<Material*> materials();

    // The shape's box in the object's own space, and around it in the world.
    Bounds localBounds() const;
    Bounds bounds() const;

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(FieldList<MeshRenderer> fields);

private:
    Material& OwnMaterial(std::size_t index);

    // The copies this renderer made, so that a copy of the renderer (which shares them) makes its own.
    std::vector<std::weak_ptr<const Material>> instances_;
};

} // namespace engine
