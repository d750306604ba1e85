#pragma once

#include "engine/core/Transform.h"
#include "engine/core/Vector.h"
#include "engine/tween/TweenCore.h"

#include <vector>

namespace engine {

// Whether an object that follows a path keeps its rotation or faces where it is going.
enum class PathOrientation { Keep, AlongPath };

// Moves a transform's local position from where it is through a list of waypoints, in straight
// segments at an even speed: the time spent on a segment follows its length. Relative waypoints
// are offsets from the start; an incremental loop carries on from the last point.
class PathTweenCore : public TweenCore {
public:
    PathTweenCore(Transform& transform, std::vector<Vector3> waypoints, float duration, PathOrientation orientation);

protected:
    void Begin() override;
    void Apply(int loop, double timeInLoop, bool atEnd) override;
    double Distance() const override { return length_; }

private:
    // Only used while the target is alive, which the tween checks before every use.
    Transform* transform_;
    std::vector<Vector3> waypoints_;
    PathOrientation orientation_;
    // The start, then the waypoints, in the parent's space; and the distance along the path to each.
    std::vector<Vector3> points_;
    std::vector<float> distances_;
    float length_ = 0.0f;
};

} // namespace engine
