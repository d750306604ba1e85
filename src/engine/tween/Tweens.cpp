/*
 * Builds the core for each kind of motion and registers it with the current TweenManager, whose
 * shared pointer keeps it alive after the call; the caller gets only a handle. Most transform
 * motions are a getter and a setter around a plain pointer, handed to To together with the
 * transform as target, which ties the tween's life to it. Paths and sequences have cores of their
 * own.
 */
#include "engine/tween/Tweens.h"

namespace engine {

Tween Tweens::Start(std::shared_ptr<TweenCore> tween)
{
    // Made before the move below, which leaves `tween` null.
    Tween handle(tween);
    TweenManager::Current().Add(std::move(tween));
    return handle;
}

Tween Tweens::Move(Transform& transform, const Vector3& end, float duration)
{
    Transform* moved = &transform;
    return To<Vector3>(
        moved, [moved] { return moved->position(); }, [moved](const Vector3& value) { moved->SetPosition(value); }, end,
        duration);
}

Tween Tweens::LocalMove(Transform& transform, const Vector3& end, float duration)
{
    Transform* moved = &transform;
    return To<Vector3>(
        moved, [moved] { return moved->localPosition(); },
        [moved](const Vector3& value) { moved->SetLocalPosition(value); }, end, duration);
}

Tween Tweens::MoveAxis(Transform& transform, int axis, float end, float duration, bool local)
{
    // Only the one axis is written back, so that tweens of the other axes run alongside.
    Transform* moved = &transform;
    // `axis` must be 0, 1 or 2, since it indexes the vector directly.
    const auto axisIndex = static_cast<glm::length_t>(axis);
    return To<float>(
        moved,
        [moved, axisIndex, local] { return (local ? moved->localPosition() : moved->position())[axisIndex]; },
        [moved, axisIndex, local](const float& value) {
            // Read afresh on every write: if another tween has just set y to 3, writing x = 5
            // gives (5, 3, z) and not the y from the start.
            Vector3 position = local ? moved->localPosition() : moved->position();
            position[axisIndex] = value;
            if (local) moved->SetLocalPosition(position);
            else moved->SetPosition(position);
        },
        end, duration);
}

Tween Tweens::Scale(Transform& transform, const Vector3& end, float duration)
{
    Transform* scaled = &transform;
    return To<Vector3>(
        scaled, [scaled] { return scaled->localScale(); }, [scaled](const Vector3& value) { scaled->SetLocalScale(value); },
        end, duration);
}

Tween Tweens::Rotate(Transform& transform, const Vector3& eulerDegrees, float duration, RotateMode mode)
{
    Transform* turned = &transform;
    // The three angles are animated as plain numbers, so going from 0 to 360 passes through 180.
    // As quaternions both ends would be the same rotation and nothing would turn.
    if (mode == RotateMode::Beyond360)
        return To<Vector3>(
            turned, [turned] { return turned->eulerAngles(); },
            [turned](const Vector3& value) { turned->SetEulerAngles(value); }, eulerDegrees, duration);
    // Takes the shorter arc: from 0 to 270 degrees about one axis, it turns 90 degrees the other
    // way.
    return To<Quaternion>(
        turned, [turned] { return turned->rotation(); }, [turned](const Quaternion& value) { turned->SetRotation(value); },
        Quaternion::Euler(eulerDegrees), duration);
}

Tween Tweens::LocalRotate(Transform& transform, const Vector3& eulerDegrees, float duration, RotateMode mode)
{
    if (mode == RotateMode::Beyond360) {
        Transform* turned = &transform;
        return To<Vector3>(
            turned, [turned] { return turned->localEulerAngles(); },
            [turned](const Vector3& value) { turned->SetLocalEulerAngles(value); }, eulerDegrees, duration);
    }
    // Once converted to a quaternion, the angles no longer tell 370 degrees from 10, which is why
    // the other mode branches off before this.
    return LocalRotate(transform, Quaternion::Euler(eulerDegrees), duration);
}

Tween Tweens::LocalRotate(Transform& transform, const Quaternion& end, float duration)
{
    Transform* turned = &transform;
    return To<Quaternion>(
        turned, [turned] { return turned->localRotation(); },
        [turned](const Quaternion& value) { turned->SetLocalRotation(value); }, end, duration);
}

Tween Tweens::LocalPath(Transform& transform, std::vector<Vector3> waypoints, float duration, PathOrientation orientation)
{
    return Start(std::make_shared<PathTweenCore>(transform, std::move(waypoints), duration, orientation));
}

Sequence Tweens::NewSequence()
{
    auto sequence = std::make_shared<SequenceCore>();
    // Add gets a copy, because the handle is still to be made from `sequence`. Start can't be used
    // here, as it returns a Tween.
    TweenManager::Current().Add(sequence);
    return Sequence(sequence);
}

} // namespace engine
