#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Vector.h"
#include "engine/data/FieldListFwd.h"

#include <vector>

namespace engine {

// A strip through a list of points (tracers, laser sights). Width and colour run linearly from the
// first point to the last. Points are in the world, or in the object's own space when
// useWorldSpace is off.
class LineRenderer : public Behaviour {
public:
    std::vector<Vector3> positions;
    float startWidth = 1.0f;
    float endWidth = 1.0f;
    Color startColor = Color::white;
    Color endColor = Color::white;
    bool useWorldSpace = true;

    int positionCount() const { return static_cast<int>(positions.size()); }
    // New points are at the origin.
    void SetPositionCount(int count);
    // Out-of-range indices are ignored (set) or read as the origin (get).
    void SetPosition(int index, const glm::vec3& position);
    Vector3 GetPosition(int index) const;
    void SetPositions(std::vector<Vector3> points) { positions = std::move(points); }

    // The points in the world, whichever space they are kept in.
    std::vector<Vector3> WorldPositions() const;
    // Width and colour at `t` from 0 (first point) to 1 (last point).
    float WidthAt(float t) const { return Mathf::Lerp(startWidth, endWidth, t); }
    Color ColorAt(float t) const { return Color::Lerp(startColor, endColor, t); }

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(FieldList<LineRenderer> fields);
};

} // namespace engine
