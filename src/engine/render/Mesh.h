#pragma once

#include "engine/core/Vector.h"
#include "engine/core/Bounds.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class JsonValue;

// Triangle geometry from a mesh resource under content/Meshes:
//   { "vertices": [[x, y, z], ...], "normals": [[x, y, z], ...], "triangles": [0, 1, 2, ...] }
// Normals are optional (one per vertex when given); triangles index the vertices in threes.
class Mesh {
public:
    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<int> triangles;

    // The box around the vertices, in the mesh's own space.
    const Bounds& bounds() const { return bounds_; }
    void RecalculateBounds();

    // The mesh at `path` + ".json", loaded once per content folder and shared; nullptr when there
    // is no such file. A file that is not a valid mesh throws JsonError naming the file and field.
    static std::shared_ptr<const Mesh> Load(std::string_view path);
    static std::shared_ptr<Mesh> Parse(const JsonValue& root, std::string_view source);

private:
    Bounds bounds_;
};

} // namespace engine
