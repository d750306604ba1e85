/*
 * Gives a renderer its shape, materials and bounds, and enters it in the render registry while
 * enabled. Materials start out shared; asking through material() or materials() swaps a slot for a
 * private copy, and instances_ remembers those copies so that the swap happens once. The name
 * tables and codecs ahead of the class code serve the fields that Describe lists.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/data/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderRegistry.h"

#include <algorithm>
#include <array>

namespace engine {

// Names stand in the order of the enumerators. The specialisation has to be declared before any
// code that would instantiate the general template for this type.
template <>
struct EnumNames<PrimitiveType> {
    static constexpr std::array names{"None", "Cube", "Sphere", "Capsule", "Cylinder", "Plane", "Quad"};
};

template <>
struct EnumNames<ShadowCastingMode> {
    static constexpr std::array names{"Off", "On", "TwoSided", "ShadowsOnly"};
};

// Copies of a renderer share its materials, as instances of one template do.
template <>
struct FieldCodec<std::shared_ptr<Material>> : FieldCodecBase<std::shared_ptr<Material>> {
    static void Read(const JsonValue& value, std::shared_ptr<Material>& out, LoadContext& context)
    {
        out = Material::Read(value, context);
    }
};

// A mesh is written as its resource path ("Meshes/Ramp"), or null.
template <>
struct FieldCodec<std::shared_ptr<const Mesh>> : FieldCodecBase<std::shared_ptr<const Mesh>> {
    static void Read(const JsonValue& value, std::shared_ptr<const Mesh>& out, LoadContext& context)
    {
        // Null means no mesh, which leaves the primitive to be drawn; a path without a file is an
        // error instead.
        if (value.IsNull()) {
            out = nullptr;
            return;
        }
        if (!value.IsString()) context.FailExpected(value, "a mesh path, or null");
        out = Mesh::Load(value.AsString());
        if (!out) context.Fail(value, fmt::format("no mesh at '{}'", value.AsString()));
    }
};

// Changes the first slot only. A material this renderer did not make is still copied on the next
// call to material().
void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material)
{
    if (sharedMaterials.empty())
        sharedMaterials.push_back(std::move(material));
    else
        sharedMaterials.front() = std::move(material);
}

Material& MeshRenderer::OwnMaterial(std::size_t index)
{
    std::shared_ptr<Material>& slot = sharedMaterials[index];
    // The slot is tested first: an expired weak_ptr locks to null and would match an empty slot,
    // which would then be dereferenced.
    if (slot && std::any_of(instances_.begin(), instances_.end(),
                            [&slot](const std::weak_ptr<const Material>& made) { return made.lock() == slot; }))
        return *slot;
    if (slot) {
        slot = std::make_shared<Material>(*slot);
        slot->name += " (Instance)";
    } else {
        slot = std::make_shared<Material>("Default (Instance)");
        // White has to be set, since an absent colour reads as transparent black.
        slot->SetColor(Color::white);
    }
    instances_.push_back(slot);
    return *slot;
}

Material& MeshRenderer::material()
{
    // Adds an empty slot so that OwnMaterial has an index 0 to fill.
    if (sharedMaterials.empty()) sharedMaterials.emplace_back();
    return OwnMaterial(0);
}

std::vector<Material*> MeshRenderer::materials()
{
    // The pointers do not own: replacing a slot may destroy its material. Without slots the result
    // is empty; unlike material(), this adds none.
    std::vector<Material*> own;
    for (std::size_t i = 0; i < sharedMaterials.size(); ++i) own.push_back(&OwnMaterial(i));
    return own;
}

Bounds MeshRenderer::localBounds() const
{
    if (mesh) return mesh->bounds();
    switch (primitive) {
    case PrimitiveType::None:
        return Bounds();
    case PrimitiveType::Cube:
    case PrimitiveType::Sphere:
        return Bounds(Vector3::zero, Vector3::one);
    case PrimitiveType::Capsule:
    case PrimitiveType::Cylinder:
        return Bounds(Vector3::zero, Vector3(1.0f, 2.0f, 1.0f));
    case PrimitiveType::Plane:
        return Bounds(Vector3::zero, Vector3(10.0f, 0.0f, 10.0f));
    case PrimitiveType::Quad:
        return Bounds(Vector3::zero, Vector3(1.0f, 1.0f, 0.0f));
    }
    return Bounds();
}

Bounds MeshRenderer::bounds() const { return localBounds().Transformed(transform().localToWorldMatrix()); }

void MeshRenderer::OnEnable() { RenderRegistry::Get().Add(*this); }
void MeshRenderer::OnDisable() { RenderRegistry::Get().Remove(*this); }

void MeshRenderer::Describe(FieldList<MeshRenderer> fields)
{
    fields.Field("primitive", &MeshRenderer::primitive)
        .Field("mesh", &MeshRenderer::mesh)
        .Field("materials", &MeshRenderer::sharedMaterials)
        .Field("shadowCastingMode", &MeshRenderer::shadowCastingMode)
        .Field("receiveShadows", &MeshRenderer::receiveShadows);
}

} // namespace engine
