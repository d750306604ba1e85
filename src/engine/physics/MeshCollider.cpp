/*
 * Turns vertices and index triples into a Bullet collision shape, a nearest-point query and
 * navigation triangles. New data goes through Validate, which drops the triangles when an index is
 * bad; MakeShape and ClosestPoint index the vertices unchecked and rely on that, while
 * AppendNavigationGeometry makes its own check. The mesh is stored in local space: the shape gets
 * the scale baked into its vertices, and the other two outputs are put through the object's
 * transform at each call.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/FieldCodec.h"
#include "engine/physics/BulletMath.h"

#include <btBulletCollisionCommon.h>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <limits>

namespace engine {

namespace {

// A base rather than a member, listed before Bullet's shape: bases are built in order and
// destroyed in reverse, so the triangles exist before the shape reads them and outlive it.
struct MeshStorage {
    std::unique_ptr<btTriangleMesh> mesh;
};

// Bullet's mesh shape only points at its triangles; this one keeps them.
class OwningMeshShape : private MeshStorage, public btBvhTriangleMeshShape {
public:
    // The triangle tree is built right here, so the triangles must all have been added by now.
    explicit OwningMeshShape(std::unique_ptr<btTriangleMesh> triangles)
        : MeshStorage{std::move(triangles)}, btBvhTriangleMeshShape(mesh.get(), true)
    {
    }
};

// The point of triangle abc nearest to p.
glm::vec3 ClosestOnTriangle(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c)
{
    const glm::vec3 ab = b - a, ac = c - a, ap = p - a;
    const float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
    // Behind a along both edges, so the corner itself is nearest. The tests for b and c below
    // follow the same pattern.
    if (d1 <= 0.0f && d2 <= 0.0f) return a;
    const glm::vec3 bp = p - b;
    const float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
    if (d3 >= 0.0f && d4 <= d3) return b;
    // Not positive when p lies on ab's line or beyond it, seen along the normal. With a (0,0,0), b
    // (4,0,0), c (0,4,0) and p (1,-2,0), d1 is 4, d3 is -12 and vc is -128, so the answer is a
    // quarter of the way along ab: (1,0,0).
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) return a + ab * (d1 / (d1 - d3));
    const glm::vec3 cp = p - c;
    const float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
    if (d6 >= 0.0f && d5 <= d6) return c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) return a + ac * (d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    // No corner or edge claimed p, so it projects inside. va, vb and vc are the weights of the
    // corners before scaling: for the same triangle and p (1,1,5) they are 128, 64 and 64, giving
    // (1,1,0).
    const float denominator = 1.0f / (va + vb + vc);
    return a + ab * (vb * denominator) + ac * (vc * denominator);
}

} // namespace

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles)
{
    vertices_ = std::move(vertices);
    triangles_ = std::move(triangles);
    // Must come before ShapeChanged, since MakeShape doesn't check indices.
    Validate();
    ShapeChanged();
}

void MeshCollider::Validate()
{
    if (triangles_.size() % 3 != 0) {
        Log::Error("'{}': MeshCollider triangles has {} indices, not a multiple of 3; the mesh is left empty",
                   gameObject().name(), triangles_.size());
        triangles_.clear();
        return;
    }
    // One bad index empties the whole list, rather than leaving a mesh with holes. The vertices
    // stay.
    for (const int index : triangles_) {
        if (index < 0 || static_cast<std::size_t>(index) >= vertices_.size()) {
            Log::Error("'{}': MeshCollider triangles refers to vertex {} of {}; the mesh is left empty",
                       gameObject().name(), index, vertices_.size());
            triangles_.clear();
            return;
        }
    }
}

std::unique_ptr<btCollisionShape> MeshCollider::MakeShape(const glm::vec3& scale) const
{
    if (triangles_.empty()) return std::make_unique<btEmptyShape>();
    auto mesh = std::make_unique<btTriangleMesh>();
    const auto at = [&](std::size_t i) {
        const glm::vec3 v = vertices_[static_cast<std::size_t>(triangles_[i])] * scale;
        return ToBt(v);
    };
    // The last argument makes Bullet share equal vertices, which it finds by a linear search, so
    // building a large mesh gets slow.
    for (std::size_t i = 0; i + 2 < triangles_.size(); i += 3) mesh->addTriangle(at(i), at(i + 1), at(i + 2), true);
    auto shape = std::make_unique<OwningMeshShape>(std::move(mesh));
    shape->setMargin(0.0f);
    return shape;
}

// The volume of the scaled bounding box, not of the mesh: a flat mesh lying along an axis plane
// gives 0. The extremes are taken after scaling, so a negative scale still gives a positive size.
float MeshCollider::Volume(const glm::vec3& scale) const
{
    if (vertices_.empty()) return 0.0f;
    glm::vec3 min(std::numeric_limits<float>::max()), max(std::numeric_limits<float>::lowest());
    for (const Vector3& vertex : vertices_) {
        min = glm::min(min, vertex * scale);
        max = glm::max(max, vertex * scale);
    }
    const glm::vec3 size = max - min;
    return size.x * size.y * size.z;
}

Vector3 MeshCollider::ClosestPoint(const glm::vec3& point) const
{
    const Transform& at = transform();
    // The answer when there are no triangles.
    glm::vec3 best = at.position();
    float bestDistance = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i + 2 < triangles_.size(); i += 3) {
        const glm::vec3 candidate =
            ClosestOnTriangle(point, at.TransformPoint(vertices_[static_cast<std::size_t>(triangles_[i])]),
                              at.TransformPoint(vertices_[static_cast<std::size_t>(triangles_[i + 1])]),
                              at.TransformPoint(vertices_[static_cast<std::size_t>(triangles_[i + 2])]));
        const float distance = glm::distance(candidate, point);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = candidate;
        }
    }
    return best;
}

void MeshCollider::AppendNavigationGeometry(std::vector<glm::vec3>& vertices, std::vector<int>& triangles,
                                            std::vector<NavigationBox>&) const
{
    // A collider that never came into the world hasn't been checked yet.
    const bool valid = triangles_.size() % 3 == 0 && std::all_of(triangles_.begin(), triangles_.end(), [&](int index) {
        return index >= 0 && static_cast<std::size_t>(index) < vertices_.size();
    });
    if (!valid) return;
    // Taken before the vertices go in, to shift the indices past what the caller already has: with
    // 10 vertices there, index 2 becomes 12.
    const int base = static_cast<int>(vertices.size());
    for (const Vector3& vertex : vertices_) vertices.push_back(transform().TransformPoint(vertex));
    for (const int index : triangles_) triangles.push_back(base + index);
}

void MeshCollider::Describe(FieldList<MeshCollider> fields)
{
    Collider::Describe(fields.Base<Collider>());
    fields.Field("vertices", &MeshCollider::vertices_).Field("triangles", &MeshCollider::triangles_);
}

} // namespace engine
