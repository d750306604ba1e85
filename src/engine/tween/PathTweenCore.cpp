/*
 * Moves a transform along straight segments by distance travelled. Begin fixes the points and
 * their running distances once; Apply turns loop and time into an eased distance, finds the
 * segment that holds it and interpolates there. Apply therefore needs Begin to have run, and so
 * does Distance(), which a speed-based tween reads for its duration.
 */
#include "engine/tween/PathTweenCore.h"

#include "engine/core/Quaternion.h"

#include <algorithm>

namespace engine {

PathTweenCore::PathTweenCore(Transform& transform, std::vector<Vector3> waypoints, float duration,
                             PathOrientation orientation)
    : TweenCore(duration), transform_(&transform), waypoints_(std::move(waypoints)), orientation_(orientation)
{
    SetTarget(&transform);
}

void PathTweenCore::Begin()
{
    // Read at the start rather than at construction, so the path sets out from wherever the
    // transform is by then.
    const Vector3 start = transform_->localPosition();
    points_.assign(1, start);
    for (const Vector3& waypoint : waypoints_) points_.push_back(relative_ ? Vector3(start + waypoint) : waypoint);
    distances_.assign(1, 0.0f);
    for (std::size_t i = 1; i < points_.size(); ++i)
        distances_.push_back(distances_.back() + Vector3::Distance(points_[i - 1], points_[i]));
    length_ = distances_.back();
}

void PathTweenCore::Apply(int loop, double timeInLoop, bool atEnd)
{
    if (TargetLost()) {
        MarkKilled();
        return;
    }
    float fraction = duration_ > 0.0 ? static_cast<float>(timeInLoop / duration_) : (atEnd ? 1.0f : 0.0f);
    const bool backward = PlaysBackward(loop);
    if (backward) fraction = 1.0f - fraction;
    const float eased = EaseAt(fraction);
    // Loop 2 of a path from 0 to 10 is shifted by 20.
    const glm::vec3 offset = loopType_ == LoopType::Incremental
                                 ? (glm::vec3(points_.back()) - glm::vec3(points_.front())) * static_cast<float>(loop)
                                 : glm::vec3(0.0f);

    if (points_.size() < 2 || length_ <= 0.0f) {
        transform_->SetLocalPosition(glm::vec3(points_.back()) + offset);
        return;
    }
    // The segment under the distance reached; past either end (overshooting eases) the first or
    // last segment carries on in a straight line.
    const float distance = eased * length_;
    // With distances 0, 3, 10 and a distance of 5 this finds index 2, so segment 1 is used, 2/7 of
    // the way along. The clamp keeps a negative distance on segment 0 and one of 10 or more on
    // segment 1.
    const auto above = std::upper_bound(distances_.begin(), distances_.end(), distance);
    const std::size_t segment =
        std::clamp<std::size_t>(static_cast<std::size_t>(above - distances_.begin()), 1, points_.size() - 1) - 1;
    const glm::vec3 from = points_[segment];
    const glm::vec3 to = points_[segment + 1];
    const float segmentLength = distances_[segment + 1] - distances_[segment];

    glm::vec3 position;
    // Exact ends bypass the interpolation, whose rounding could miss them slightly.
    if (eased == 1.0f) position = glm::vec3(points_.back());
    else if (eased == 0.0f) position = glm::vec3(points_.front());
    else if (segmentLength > 0.0f) position = from + (to - from) * ((distance - distances_[segment]) / segmentLength);
    else position = to;
    transform_->SetLocalPosition(position + offset);

    if (orientation_ == PathOrientation::AlongPath && segmentLength > 0.0f)
        transform_->SetLocalRotation(Quaternion::LookRotation(backward ? from - to : to - from));
}

} // namespace engine
