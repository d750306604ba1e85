/*
 * Turns mesh JSON into checked triangle geometry and keeps one shared copy per file. Load looks in
 * its cache first, then reads the text and hands it to Parse, which fills the lists, checks them
 * against each other and computes the bounds. Load hands out a const mesh because others may hold
 * the same one; Parse returns a fresh one.
 */
#include "engine/render/Mesh.h"

#include "engine/data/FieldCodec.h"
#include "engine/data/JsonReader.h"
#include "engine/data/Resources.h"

#include <fmt/format.h>

#include <map>

namespace engine {

// Must be called again after the vertices change, as bounds() returns the stored box. Without
// vertices that box is a default Bounds.
void Mesh::RecalculateBounds()
{
    bounds_ = Bounds();
    if (vertices.empty()) return;
    // Starting from a vertex, not from zero, keeps the origin out of the box: x values 2 and 5
    // give 2 to 5, not 0 to 5.
    Vector3 low = vertices.front(), high = vertices.front();
    for (const Vector3& vertex : vertices) {
        low = Vector3::Min(low, vertex);
        high = Vector3::Max(high, vertex);
    }
    bounds_.SetMinMax(low, high);
}

std::shared_ptr<Mesh> Mesh::Parse(const JsonValue& root, std::string_view source)
{
    LoadContext context{std::string(source)};
    if (!root.IsObject()) context.FailExpected(root, "a mesh object");
    auto mesh = std::make_shared<Mesh>();
    for (const auto& [key, member] : root.members()) {
        auto field = context.FieldScope(key);
        if (key == "vertices")
            FieldCodec<std::vector<Vector3>>::Read(member, mesh->vertices, context);
        else if (key == "normals")
            FieldCodec<std::vector<Vector3>>::Read(member, mesh->normals, context);
        else if (key == "triangles")
            FieldCodec<std::vector<int>>::Read(member, mesh->triangles, context);
        else
            context.Fail(member, fmt::format("unknown mesh key '{}' (vertices, normals, triangles)", key));
    }

    // The cross-checks wait until the whole object is read, since keys may come in any order.
    // Absent normals pass; an empty list beside vertices fails.
    const JsonValue* normals = root.Find("normals");
    if (normals && mesh->normals.size() != mesh->vertices.size()) {
        auto field = context.FieldScope("normals");
        context.Fail(*normals, fmt::format("{} normals for {} vertices", mesh->normals.size(), mesh->vertices.size()));
    }
    if (const JsonValue* triangles = root.Find("triangles")) {
        auto field = context.FieldScope("triangles");
        if (mesh->triangles.size() % 3 != 0)
            context.Fail(*triangles, fmt::format("{} indices do not make whole triangles", mesh->triangles.size()));
        for (std::size_t i = 0; i < mesh->triangles.size(); ++i) {
            const int index = mesh->triangles[i];
            if (index < 0 || static_cast<std::size_t>(index) >= mesh->vertices.size())
                context.Fail(triangles->items()[i],
                             fmt::format("index {} is outside the {} vertices", index, mesh->vertices.size()));
        }
    }
    mesh->RecalculateBounds();
    return mesh;
}

std::shared_ptr<const Mesh> Mesh::Load(std::string_view path)
{
    // Keyed by the content folder too, so that a test pointing the resources elsewhere gets fresh meshes.
    static std::map<std::string, std::shared_ptr<const Mesh>, std::less<>> cache;
    const std::string file = std::string(path) + ".json";
    const std::string key = (Resources::root() / file).string();
    if (auto found = cache.find(key); found != cache.end()) return found->second;

    const std::optional<std::string> text = Resources::ReadText(file);
    // A missing file is not cached, so a later call looks for it again.
    if (!text) return nullptr;
    std::shared_ptr<Mesh> mesh = Parse(JsonReader::Parse(*text, file), file);
    // "Meshes/Ramp" is named "Ramp"; without a slash, npos + 1 wraps to 0 and the whole path is
    // kept.
    mesh->name = std::string(path.substr(path.find_last_of('/') + 1));
    cache.emplace(key, mesh);
    return mesh;
}

} // namespace engine
